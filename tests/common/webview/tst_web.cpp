// The web view showing web pages, served on 127.0.0.1: addresses with and without a
// scheme, empty, malformed and unreachable targets, Back/Forward across pages and
// folders, Refresh, Stop and a renderer that dies.
#include "httpserver.h"
#include "support/sandbox.h"
#include "webview/folderview.h"
#include "webview/webbrowser.h"
#include <QtTest>
#include <QApplication>
#include <QLabel>
#include <QNetworkProxy>
#include <QPointer>
#include <QTimer>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <csignal>
#include <memory>

class TestWeb : public QObject {
    Q_OBJECT
    tavtest::Sandbox sandbox;   // first: the engine keeps its profile under $HOME
    tavtest::HttpServer server;
    QWidget *window = nullptr;
    webview::WebBrowser *view = nullptr;

    bool navigateAndWait(const QString &target, bool expectOk = true);
    bool waitForPage(const QString &path);
    QString pageText();
    // A user's click on the page's link (the engine takes Back more seriously from
    // pages the user moved on from than from ones a script moved on from).
    void clickLink(QPoint at = QPoint(40, 40))
    {
        QWidget *page = view->engine()->focusProxy();
        QVERIFY(page);
        // The page must have been laid out and drawn before it can be clicked.
        QVERIFY(QTest::qWaitFor([this] { return !view->engine()->page()->contentsSize().isEmpty(); }, 5000));
        QTest::mouseMove(page, at);
        QTest::mouseClick(page, Qt::LeftButton, {}, at);
    }

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void loadsPage_data();
    void loadsPage();
    void failedTargets_data();
    void failedTargets();
    void pageAskedForBeforeWindowIsShown();
    void emptyTarget();
    void backAndForwardWithNothingThere();
    void historyAcrossFoldersAndPages();
    void linkInsidePageDropsWhatLayAhead();
    void linkToNewWindowOpensAWindow();
    void writtenWindowClosedWhileCopying();
    void enginesOwnBackKeepsOneHistory();
    void refreshAndStop();
    void rendererCrashRecovers_data();
    void rendererCrashRecovers();
    void rendererThatKeepsCrashing();
};

bool TestWeb::navigateAndWait(const QString &target, bool expectOk)
{
    QSignalSpy finished(view, &webview::WebBrowser::loadFinished);
    view->Navigate(target);
    if (!finished.wait(10000))
        return false;
    return finished.last().at(0).toBool() == expectOk;
}

bool TestWeb::waitForPage(const QString &path)
{
    // The engine's committed page (not an address still loading) and its title.
    static const QHash<QString, QString> titles{{QStringLiteral("/a"), QStringLiteral("Page A")},
                                               {QStringLiteral("/a2"), QStringLiteral("Page A2")},
                                               {QStringLiteral("/b"), QStringLiteral("Page B")}};
    const QUrl url(server.url(path));
    const bool ok = QTest::qWaitFor([&] {
        QWebEngineView *engine = view->engine();
        return engine && engine->history()->currentItem().url() == url && view->currentUrl() == url
               && engine->title() == titles.value(path) && !engine->page()->isLoading();
    }, 10000);
    if (!ok && view->engine()) {
        QWebEngineView *engine = view->engine();
        qWarning() << "expected" << url << "history item" << engine->history()->currentItemIndex()
                   << engine->history()->currentItem().url() << "of" << engine->history()->count()
                   << "shown" << view->currentUrl() << engine->title() << engine->page()->isLoading();
    }
    return ok;
}

QString TestWeb::pageText()
{
    // The answer may come after the wait has given up: it then lands in this shared
    // record, not in a stack frame that is gone.
    struct Answer {
        QString text;
        bool done = false;
    };
    const auto answer = std::make_shared<Answer>();
    view->engine()->page()->toPlainText([answer](const QString &t) {
        answer->text = t;
        answer->done = true;
    });
    if (!QTest::qWaitFor([&] { return answer->done; }, 5000))
        return QStringLiteral("<the page gave no text within 5 seconds>");
    return answer->text;
}

void TestWeb::initTestCase()
{
    server.setTitledPage(QStringLiteral("/a"), QStringLiteral("Page A"),
                         QStringLiteral("<a id='link' href='/a2' style='display:block;height:300px'>on to A2</a>"
                                        "<a id='other' href='/b' target='_blank' style='display:block;height:300px'>B</a>"));
    server.setTitledPage(QStringLiteral("/a2"), QStringLiteral("Page A2"));
    server.setTitledPage(QStringLiteral("/write"), QStringLiteral("Opener"),
                         QStringLiteral("<a href='#' style='display:block;height:300px' onclick=\"var w=window.open('');"
                                        "w.document.write('<title>Written</title><p>written</p>');"
                                        "w.document.close();return false;\">write</a>"));
    server.setTitledPage(QStringLiteral("/b"), QStringLiteral("Page B"));
    server.holdPath(QStringLiteral("/slow"));
    sandbox.makeDriveFolder(QStringLiteral("c"), QStringLiteral("Web/Folder"));
    // Anything that is not on 127.0.0.1 goes to the local server acting as a proxy:
    // nothing a test asks for leaves the machine.
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"),
                                                     server.port()));
}

void TestWeb::init()
{
    window = new QWidget;
    view = new webview::WebBrowser(window, QStringLiteral("WebBrowser1"), {0, 0, 9000, 6000});
    window->resize(600, 400);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
}

void TestWeb::cleanup()
{
    delete window;
    window = nullptr;
}

void TestWeb::loadsPage_data()
{
    QTest::addColumn<QString>("target");
    QTest::newRow("full address") << server.url(QStringLiteral("/a"));
    QTest::newRow("host first, no scheme") << server.bareUrl(QStringLiteral("/a"));
    QTest::newRow("blanks around") << QStringLiteral("  ") + server.bareUrl(QStringLiteral("/a")) + QStringLiteral(" ");
}

void TestWeb::loadsPage()
{
    QFETCH(QString, target);
    QVERIFY2(!view->hasEngine(), "the engine starts only when a page is asked for");
    const int before = server.count("/a");
    QSignalSpy navigated(view, &webview::WebBrowser::navigated);
    QVERIFY(navigateAndWait(target));
    QCOMPARE(navigated.count(), 1);
    QCOMPARE(navigated.at(0).at(0).toString(), target);
    QCOMPARE(view->currentTarget(), target);
    QCOMPARE(view->currentUrl(), QUrl(server.url(QStringLiteral("/a"))));
    QCOMPARE(view->engine()->title(), QStringLiteral("Page A"));
    QVERIFY(view->engine()->isVisible());
    QCOMPARE(server.count("/a"), before + 1);
}

void TestWeb::failedTargets_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("loads");        // what loadFinished says
    QTest::addColumn<QString>("shows");     // text on the page shown instead
    QTest::newRow("unreachable") << "http://127.0.0.1:1/nothing" << false << "";
    QTest::newRow("blank in host") << "http://exa mple.org" << true << "This address is not valid";
    QTest::newRow("scheme without host") << "http://" << true << "This address is not valid";
    QTest::newRow("bad port") << "foo:bar" << true << "This address is not valid";
    QTest::newRow("markup in address") << "http://<b>x</b> y" << true << "<b>x</b>";
}

void TestWeb::failedTargets()
{
    QFETCH(QString, target);
    QFETCH(bool, loads);
    QFETCH(QString, shows);
    QVERIFY(navigateAndWait(target, loads));
    QCOMPARE(view->currentTarget(), target);
    QVERIFY(view->engine()->isVisible());
    if (!shows.isEmpty())
        QVERIFY2(pageText().contains(shows), qPrintable(pageText()));
    // The view carries on.
    QVERIFY(navigateAndWait(server.url(QStringLiteral("/b"))));
    QCOMPARE(view->engine()->title(), QStringLiteral("Page B"));
    view->GoBack();
    QTRY_COMPARE(view->currentTarget(), target);
}

void TestWeb::pageAskedForBeforeWindowIsShown()
{
    // As a window's Load does it: the window paints first, then the engine starts.
    auto *hidden = new QWidget;
    auto *early = new webview::WebBrowser(hidden, QStringLiteral("WebBrowser1"), {0, 0, 9000, 6000});
    QSignalSpy finished(early, &webview::WebBrowser::loadFinished);
    early->Navigate(server.url(QStringLiteral("/b")));
    QCOMPARE(early->currentKind(), webview::Target::Web);
    QVERIFY(!early->hasEngine());
    hidden->resize(600, 400);
    hidden->show();
    QVERIFY(QTest::qWaitForWindowExposed(hidden));
    QVERIFY(finished.wait(10000));
    QCOMPARE(early->engine()->title(), QStringLiteral("Page B"));
    delete hidden;
}

void TestWeb::emptyTarget()
{
    QVERIFY(navigateAndWait(server.url(QStringLiteral("/a"))));
    view->Navigate(QString());
    QCOMPARE(view->currentKind(), webview::Target::Empty);
    QVERIFY(!view->engine()->isVisible());
    QVERIFY(view->findChild<QWidget *>(QStringLiteral("emptyPage"))->isVisible());
    view->GoBack();
    QVERIFY(view->engine()->isVisible());
    QVERIFY(waitForPage(QStringLiteral("/a")));
}

void TestWeb::backAndForwardWithNothingThere()
{
    QVERIFY(navigateAndWait(server.url(QStringLiteral("/a"))));
    const int requests = server.count("/a");
    view->GoBack();
    view->GoForward();
    QTest::qWait(200);   // give a wrong navigation the chance to start
    QCOMPARE(view->historyIndex(), 0);
    QCOMPARE(view->currentUrl(), QUrl(server.url(QStringLiteral("/a"))));
    QCOMPARE(server.count("/a"), requests);
    QVERIFY(view->engine()->isVisible());
}

void TestWeb::historyAcrossFoldersAndPages()
{
    QVERIFY(navigateAndWait(server.url(QStringLiteral("/a"))));
    QSignalSpy finished(view, &webview::WebBrowser::loadFinished);
    clickLink();
    QVERIFY(waitForPage(QStringLiteral("/a2")));
    view->Navigate(QStringLiteral("c:/Web/Folder"));
    QVERIFY(view->folderView()->isVisible());
    QVERIFY(navigateAndWait(server.url(QStringLiteral("/b"))));

    const QString folder = sandbox.dataHome() + QStringLiteral("/tavolin/drives/c/Web/Folder");
    view->GoBack();
    QCOMPARE(view->currentFolder(), folder);
    QVERIFY(view->folderView()->isVisible());
    view->GoBack();   // the page last shown there, the one reached by the link
    QVERIFY(view->engine()->isVisible());
    QVERIFY(waitForPage(QStringLiteral("/a2")));
    view->GoBack();
    QVERIFY(waitForPage(QStringLiteral("/a")));
    view->GoBack();   // nothing earlier
    QTest::qWait(200);
    QCOMPARE(view->currentUrl(), QUrl(server.url(QStringLiteral("/a"))));
    view->GoForward();
    QVERIFY(waitForPage(QStringLiteral("/a2")));
    view->GoForward();
    QCOMPARE(view->currentFolder(), folder);
    view->GoForward();
    QVERIFY(waitForPage(QStringLiteral("/b")));
    view->GoForward();   // nothing later
    QTest::qWait(200);
    QCOMPARE(view->currentUrl(), QUrl(server.url(QStringLiteral("/b"))));
    QCOMPARE(view->historyIndex(), 2);
}

void TestWeb::linkInsidePageDropsWhatLayAhead()
{
    QVERIFY(navigateAndWait(server.url(QStringLiteral("/a"))));
    view->Navigate(QStringLiteral("c:/Web/Folder"));
    view->GoBack();
    QVERIFY(waitForPage(QStringLiteral("/a")));
    clickLink();
    QVERIFY(waitForPage(QStringLiteral("/a2")));
    QCOMPARE(view->historyCount(), 1);
    view->GoForward();
    QTest::qWait(200);
    QCOMPARE(view->currentUrl(), QUrl(server.url(QStringLiteral("/a2"))));
    view->GoBack();
    QVERIFY(waitForPage(QStringLiteral("/a")));
}

void TestWeb::linkToNewWindowOpensAWindow()
{
    QVERIFY(navigateAndWait(server.url(QStringLiteral("/a"))));
    clickLink(QPoint(40, 340));   // target="_blank"
    // A window of its own, over the view's window, holding the new page; the view stays.
    QWidget *opened = nullptr;
    QVERIFY(QTest::qWaitFor([&] {
        opened = window->findChild<QWidget *>(QStringLiteral("pageWindow"));
        return opened && opened->isVisible() && opened->windowTitle() == QLatin1String("Page B");
    }, 10000));
    QVERIFY(opened->isWindow());
    QCOMPARE(opened->accessibleName(), QStringLiteral("Page window"));
    QVERIFY(waitForPage(QStringLiteral("/a")));
    QCOMPARE(view->historyCount(), 1);
    opened->close();
    QTRY_VERIFY(!window->findChild<QWidget *>(QStringLiteral("pageWindow")));
}

void TestWeb::writtenWindowClosedWhileCopying()
{
    // A window its opener wrote into shows a copy of the written page, taken again and
    // again. Closed while a copy is on its way, the window goes and the program stays.
    QVERIFY(navigateAndWait(server.url(QStringLiteral("/write"))));
    clickLink();
    QPointer<QWidget> opened;
    QVERIFY(QTest::qWaitFor([&] {
        opened = window->findChild<QWidget *>(QStringLiteral("pageWindow"));
        return opened && opened->isVisible() && opened->windowTitle() == QLatin1String("Written");
    }, 10000));
    // The copy is asked for on each tick of the window's timer; the window goes on the next
    // one, right after the request, so the written page still owes its answer as it goes.
    auto *copying = opened->findChild<QTimer *>();
    QVERIFY(copying);
    connect(copying, &QTimer::timeout, this, [&opened] { delete opened.data(); }, Qt::DirectConnection);
    QTRY_VERIFY_WITH_TIMEOUT(!opened, 5000);
    QVERIFY(navigateAndWait(server.url(QStringLiteral("/a"))));
    QVERIFY(waitForPage(QStringLiteral("/a")));
}

void TestWeb::enginesOwnBackKeepsOneHistory()
{
    // The page's context menu goes Back through the engine itself; the view's Back and
    // Forward then carry on from the page shown. Across two of the view's steps first:
    // the menu's Back lands on the first step, and the view's Forward reaches the page left.
    QVERIFY(navigateAndWait(server.url(QStringLiteral("/a"))));
    QVERIFY(navigateAndWait(server.url(QStringLiteral("/b"))));
    QCOMPARE(view->historyIndex(), 1);
    view->engine()->page()->triggerAction(QWebEnginePage::Back);
    QVERIFY(waitForPage(QStringLiteral("/a")));
    QCOMPARE(view->historyIndex(), 0);
    QCOMPARE(view->historyCount(), 2);
    view->GoForward();
    QVERIFY(waitForPage(QStringLiteral("/b")));
    QCOMPARE(view->historyIndex(), 1);
    view->GoBack();
    QVERIFY(waitForPage(QStringLiteral("/a")));

    // Within one step: a link followed, the menu's Back, then the view's Forward.
    clickLink();
    QVERIFY(waitForPage(QStringLiteral("/a2")));
    QCOMPARE(view->historyCount(), 1);
    view->engine()->page()->triggerAction(QWebEnginePage::Back);
    QVERIFY(waitForPage(QStringLiteral("/a")));
    view->GoForward();
    QVERIFY(waitForPage(QStringLiteral("/a2")));
    QCOMPARE(view->historyIndex(), 0);
}

void TestWeb::refreshAndStop()
{
    QVERIFY(navigateAndWait(server.url(QStringLiteral("/b"))));
    const int requests = server.count("/b");
    QSignalSpy finished(view, &webview::WebBrowser::loadFinished);
    view->Refresh();
    QVERIFY(finished.wait(10000));
    QCOMPARE(server.count("/b"), requests + 1);

    // A page that never answers: Stop ends the wait.
    finished.clear();
    view->Navigate(server.url(QStringLiteral("/slow")));
    QTRY_COMPARE_WITH_TIMEOUT(server.count("/slow"), 1, 10000);
    view->Stop();
    QVERIFY(finished.wait(10000));
    QCOMPARE(finished.last().at(0).toBool(), false);
    QVERIFY(navigateAndWait(server.url(QStringLiteral("/a"))));
}

void TestWeb::rendererCrashRecovers_data()
{
    QTest::addColumn<bool>("viaAddress");
    QTest::newRow("renderer killed") << false;
    QTest::newRow("chrome://crash typed") << true;
}

void TestWeb::rendererCrashRecovers()
{
    QFETCH(bool, viaAddress);
    QVERIFY(navigateAndWait(server.url(QStringLiteral("/a"))));
    QSignalSpy gone(view->engine()->page(), &QWebEnginePage::renderProcessTerminated);
    QSignalSpy finished(view, &webview::WebBrowser::loadFinished);
    const int requests = server.count("/a");
    if (viaAddress)
        view->Navigate(QStringLiteral("chrome://crash"));
    else
        QCOMPARE(::kill(pid_t(view->engine()->page()->renderProcessPid()), SIGKILL), 0);
    QVERIFY(gone.wait(10000));
    // The view loads its page again in a new renderer.
    QTRY_COMPARE_WITH_TIMEOUT(server.count("/a"), requests + 1, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty() && finished.last().at(0).toBool(), 10000);
    QVERIFY(waitForPage(QStringLiteral("/a")));
    QVERIFY(pageText().contains(QStringLiteral("on to A2")));
    QVERIFY(navigateAndWait(server.url(QStringLiteral("/b"))));
}

void TestWeb::rendererThatKeepsCrashing()
{
    QVERIFY(navigateAndWait(server.url(QStringLiteral("/a"))));
    QWebEnginePage *page = view->engine()->page();
    QSignalSpy gone(page, &QWebEnginePage::renderProcessTerminated);
    for (int crash = 1; crash <= 3; ++crash) {
        QTRY_VERIFY_WITH_TIMEOUT(page->renderProcessPid() > 0, 10000);
        ::kill(pid_t(page->renderProcessPid()), SIGKILL);
        QTRY_COMPARE_WITH_TIMEOUT(gone.count(), crash, 10000);
    }
    // It is not loaded for ever: the view says what happened and stays usable.
    auto *message = view->findChild<QLabel *>(QStringLiteral("messagePage"));
    QTRY_VERIFY_WITH_TIMEOUT(message->isVisible(), 10000);
    QCOMPARE(message->text(), QStringLiteral("This page stopped working.\n\nTry Refresh, or go to another page."));
    // Refresh loads the page that stopped, not the message.
    const int requests = server.count("/a");
    view->Refresh();
    QVERIFY(waitForPage(QStringLiteral("/a")));
    QCOMPARE(server.count("/a"), requests + 1);
    QVERIFY(!message->isVisible());
    QVERIFY(pageText().contains(QStringLiteral("on to A2")));
    QVERIFY(navigateAndWait(server.url(QStringLiteral("/b"))));
    QCOMPARE(view->engine()->title(), QStringLiteral("Page B"));
}

int main(int argc, char **argv)
{
    webview::WebBrowser::prepareApplication();
    QApplication app(argc, argv);
    TestWeb test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_web.moc"
