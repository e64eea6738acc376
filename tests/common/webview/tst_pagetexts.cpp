// What the view asks and says when a page wants something of the user, and the rules
// behind it: the site named in a question, zoom steps, where a download lands, sizes in the
// download list, and when a page's dialogs may be stopped.
#include "support/sandbox.h"
#include "webview/pagetexts.h"
#include <QtTest>

class TestPageTexts : public QObject {
    Q_OBJECT
private slots:
    void siteNames_data();
    void siteNames();
    void questions();
    void zoomSteps_data();
    void zoomSteps();
    void freeFilePaths();
    void sizes_data();
    void sizes();
    void dialogsStopAfterTheSecond();
};

void TestPageTexts::siteNames_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("site");
    // The site name keeps the host and the port when one is given (8080, 81), leaves user info
    // out, and falls back to the whole URL when there is no host.
    QTest::newRow("host") << "https://example.org/a/b?c" << "example.org";
    QTest::newRow("port named") << "http://127.0.0.1:8080/x" << "127.0.0.1:8080";
    QTest::newRow("user info left out") << "http://anna:pw@example.org:81/" << "example.org:81";
    QTest::newRow("no host") << "data:text/html,hi" << "data:text/html,hi";
}

void TestPageTexts::siteNames()
{
    QFETCH(QString, url);
    QFETCH(QString, site);
    QCOMPARE(webview::siteName(QUrl(url)), site);
}

void TestPageTexts::questions()
{
    using webview::SiteFeature;
    // Both questions start with the site name and end with the same sentence; only the middle part
    // depends on the feature.
    QCOMPARE(webview::permissionQuestion(QStringLiteral("127.0.0.1:8080"), SiteFeature::Location),
             QStringLiteral("127.0.0.1:8080 wants to know your location.\n\n"
                            "Allow it? The answer holds until the program ends."));
    QCOMPARE(webview::permissionQuestion(QStringLiteral("example.org"), SiteFeature::CameraAndMicrophone),
             QStringLiteral("example.org wants to use your camera and microphone.\n\n"
                            "Allow it? The answer holds until the program ends."));
    // When the last argument is true, the warning offers going on to the site; when it is false,
    // it says the page cannot be shown.
    QCOMPARE(webview::certificateWarning(QStringLiteral("example.org"), QStringLiteral("The certificate has expired."),
                                         true),
             QStringLiteral("The certificate of example.org cannot be trusted:\nThe certificate has expired.\n\n"
                            "Someone may be pretending to be this site. Go on to it anyway? "
                            "The choice holds for this site until the program ends."));
    QCOMPARE(webview::certificateWarning(QStringLiteral("example.org"), QStringLiteral("Revoked."), false),
             QStringLiteral("The certificate of example.org cannot be trusted:\nRevoked.\n\n"
                            "The page cannot be shown."));
}

void TestPageTexts::zoomSteps_data()
{
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("in");
    QTest::addColumn<double>("out");
    // 1.0 steps to 1.1 in and 0.9 out; 1.2, which lies between steps, rounds to the next step
    // either way (1.25 in, 1.1 out); the ends clamp, so 5.0 stays at 5.0 in and 0.25 stays at 0.25
    // out.
    QTest::newRow("normal size") << 1.0 << 1.1 << 0.9;
    QTest::newRow("between steps (Ctrl+wheel)") << 1.2 << 1.25 << 1.1;
    QTest::newRow("largest") << 5.0 << 5.0 << 3.0;
    QTest::newRow("smallest") << 0.25 << 0.33 << 0.25;
}

void TestPageTexts::zoomSteps()
{
    QFETCH(double, from);
    QFETCH(double, in);
    QFETCH(double, out);
    QCOMPARE(webview::zoomIn(from), in);
    QCOMPARE(webview::zoomOut(from), out);
}

void TestPageTexts::freeFilePaths()
{
    // The sandbox is local to this test, so the download files it writes belong to this test
    // alone.
    tavtest::Sandbox sandbox;
    const QString folder = sandbox.path() + QStringLiteral("/dl");
    QDir().mkpath(folder);
    // A name that is still free comes back unchanged.
    QCOMPARE(webview::freeFilePath(folder, QStringLiteral("report.pdf")), folder + QStringLiteral("/report.pdf"));
    sandbox.writeFile(QStringLiteral("dl/report.pdf"), "x");
    sandbox.writeFile(QStringLiteral("dl/archive.tar.gz"), "x");
    sandbox.writeFile(QStringLiteral("dl/archive (1).tar.gz"), "x");
    sandbox.writeFile(QStringLiteral("dl/README"), "x");
    QCOMPARE(webview::freeFilePath(folder, QStringLiteral("report.pdf")), folder + QStringLiteral("/report (1).pdf"));
    // "archive (1).tar.gz" is already taken, so (2) is used, and the number goes before the whole
    // ".tar.gz".
    QCOMPARE(webview::freeFilePath(folder, QStringLiteral("archive.tar.gz")),
             folder + QStringLiteral("/archive (2).tar.gz"));
    // A name without an extension gets the number at its end.
    QCOMPARE(webview::freeFilePath(folder, QStringLiteral("README")), folder + QStringLiteral("/README (1)"));
    // A name the server sent never leads out of the folder.
    QCOMPARE(webview::freeFilePath(folder, QStringLiteral("../../.bashrc")), folder + QStringLiteral("/.bashrc"));
    // ".." and an empty name both fall back to "download".
    QCOMPARE(webview::freeFilePath(folder, QStringLiteral("..")), folder + QStringLiteral("/download"));
    QCOMPARE(webview::freeFilePath(folder, QString()), folder + QStringLiteral("/download"));
}

void TestPageTexts::sizes_data()
{
    QTest::addColumn<qint64>("received");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<QString>("shown");
    // A total of -1 means the size is unknown, so only the received bytes are shown; kilobytes are
    // whole (10240 / 1024 = 10) and megabytes have one decimal (1572864 / 1048576 = 1.5); 2000
    // bytes round to "2 KB".
    QTest::newRow("bytes, size unknown") << qint64(300) << qint64(-1) << "300 bytes";
    QTest::newRow("kilobytes") << qint64(10240) << qint64(49152) << "10 KB of 48 KB";
    QTest::newRow("megabytes") << qint64(1572864) << qint64(4194304) << "1.5 MB of 4.0 MB";
    QTest::newRow("nothing yet") << qint64(0) << qint64(2000) << "0 bytes of 2 KB";
}

void TestPageTexts::sizes()
{
    QFETCH(qint64, received);
    QFETCH(qint64, total);
    QFETCH(QString, shown);
    QCOMPARE(webview::downloadProgress(received, total), shown);
}

void TestPageTexts::dialogsStopAfterTheSecond()
{
    // The guard tracks one site at a time: the second dialog from a site offers the stop, stopping
    // blocks the whole host and port, and a page from another site resets both the count and the
    // block.
    webview::DialogGuard guard;
    const QUrl page(QStringLiteral("http://127.0.0.1:8080/loop"));
    QVERIFY(!guard.offerStop(page));   // the first dialog is plain
    QVERIFY(guard.offerStop(page));    // the second offers the stop
    QVERIFY(!guard.blocked(page));
    guard.stop(page);
    QVERIFY(guard.blocked(page));
    QVERIFY(guard.blocked(QUrl(QStringLiteral("http://127.0.0.1:8080/other"))));   // the whole site
    // Another site starts afresh, and coming back does not bring the stop back.
    const QUrl other(QStringLiteral("http://example.org/"));
    QVERIFY(!guard.blocked(other));
    QVERIFY(!guard.offerStop(other));
    QVERIFY(!guard.blocked(page));
    QVERIFY(!guard.offerStop(page));
}

// Only text and rule functions are tested, so no window or widget application is needed.
QTEST_GUILESS_MAIN(TestPageTexts)
#include "tst_pagetexts.moc"
