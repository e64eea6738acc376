// The web view showing local folders: the listing, opening items, a missing folder and
// Back/Forward between folders. None of this may start the web engine.
#include "support/sandbox.h"
#include "support/scripted.h"
#include "webview/folderview.h"
#include "webview/webbrowser.h"
#include <QtTest>
#include <QFile>
#include <QLabel>

using namespace Qt::StringLiterals;

// Each test function gets a fresh window and view from init, and cleanup checks that no web engine
// was started before deleting the window, so every folder test also proves that folders alone keep
// the engine off.
class TestFolders : public QObject {
    Q_OBJECT
    tavtest::Sandbox sandbox;   // first: every path below lives in it
    QWidget *window = nullptr;
    webview::WebBrowser *view = nullptr;
    // Holds the path that makeDriveFolder returned, which is what currentFolder reports, while
    // Navigate is given the drive form "c:/Tavolin/Internet".
    QString internet;           // c:/Tavolin/Internet
    // A program started from the view touches a file at this path, and waitForFile then proves
    // that the program really ran.
    QString marker(const QString &name) const { return sandbox.path() + QLatin1Char('/') + name; }
    QModelIndex indexOf(const QString &name) const;
    void waitForFile(const QString &path);
    // As a user double-clicks: press and release, then the double-click and its release.
    static void doubleClick(QAbstractItemView *list, const QModelIndex &index)
    {
            // Mouse events go to the viewport, so the click aims at the centre of the item's
            // rectangle in viewport coordinates.
            const QPoint at = list->visualRect(index).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    }

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void listsIconsAndNames();
    void opensSubFolder_data();
    void opensSubFolder();
    void startsLauncherThroughGio();
    void startsExecutable();
    void failedStartIsReported();
    void missingFolder_data();
    void missingFolder();
    void backAndForwardWithNothingThere();
    void historyAcrossFolders();
    void refreshShowsNewFiles();
};

// The row found in itemNames is used as the model row, so this relies on itemNames keeping the
// model's row order; a name that is not listed gives an invalid index, which callers check with
// isValid.
QModelIndex TestFolders::indexOf(const QString &name) const
{
    const QStringList names = view->folderView()->itemNames();
    const int row = names.indexOf(name);
    return row < 0 ? QModelIndex() : view->folderView()->model()->index(row, 0);
}

void TestFolders::initTestCase()
{
    // Built once for the whole test case; the tests only read it, except for failedStartIsReported
    // and refreshShowsNewFiles, which add folders of their own.
    internet = sandbox.makeDriveFolder(QStringLiteral("c"), QStringLiteral("Tavolin/Internet"));
    sandbox.makeDriveFolder(QStringLiteral("c"), QStringLiteral("Tavolin/Internet/More Programs"));
    sandbox.writeFile(internet + QStringLiteral("/More Programs/inside.txt"), "inside");
    // The launcher's Name differs from its file name so the listing can show that the Name is
    // used, and its Exec touches the "launched" marker so that starting it can be seen.
    sandbox.writeFile(internet + QStringLiteral("/Browser.desktop"),
                      "[Desktop Entry]\nType=Application\nName=Internet Browser\nExec=/usr/bin/touch "
                      + marker(QStringLiteral("launched")).toUtf8() + "\nTerminal=false\n");
    sandbox.writeFile(internet + QStringLiteral("/readme.txt"), "hello");
    // A dot file, there only to check that it stays out of the listing.
    sandbox.writeFile(internet + QStringLiteral("/.hidden"), "not listed");
    const QString script = sandbox.writeFile(internet + QStringLiteral("/start.sh"),
                                             "#!/bin/sh\ntouch '" + marker(QStringLiteral("started")).toUtf8() + "'\n");
    // Without the owner's execute bit the script could not be started as a program in
    // startsExecutable.
    QFile::setPermissions(script, QFile::permissions(script) | QFile::ExeOwner);
}

void TestFolders::init()
{
    window = new QWidget;
    view = new webview::WebBrowser(window, QStringLiteral("WebBrowser1"), {0, 0, 9000, 6000});
    // The window is shown and exposed before any test runs, because clicks and key presses need a
    // mapped window.
    window->resize(600, 400);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
}

void TestFolders::cleanup()
{
    QVERIFY2(!view->hasEngine(), "folders alone must not start the web engine");
    delete window;
    window = nullptr;
}

void TestFolders::waitForFile(const QString &path)
{
    // A started program runs in a process of its own and creates the file later, so this polls for
    // up to 5000 ms and puts the path in the failure message.
    QTRY_VERIFY2_WITH_TIMEOUT(QFile::exists(path), qPrintable(path), 5000);
}

void TestFolders::listsIconsAndNames()
{
    QSignalSpy shown(view, &webview::WebBrowser::folderShown);
    view->Navigate(QStringLiteral("c:/Tavolin/Internet"));
    // One Navigate emits folderShown exactly once, and its second argument is true for a folder
    // that was listed; missingFolder checks the same argument for false.
    QCOMPARE(shown.count(), 1);
    QCOMPARE(shown.at(0).at(1).toBool(), true);
    QCOMPARE(view->currentKind(), webview::Target::Folder);
    QVERIFY(view->folderView()->isVisible());
    // Folders first, then files by name; a launcher shows its own name; hidden files stay hidden.
    QCOMPARE(view->folderView()->itemNames(),
             QStringList({u"More Programs"_s, u"Internet Browser"_s, u"readme.txt"_s, u"start.sh"_s}));
    const QAbstractItemModel *model = view->folderView()->model();
    // Every row must carry an icon that still renders at 48x48, and a failing row is named by its
    // display text.
    for (int row = 0; row < model->rowCount(); ++row) {
        const QIcon icon = model->index(row, 0).data(Qt::DecorationRole).value<QIcon>();
        QVERIFY2(!icon.isNull() && !icon.pixmap(48, 48).isNull(),
                 qPrintable(model->index(row, 0).data().toString()));
    }
}

void TestFolders::opensSubFolder_data()
{
    // Runs opensSubFolder twice, once with a double-click and once with Enter, so both ways of
    // opening take the same path.
    QTest::addColumn<bool>("byKeyboard");
    QTest::newRow("double-click") << false;
    QTest::newRow("Enter") << true;
}

void TestFolders::opensSubFolder()
{
    QFETCH(bool, byKeyboard);
    view->Navigate(QStringLiteral("c:/Tavolin/Internet"));
    const QModelIndex sub = indexOf(QStringLiteral("More Programs"));
    QVERIFY(sub.isValid());
    webview::FolderView *list = view->folderView();
    if (byKeyboard) {
        list->setCurrentIndex(sub);
        QTest::keyClick(list, Qt::Key_Return);
    } else {
        doubleClick(list, sub);
    }
    // Opening a subfolder is a history step: two steps (Internet, More Programs), and Back returns
    // to Internet.
    QCOMPARE(view->currentFolder(), internet + QStringLiteral("/More Programs"));
    QCOMPARE(list->itemNames(), QStringList{u"inside.txt"_s});
    QCOMPARE(view->historyCount(), 2);
    view->GoBack();
    QCOMPARE(view->currentFolder(), internet);
}

void TestFolders::startsLauncherThroughGio()
{
    // The scripted message boxes record every box that is shown, so an empty record means the
    // start raised no error.
    tavtest::ScriptedMsgBoxes boxes;
    view->Navigate(QStringLiteral("c:/Tavolin/Internet"));
    webview::FolderView *list = view->folderView();
    const QModelIndex launcher = indexOf(QStringLiteral("Internet Browser"));
    QVERIFY(launcher.isValid());
    doubleClick(list, launcher);
    waitForFile(marker(QStringLiteral("launched")));
    QVERIFY(boxes.shown.isEmpty());
    // Starting a program adds no history step and does not change the folder.
    QCOMPARE(view->currentFolder(), internet);   // starting a program leaves the view where it was
}

void TestFolders::startsExecutable()
{
    tavtest::ScriptedMsgBoxes boxes;
    view->Navigate(QStringLiteral("c:/Tavolin/Internet"));
    webview::FolderView *list = view->folderView();
    list->setCurrentIndex(indexOf(QStringLiteral("start.sh")));
    // Key_Enter here and Key_Return in opensSubFolder: both keys are expected to open the current
    // item.
    QTest::keyClick(list, Qt::Key_Enter);
    waitForFile(marker(QStringLiteral("started")));
    QVERIFY(boxes.shown.isEmpty());
}

void TestFolders::failedStartIsReported()
{
    // A launcher whose program is gone, and a file that no application opens.
    const QString dir = sandbox.makeDriveFolder(QStringLiteral("c"), QStringLiteral("Broken"));
    // The launcher's Exec names a program that does not exist, and the other file holds 64 bytes
    // of filler under an extension that nothing opens.
    sandbox.writeFile(dir + QStringLiteral("/Gone.desktop"),
                      "[Desktop Entry]\nType=Application\nName=Gone\nExec=/nonexistent/program\n");
    sandbox.writeFile(dir + QStringLiteral("/data.unknownkind"), QByteArray(64, '\x01'));
    tavtest::ScriptedMsgBoxes boxes;
    view->Navigate(QStringLiteral("c:/Broken"));
    for (const QString &name : {QStringLiteral("Gone.desktop"), QStringLiteral("data.unknownkind")}) {
        // Cleared for each item, so the check that exactly one box was shown counts that item
        // alone.
        boxes.clear();
        const QModelIndex item = indexOf(name);   // a launcher that cannot start is listed by its file name
        QVERIFY2(item.isValid(), qPrintable(view->folderView()->itemNames().join(QLatin1Char(','))));
        // openItem is called directly, without a mouse, and each failure must give one Exclamation
        // box whose text names the item.
        view->folderView()->openItem(item);
        QCOMPARE(boxes.shown.size(), 1);
        QVERIFY2(boxes.shown.at(0).text.contains(name), qPrintable(boxes.shown.at(0).text));
        QCOMPARE(boxes.shown.at(0).buttons, forms::MsgBoxStyle::Exclamation);
    }
    QCOMPARE(view->currentFolder(), dir);
}

void TestFolders::missingFolder_data()
{
    QTest::addColumn<QString>("target");
    // Three kinds of target that cannot be listed: an absent folder, an unknown drive letter, and
    // a path to a file.
    QTest::newRow("missing category") << "c:/Tavolin/Nowhere";
    QTest::newRow("missing drive") << "q:/Programs";
    QTest::newRow("a file, not a folder") << "c:/Tavolin/Internet/readme.txt";
}

void TestFolders::missingFolder()
{
    QFETCH(QString, target);
    QSignalSpy shown(view, &webview::WebBrowser::folderShown);
    // A real folder comes first, so the missing target is the second step and Back has something
    // to return to.
    view->Navigate(QStringLiteral("c:/Tavolin/Internet"));
    view->Navigate(target);
    QCOMPARE(shown.count(), 2);
    QCOMPARE(shown.at(1).at(1).toBool(), false);
    QVERIFY(view->folderMissing());
    auto *message = view->findChild<QLabel *>(QStringLiteral("messagePage"));
    QVERIFY(message && message->isVisible());
    QVERIFY2(message->text().contains(QStringLiteral("folder not found"), Qt::CaseInsensitive),
             qPrintable(message->text()));
    QVERIFY(message->text().contains(target));
    QVERIFY(!view->folderView()->isVisible());
    view->GoBack();   // the missing folder is a step of the history like any other
    QVERIFY(!view->folderMissing());
    QCOMPARE(view->currentFolder(), internet);
    QVERIFY(view->folderView()->isVisible());
}

void TestFolders::backAndForwardWithNothingThere()
{
    // A new view: nothing to go back or forward to, nothing to reload or stop.
    view->GoBack();
    // On a new view Back, Forward, Refresh and Stop are no-ops and leave the history empty.
    view->GoForward();
    view->Refresh();
    view->Stop();
    QCOMPARE(view->historyCount(), 0);
    QCOMPARE(view->currentKind(), webview::Target::Empty);
    view->Navigate(QStringLiteral("c:/Tavolin/Internet"));
    // With only one step, Forward and Back do nothing, and the index stays at 0.
    view->GoForward();
    view->GoBack();
    QCOMPARE(view->historyIndex(), 0);
    QCOMPARE(view->currentFolder(), internet);
}

void TestFolders::historyAcrossFolders()
{
    view->Navigate(QStringLiteral("c:/Tavolin/Internet"));
    view->folderView()->openItem(indexOf(QStringLiteral("More Programs")));
    // The history now holds three steps: Internet, More Programs and the empty page.
    view->Navigate(QString());   // the empty page is a step too
    view->GoBack();
    QCOMPARE(view->currentFolder(), internet + QStringLiteral("/More Programs"));
    view->GoBack();
    QCOMPARE(view->currentFolder(), internet);
    view->GoForward();
    QCOMPARE(view->currentFolder(), internet + QStringLiteral("/More Programs"));
    // A new target drops what lay ahead.
    view->GoBack();
    // Navigating from step 0 drops More Programs and the empty page, so the history holds Internet
    // and Nowhere, Forward has nothing to reach, and Nowhere stays shown as missing.
    view->Navigate(QStringLiteral("c:/Tavolin/Nowhere"));
    view->GoForward();
    QVERIFY(view->folderMissing());
    QCOMPARE(view->historyCount(), 2);
}

void TestFolders::refreshShowsNewFiles()
{
    const QString dir = sandbox.makeDriveFolder(QStringLiteral("c"), QStringLiteral("Fresh"));
    view->Navigate(QStringLiteral("c:/Fresh"));
    QVERIFY(view->folderView()->itemNames().isEmpty());
    sandbox.writeFile(dir + QStringLiteral("/new.txt"), "x");
    // Refresh lists the folder again, picks up new.txt, and adds no history step.
    view->Refresh();
    QCOMPARE(view->folderView()->itemNames(), QStringList{u"new.txt"_s});
    QCOMPARE(view->historyCount(), 1);
}

// QTEST_MAIN is used because these tests show widgets.
QTEST_MAIN(TestFolders)
#include "tst_folders.moc"
