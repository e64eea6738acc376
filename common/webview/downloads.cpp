/*
 * Handles each download the profile passes on. startDownload either reuses the file already chosen
 * for a resumed download or asks the user, through Services, for a save path. It then points the
 * request at that path, accepts it and adds a row to the owner window's DownloadList. Each owner
 * has one list, a top-level child window that DownloadList::of finds again. Each row follows its
 * request through signals and shows progress, a final state and, for an interrupted download, a
 * message box posted after the signal returns. Two statics last the whole run: the last folder
 * saved to, and the chosen paths keyed by download id.
 */
#include "webview/downloads.h"
#include "webview/pageengine.h"
#include "webview/pagetexts.h"
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QHash>
#include <QWebEngineDownloadRequest>
#include <QWebEngineView>

namespace webview {

namespace {
constexpr int Exclamation = 48;

// Shared by every call to startDownload in the run. It is empty until the first file is saved, and
// after that holds the folder of the last chosen path.
QString &lastFolder()
{
    static QString folder;   // where the user saved last, for the next dialog
    return folder;
}

// Sizes the window to its contents first, so the centring uses its real size. With no owner, it
// centres on the available area of the window's screen. For example, an owner frame at (100,100)
// of 800x600 has a centre of (499,399), since QRect's right edge is left+width-1; a 420x200 list
// then goes to (289,299).
void centreOver(QWidget *window, QWidget *owner)
{
    window->adjustSize();
    const QRect area = owner ? owner->frameGeometry() : window->screen()->availableGeometry();
    window->move(area.center() - QPoint(window->width() / 2, window->height() / 2));
}
} // namespace

void startDownload(QWebEngineDownloadRequest *download, Services *services)
{

    // When no view shows the download's page, the list and the dialog hang off the active window
    // instead. owner may then be null, and DownloadList::of then makes a list with no parent.
    QWebEngineView *view = QWebEngineView::forPage(download->page());
    QWidget *owner = view ? view->window() : QApplication::activeWindow();
    // The engine asks again, with the same number, when it resumes a download that broke
    // off: it goes on to the file the user chose, without a second question.
    static QHash<quint32, QString> chosenFiles;
    // A hit means the user already chose this file. The request is pointed at the same path and
    // accepted without a dialog, and add() replaces its old row.
    const auto resumed = chosenFiles.constFind(download->id());
    if (resumed != chosenFiles.constEnd()) {
        const QFileInfo target(*resumed);
        download->setDownloadDirectory(target.absolutePath());
        download->setDownloadFileName(target.fileName());
        download->accept();
        DownloadList::of(owner)->add(download, services);
        return;
    }
    // The last folder is used while it still exists; otherwise the engine's own download directory
    // is used. The dialog's suggestion is built from this folder and the engine's file name by
    // freeFilePath.
    QString folder = lastFolder();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = download->downloadDirectory();
    const QString chosen = services->saveFileName(freeFilePath(folder, download->downloadFileName()), owner);
    // An empty answer means the dialog was dismissed, so the request is cancelled and no row is
    // added.
    if (chosen.isEmpty()) {
        download->cancel();
        return;
    }
    const QFileInfo target(chosen);
    // The folder is remembered for the next dialog, and the path is kept by id so that a resumed
    // request skips the question.
    lastFolder() = target.absolutePath();
    chosenFiles.insert(download->id(), chosen);
    // Set before accept() so the engine writes to the path the user chose.
    download->setDownloadDirectory(target.absolutePath());
    download->setDownloadFileName(target.fileName());
    download->accept();
    DownloadList::of(owner)->add(download, services);
}

DownloadList *DownloadList::of(QWidget *owner)
{
    // Only direct children of the owner are searched, which keeps one list per window. After Close
    // a list is only hidden, so it is found again, recentred and shown; raise brings an open list
    // to the front.
    DownloadList *list = owner ? owner->findChild<DownloadList *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    if (!list)
        list = new DownloadList(owner);
    if (!list->isVisible()) {
        centreOver(list, owner);
        list->show();
    }
    list->raise();
    return list;
}

// Qt::Window makes the list a separate top-level window that still belongs to the owner and is
// deleted with it. Rows go into m_rows, above the row holding the Close button.
DownloadList::DownloadList(QWidget *owner) : QWidget(owner, Qt::Window)
{
    setObjectName(QStringLiteral("downloadList"));
    setWindowTitle(QStringLiteral("Downloads"));
    setAccessibleName(QStringLiteral("Downloads"));
    setMinimumWidth(420);
    auto *layout = new QVBoxLayout(this);
    m_rows = new QVBoxLayout;
    layout->addLayout(m_rows);
    auto *close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("closeDownloads"));
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(close);
    layout->addLayout(bottom);
}

void DownloadList::add(QWebEngineDownloadRequest *download, Services *services)
{
    const QString name = download->downloadFileName();
    // A download the engine resumed takes the place of its row.
    const QString rowName = QStringLiteral("download%1").arg(download->id());
    // Rows are named by download id. A resumed request therefore deletes its old row, and the
    // connections made with that row, before the new one is built. When there is no old row,
    // findChild returns null and deleting null does nothing.
    delete findChild<QWidget *>(rowName, Qt::FindDirectChildrenOnly);
    auto *row = new QWidget(this);
    row->setObjectName(rowName);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    auto *label = new QLabel(name, row);
    label->setTextFormat(Qt::PlainText);
    auto *bar = new QProgressBar(row);
    bar->setAccessibleName(QStringLiteral("Progress of %1").arg(name));
    // A 0..0 range shows the bar as busy until the total size is known.
    bar->setRange(0, 0);
    auto *status = new QLabel(row);
    status->setObjectName(QStringLiteral("downloadStatus"));
    status->setMinimumWidth(140);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), row);
    cancel->setAccessibleName(QStringLiteral("Cancel the download of %1").arg(name));
    line->addWidget(label);
    line->addWidget(bar, 1);
    line->addWidget(status);
    line->addWidget(cancel);
    m_rows->addWidget(row);
    adjustSize();

    // The lambdas hold a QPointer and do nothing once the request is gone.
    QPointer<QWebEngineDownloadRequest> request = download;
    connect(cancel, &QPushButton::clicked, row, [request] {
        if (request)
            request->cancel();
    });
    // Progress is counted in thousandths. For example, 5,000,000 of 20,000,000 bytes gives
    // 5,000,000*1000/20,000,000 = 250. While the total is 0 or unknown, the bar stays busy and
    // only the text changes.
    auto update = [=] {
        if (!request)
            return;
        const qint64 total = request->totalBytes(), received = request->receivedBytes();
        if (total > 0) {
            bar->setRange(0, 1000);
            bar->setValue(int(received * 1000 / total));
        }
        status->setText(downloadProgress(received, total));
    };
    // The row is the context object, so deleting the row also drops these connections.
    connect(download, &QWebEngineDownloadRequest::receivedBytesChanged, row, update);
    connect(download, &QWebEngineDownloadRequest::totalBytesChanged, row, update);
    connect(download, &QWebEngineDownloadRequest::stateChanged, row,
            [=](QWebEngineDownloadRequest::DownloadState state) {
                if (!request)
                    return;
                switch (state) {
                // Each final state disables Cancel. On completion the range is set to 0..1 at
                // full, so a bar that was still busy shows as full.
                case QWebEngineDownloadRequest::DownloadCompleted:
                    bar->setRange(0, 1);
                    bar->setValue(1);
                    status->setText(QStringLiteral("Done"));
                    cancel->setEnabled(false);
                    break;
                case QWebEngineDownloadRequest::DownloadCancelled:
                    status->setText(QStringLiteral("Cancelled"));
                    cancel->setEnabled(false);
                    break;
                case QWebEngineDownloadRequest::DownloadInterrupted: {
                    status->setText(QStringLiteral("Failed"));
                    cancel->setEnabled(false);
                    // The text is taken from the request now, before the posted call runs. The box
                    // goes over the owner window, or over the list itself when it has no parent.
                    const QString text = QStringLiteral("The download of %1 failed: %2")
                                             .arg(QDir(request->downloadDirectory()).filePath(request->downloadFileName()),
                                                  request->interruptReasonString());
                    // Said once the engine's call has returned: the message waits for the user.
                    QTimer::singleShot(0, this, [this, text, services] {
                        services->messageBox(text, Exclamation, parentWidget() ? parentWidget() : this);
                    });
                    break;
                }
                default:
                    break;
                }
            });
    // Called once so the row shows the current bytes before any signal arrives, which matters for
    // a resumed request.
    update();
}

} // namespace webview
