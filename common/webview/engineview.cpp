// The page engine module: Qt WebEngine behind the view's PageEngine interface.
#include "webview/enginepage.h"
#include "webview/engineprofile.h"
#include "webview/pagecommands.h"
#include "webview/pageengine.h"
#include <QLoggingCategory>
#include <QOpenGLContext>
#include <QQuickWindow>
#include <QWebEngineDownloadRequest>
#include <QWebEngineHistory>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace {

// Qt WebEngine 6.4 reports its graphics set-up when it starts by reading the shared OpenGL
// context's format, without asking whether there is such a context: where there is none, the
// report alone would end the program. The report is meant for debugging, and is kept quiet.
QLoggingCategory::CategoryFilter previousLogFilter = nullptr;

void withoutGraphicsReport(QLoggingCategory *category)
{
    if (previousLogFilter)
        previousLogFilter(category);
    if (qstrcmp(category->categoryName(), "qt.webenginecontext") == 0) {
        category->setEnabled(QtDebugMsg, false);
        category->setEnabled(QtInfoMsg, false);
    }
}

class EngineView : public QWebEngineView, public webview::PageEngine {
public:
    EngineView(QWidget *parent, Client *client) : QWebEngineView(parent)
    {
        setObjectName(QStringLiteral("engine"));
        setAccessibleName(QStringLiteral("Web page"));
        QWebEngineProfile *profile = webview::pageProfile(client->services());
        m_page = new webview::EnginePage(profile, this, client->services());
        setPage(m_page);
        settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, true);
        settings()->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, true);
        connect(this, &QWebEngineView::loadFinished, this, [client](bool ok) { client->engineLoadFinished(ok); });
        connect(this, &QWebEngineView::urlChanged, this, [client] { client->engineUrlChanged(); });
        connect(m_page, &QWebEnginePage::renderProcessTerminated, this,
                [client](QWebEnginePage::RenderProcessTerminationStatus status, int) {
                    if (status != QWebEnginePage::NormalTerminationStatus)
                        client->engineRendererGone();
                });
        // An address the view asked for that the server sends as a file: the view's
        // history must not keep a step for a page that never came.
        connect(profile, &QWebEngineProfile::downloadRequested, this, [this, client](QWebEngineDownloadRequest *download) {
            if (download->page() == m_page && !download->isSavePageDownload())
                client->engineNavigationDownloads();
        });
        webview::addPageCommands(this, client->services());
    }

    QWidget *widget() override { return this; }
    QUrl url() const override { return QWebEngineView::url(); }
    void load(const QUrl &url) override { QWebEngineView::load(url); }
    void setHtml(const QString &html) override { QWebEngineView::setHtml(html); }
    void stop() override { QWebEngineView::stop(); }
    void reload() override { QWebEngineView::reload(); }
    void back() override { QWebEngineView::back(); }
    void forward() override { QWebEngineView::forward(); }
    int historyIndex() const override { return history()->currentItemIndex(); }
    int historyCount() const override { return history()->count(); }
    QUrl historyUrl(int index) const override { return history()->itemAt(index).url(); }
    void goToHistory(int index) override { history()->goToItem(history()->itemAt(index)); }
    bool movedInHistory() const override { return m_page->movedInHistory(); }
    bool showsFormResult() const override { return m_page->showsFormResult(); }
    bool endedForDialogLoop() const override { return m_page->endedForDialogLoop(); }

private:
    webview::EnginePage *m_page;
};

} // namespace

extern "C" Q_DECL_EXPORT webview::PageEngine *tavolin_create_page_engine(QWidget *parent,
                                                                      webview::PageEngine::Client *client)
{
    // The view draws its page through Qt Quick, which would draw with OpenGL. Without the
    // shared context (the program found it could not make one) it draws in software, and so
    // does the engine; this must be settled before the first view is made.
    static const bool settled = [] {
        if (!QOpenGLContext::globalShareContext()) {
            QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
            previousLogFilter = QLoggingCategory::installFilter(withoutGraphicsReport);
        }
        return true;
    }();
    Q_UNUSED(settled);
    return new EngineView(parent, client);
}
