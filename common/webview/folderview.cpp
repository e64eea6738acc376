/*
 * Shows a folder's entries as a fixed icon grid and opens the one chosen by double-click or Enter.
 * showFolder rebuilds the model from disk, with folders first, and stores each entry's full path
 * in an extra data role. Launcher files that can be read show their own name and icon. openItem
 * decides by that stored path: folders go back by signal, while launchers, executables and other
 * files go to the shell helpers. A failure comes back as a launchFailed message.
 */
#include "webview/folderview.h"
#include "shell/launch.h"
#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QKeyEvent>

namespace webview {

namespace {
// An item's text can be a launcher's name, so the real path is kept under this role for openItem.
constexpr int PathRole = Qt::UserRole + 1;

// The launcher's own icon; where the desktop has none by that name, the generic
// program icon, and failing that the file's icon, so no item is shown without one.
QIcon launcherIcon(const QString &icon, const QIcon &fileIcon)
{
    QIcon result;
    if (!icon.isEmpty())
        result = QFileInfo(icon).isAbsolute() ? QIcon(icon) : QIcon::fromTheme(icon);
    // An icon with no listed sizes and no 48-pixel image counts as missing, even when it is not
    // null.
    if (result.isNull() || (result.availableSizes().isEmpty() && result.pixmap(48, 48).isNull()))
        result = QIcon::fromTheme(QStringLiteral("application-x-executable"));
    if (result.isNull())
        result = fileIcon;
    return result;
}
} // namespace

FolderView::FolderView(QWidget *parent) : QListView(parent)
{
    setObjectName(QStringLiteral("folderView"));
    setAccessibleName(QStringLiteral("Folder contents"));
    setModel(&m_model);
    setViewMode(QListView::IconMode);
    setIconSize(QSize(48, 48));
    setGridSize(QSize(96, 84));
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Static);
    setWordWrap(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListView::doubleClicked, this, &FolderView::openItem);
}

bool FolderView::showFolder(const QString &path)
{
    // The model is cleared and the path kept first, so a path that is not a folder leaves an empty
    // view and returns false.
    m_model.clear();
    m_folder = path;
    const QFileInfo folderInfo(path);
    if (!folderInfo.isDir())
        return false;
    QDir dir(path);
    // Hidden entries, "." and ".." are left out. Folders come first, then names compared without
    // regard to case, in the locale's order.
    dir.setFilter(QDir::AllEntries | QDir::NoDotAndDotDot);
    dir.setSorting(QDir::DirsFirst | QDir::Name | QDir::IgnoreCase | QDir::LocaleAware);
    QFileIconProvider icons;
    for (const QFileInfo &entry : dir.entryInfoList()) {
        auto *item = new QStandardItem;
        item->setData(entry.absoluteFilePath(), PathRole);
        shell::DesktopEntryInfo launcher;
        // The suffix test is exact, and a .desktop file that cannot be read is shown as a plain
        // file under its own file name.
        if (entry.isFile() && entry.suffix() == QLatin1String("desktop")
            && shell::readDesktopEntry(entry.absoluteFilePath(), &launcher)) {
            item->setText(launcher.name);
            item->setIcon(launcherIcon(launcher.icon, icons.icon(entry)));
        } else {
            item->setText(entry.fileName());
            item->setIcon(icons.icon(entry));
        }
        // The tooltip always shows the real file name, even when the text is a launcher's name.
        item->setToolTip(entry.fileName());
        m_model.appendRow(item);
    }
    // The first item is selected so that Enter opens something at once.
    if (m_model.rowCount() > 0)
        setCurrentIndex(m_model.index(0, 0));
    return true;
}

QStringList FolderView::itemNames() const
{
    QStringList names;
    for (int row = 0; row < m_model.rowCount(); ++row)
        names << m_model.item(row)->text();
    return names;
}

void FolderView::openItem(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    const QString path = index.data(PathRole).toString();
    const QFileInfo info(path);
    QString error;
    bool ok = true;
    // Folders are not opened here; the signal leaves showing them to the owner. The launcher test
    // uses the same exact lowercase suffix as showFolder.
    if (info.isDir())
        emit folderRequested(path);
    else if (info.suffix() == QLatin1String("desktop"))
        ok = shell::launchDesktopFile(path, &error);   // GIO says why a broken launcher cannot start
    else if (shell::isExecutableFile(path))
        ok = shell::startExecutable(path, &error);
    else
        ok = shell::openWithDefaultApplication(path, &error);
    // The message puts the file name and the helper's reason on two lines.
    if (!ok)
        emit launchFailed(QStringLiteral("%1 could not be opened.\n%2").arg(info.fileName(), error));
}

void FolderView::keyPressEvent(QKeyEvent *event)
{
    // Enter with no current item falls through to the list view's own key handling.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentIndex().isValid()) {
        openItem(currentIndex());
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

} // namespace webview
