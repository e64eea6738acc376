/*
 * Builds the window's platform pieces. CommonDialog fills a file dialog request from its public
 * fields, and only an accepted dialog writes the chosen name and filter index back into them.
 * ImageList keeps a masked copy of each picture by key. StatusBar makes three sunken labels, with
 * the text panel first and the date and time as permanent panels, and rewrites the date and time
 * on every tick of its own timer.
 */
#include "editor/widgets.h"
#include "forms/colors.h"
#include "forms/filedialog.h"
#include <QBitmap>
#include <QDateTime>
#include <QLocale>

namespace editor {

// ---- CommonDialog

CommonDialog::CommonDialog(QWidget *owner) : QObject(owner), m_owner(owner)
{
    setObjectName(QStringLiteral("dlgCommonDialog"));
}

bool CommonDialog::ShowOpen() { return show(false); }
bool CommonDialog::ShowSave() { return show(true); }

bool CommonDialog::show(bool save)
{
    forms::FileDialogRequest request;
    request.mode = save ? forms::FileDialogRequest::Save : forms::FileDialogRequest::Open;
    request.title = DialogTitle;
    request.filter = Filter;
    request.filterIndex = FilterIndex;
    request.fileName = FileName;
    // Both checks are off, so the dialog neither requires an existing file nor asks before
    // replacing one.
    request.fileMustExist = false;      // Open takes any name
    request.confirmOverwrite = false;   // Save replaces without asking
    request.owner = m_owner;
    const forms::FileDialogResult result = forms::showFileDialog(request);
    if (!result.accepted)
        return false;
    // Reached only on accept, so a cancel leaves FileName and FilterIndex as they were.
    FileName = result.fileName;
    FilterIndex = result.filterIndex;
    return true;
}

// ---- ImageList

ImageList::ImageList(QObject *parent, std::uint32_t maskColor) : QObject(parent), m_mask(maskColor)
{
    setObjectName(QStringLiteral("imlToolbarIcons"));
}

void ImageList::add(const QString &key, const QPixmap &picture)
{
    QPixmap masked = picture;
    // Pixels of the mask colour become transparent in the copy; the caller's picture is left
    // unchanged.
    const QBitmap mask = masked.createMaskFromColor(forms::color(m_mask), Qt::MaskInColor);
    masked.setMask(mask);
    m_pictures.insert(key, masked);
}

// ---- StatusBar

StatusBar::StatusBar(QWidget *parent, const QString &name) : QStatusBar(parent), m_clock(this, 1000, true)
{
    setObjectName(name);
    setAccessibleName(QStringLiteral("Status bar"));
    setSizeGripEnabled(false);
    setAutoFillBackground(true);   // it lies over the bottom of the text area
    // These keys become the labels' object names, which panelKey returns.
    static const char *const keys[3] = {"Status", "Date", "Time"};
    for (int i = 0; i < 3; ++i) {
        m_panels[i] = new QLabel(this);
        m_panels[i]->setObjectName(QLatin1String(keys[i]));
        m_panels[i]->setFrameShape(QFrame::Panel);
        m_panels[i]->setFrameShadow(QFrame::Sunken);
        m_panels[i]->setContentsMargins(4, 0, 4, 0);
    }
    m_panels[0]->setText(QStringLiteral("Status"));
    // A stretch of 1 lets the text panel take the width the date and time leave.
    addWidget(m_panels[0], 1);
    addPermanentWidget(m_panels[1]);
    addPermanentWidget(m_panels[2]);
    // Filled once now, so the date and time show before the first tick.
    refresh();
    connect(&m_clock, &forms::Timer::tick, this, &StatusBar::refresh);
}

QString StatusBar::panelText(int index) const
{
    // A 1-based index; anything outside 1 to 3 gives an empty string.
    return index >= 1 && index <= 3 ? m_panels[index - 1]->text() : QString();
}

QString StatusBar::panelKey(int index) const
{
    return index >= 1 && index <= 3 ? m_panels[index - 1]->objectName() : QString();
}

void StatusBar::refresh()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale locale;
    m_panels[1]->setText(locale.toString(now.date(), QLocale::ShortFormat));
    m_panels[2]->setText(locale.toString(now.time(), QLocale::ShortFormat));
}

} // namespace editor
