/*
 * Tests the launcher's main window and its category view: layout, hover borders, the information
 * panel, the timer's repaint, and storing a category and opening its folder. initTestCase sets the
 * program, turns off blocking in modal shows and builds four category folders in the sandbox, with
 * one desktop entry in Gaming. Before each test init shows a fresh main window; afterwards cleanup
 * unloads any open category view, then the main window, and waits until it is deleted, so every
 * test starts with one window. PaintRecorder sums the paint events of a window and its controls so
 * the timer test can check what a tick repaints.
 */
#include "launcher/form1.h"
#include "launcher/form9.h"
#include "launcher/program.h"
#include "settings/settings.h"
#include "support/sandbox.h"
#include "support/windows.h"
#include "support/scripted.h"
#include "webview/folderview.h"
#include <QtTest>

using namespace Qt::StringLiterals;

using launcher::Form1;
using launcher::Form9;

namespace {
// Collects what is painted of a window and of the controls on it, in the window's
// coordinates.
class PaintRecorder : public QObject {
public:
    // The filter goes on the application so paint events sent to child controls are seen too; the
    // destructor removes it, so recording lasts as long as the recorder.
    explicit PaintRecorder(QWidget *window) : m_window(window) { qApp->installEventFilter(this); }
    ~PaintRecorder() override { qApp->removeEventFilter(this); }
    // Public so a test can empty it before each period it measures.
    QRegion region;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            auto *w = static_cast<QWidget *>(watched);
            // Only the window and controls inside it count; paints of other windows are ignored.
            if (w == m_window || m_window->isAncestorOf(w))
                region += static_cast<QPaintEvent *>(event)->region().translated(w->mapTo(m_window, QPoint()));
        }
        // Returns false so the widget still gets its paint event; the recorder only watches.
        return false;
    }

private:
    QWidget *m_window;
};
} // namespace

class TstLauncherForm1 : public QObject {
    Q_OBJECT
    tavtest::Sandbox sandbox;
    // A QPointer so cleanup can tell whether a test has already deleted the window, and can wait
    // for it to be deleted.
    QPointer<Form1> form;

    // The centre in window coordinates, as mouseMove on the form expects.
    static QPoint centreOf(const QWidget *w) { return w->mapTo(w->window(), w->rect().center()); }
    // Null when no category view is open, which cleanup and the tests check.
    Form9 *openCategoryView() const { return tavtest::openWindow<Form9>(); }

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void windowAsTabled();
    void versionTextAndPanel();
    void hoverHighlights_data();
    void hoverHighlights();
    void timerRepaintsEveryFiftySeconds();
    void categoryIsStoredAndShown_data();
    void categoryIsStoredAndShown();
    void twoCategoriesInARowShowTheirOwnFolders();
    void categoryViewIgnoresOtherValues_data();
    void categoryViewIgnoresOtherValues();
    void categoryViewListsTheFolder();
    void categorySurvivesRestart();
};

void TstLauncherForm1::initTestCase()
{
    forms::setProgram(launcher::programInfo());
    forms::Form::setModalShowBlocks(false);   // the tests drive the modal windows themselves
    sandbox.makeDriveFolder(u"c"_s, u"Tavolin/Internet"_s);
    sandbox.makeDriveFolder(u"c"_s, u"Tavolin/Office"_s);
    sandbox.makeDriveFolder(u"c"_s, u"Tavolin/Multimedia"_s);
    // The Gaming folder's path is kept to place the one desktop entry that
    // categoryViewListsTheFolder expects to see listed.
    const QString gaming = sandbox.makeDriveFolder(u"c"_s, u"Tavolin/Gaming"_s);
    sandbox.writeFile(gaming + u"/Gridlark.desktop"_s,
                      "[Desktop Entry]\nType=Application\nName=Gridlark\nExec=/bin/true\n");
}

void TstLauncherForm1::init()
{
    form = new Form1;
    form->showModeless();
    QVERIFY(QTest::qWaitForWindowExposed(form));
}

void TstLauncherForm1::cleanup()
{
    // The category view is shown over the main window, so it is unloaded first.
    if (Form9 *view = openCategoryView())
        view->unload();
    if (form)
        form->unload();
    QTRY_VERIFY(form.isNull());
}

void TstLauncherForm1::windowAsTabled()
{
    QCOMPARE(form->size(), QSize(600, 518));   // 9000 x 7770 twips
    QVERIFY(form->windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(form->caption(), QStringLiteral("Tavolin"));
    QCOMPARE(form->Label8->geometry(), QRect(112, 128, 369, 41));
    QCOMPARE(form->Label11->text(), QStringLiteral("Gaming Programs"));
    QCOMPARE(form->Label8->font().pointSizeF(), 20.25);
    QVERIFY(form->Label8->font().bold());
    QVERIFY(form->Frame1->isHidden());
    // Every visible control other than lines and Qt's own qt_ children must have an accessible
    // name; a failure names the control.
    for (QWidget *w : form->findChildren<QWidget *>())
        if (w->isVisibleTo(form) && !qobject_cast<forms::Line *>(w) && !w->objectName().startsWith(u"qt_"_s))
            QVERIFY2(!w->accessibleName().isEmpty(), qPrintable(w->objectName()));
}

void TstLauncherForm1::versionTextAndPanel()
{
    QCOMPARE(form->Label15->text(), QStringLiteral("Version 1.0.12"));
    QTest::mouseClick(form->Image7, Qt::LeftButton);
    QVERIFY(form->Frame1->isVisible());
    // Clicking the logo only opens the panel, it does not toggle it; only Label7 closes it.
    QTest::mouseClick(form->Image7, Qt::LeftButton);   // a second click leaves it open
    QVERIFY(form->Frame1->isVisible());
    QTest::mouseClick(form->Label7, Qt::LeftButton);
    QVERIFY(form->Frame1->isHidden());
}

// Each row moves the mouse over the named surfaces in turn, then lists the controls
// that have a border.
void TstLauncherForm1::hoverHighlights_data()
{
    QTest::addColumn<QStringList>("path");
    QTest::addColumn<QStringList>("bordered");
    QTest::newRow("category label") << QStringList{u"Label9"_s} << QStringList{u"Label9"_s};
    QTest::newRow("next label crosses the panel")
        << QStringList{u"Label8"_s, u"Image6"_s, u"Label9"_s} << QStringList{u"Label9"_s};
    QTest::newRow("panel clears categories") << QStringList{u"Label10"_s, u"Image6"_s} << QStringList{};
    QTest::newRow("logo") << QStringList{u"Image7"_s} << QStringList{u"Image7"_s};
    QTest::newRow("background clears logo and categories, not the bar")
        << QStringList{u"Image7"_s, u"Label11"_s, u"Label2"_s, u"background"_s} << QStringList{u"Label2"_s};
    QTest::newRow("bar labels") << QStringList{u"Label1"_s, u"Label3"_s} << QStringList{u"Label1"_s, u"Label3"_s};
    QTest::newRow("bottom strip clears the bar labels")
        << QStringList{u"Label1"_s, u"Label2"_s, u"Label3"_s, u"Image1"_s} << QStringList{};
    QTest::newRow("bullets and copyright change nothing")
        << QStringList{u"Label2"_s, u"Image2"_s, u"Image5"_s, u"Label12"_s} << QStringList{u"Label2"_s};
    QTest::newRow("panel close label") << QStringList{u"open panel"_s, u"Label7"_s} << QStringList{u"Label7"_s};
    QTest::newRow("panel background clears Close")
        << QStringList{u"open panel"_s, u"Label7"_s, u"Frame1"_s} << QStringList{};
    QTest::newRow("panel labels without events change nothing")
        << QStringList{u"open panel"_s, u"Label7"_s, u"Label6"_s, u"Label15"_s, u"Label5"_s} << QStringList{u"Label7"_s};
}

void TstLauncherForm1::hoverHighlights()
{
    QFETCH(QStringList, path);
    QFETCH(QStringList, bordered);
    for (const QString &step : path) {
        // Not a control: this step clicks the logo to open the panel and moves nothing.
        if (step == u"open panel"_s) {
            QTest::mouseClick(form->Image7, Qt::LeftButton);
            continue;
        }
        QPoint at;
        if (step == u"background"_s) {
            at = QPoint(40, 40);   // a spot with no control on it
        } else if (step == u"Frame1"_s) {
            at = form->Frame1->mapTo(form, QPoint(5, 50));   // between the panel's labels
        } else {
            auto *w = form->findChild<QWidget *>(step);
            QVERIFY2(w, qPrintable(step));
            at = centreOf(w);
            if (step == u"Image6"_s)
                at = form->Image6->mapTo(form, QPoint(20, 20));   // the panel's corner, off the labels
        }
        // Events are processed after every move so each control sees its enter and leave before
        // the next step.
        QTest::mouseMove(form, at);
        QCoreApplication::processEvents();
    }
    QStringList actual;
    // Only these controls can take a border; each name must be a QFrame on the form.
    for (const char *name : {"Image7", "Label8", "Label9", "Label10", "Label11", "Label1", "Label2", "Label3", "Label7"}) {
        auto *w = form->findChild<QFrame *>(QLatin1String(name));
        if (w->frameShape() != QFrame::NoFrame)
            actual << QLatin1String(name);
    }
    // Both lists are sorted so the order in a row does not matter.
    bordered.sort();
    actual.sort();
    QCOMPARE(actual, bordered);
}

// The tick repaints the whole window, every control on it included, and changes
// nothing that the user can see.
void TstLauncherForm1::timerRepaintsEveryFiftySeconds()
{
    forms::TestClock clock;
    QCOMPARE(form->Timer1->interval(), 50000);
    QVERIFY(form->Timer1->isEnabled());
    const QImage look = form->grab().toImage();
    PaintRecorder painted(form);
    // Paints still pending from showing the window are handled before recording starts, so they
    // are not taken for a tick.
    QCoreApplication::processEvents();   // whatever showing the window still had to paint
    for (int tick = 0; tick < 2; ++tick) {
        painted.region = QRegion();
        // One millisecond short of the 50000 ms interval, nothing may paint; the last millisecond
        // must repaint the whole window. Two rounds show the timer keeps firing.
        clock.advance(49999);
        QCoreApplication::processEvents();
        QVERIFY(painted.region.isEmpty());
        clock.advance(1);
        QTRY_COMPARE(painted.region, QRegion(form->rect()));
    }
    // The repaints leave every pixel as it was before the ticks.
    QCOMPARE(form->grab().toImage(), look);
}

void TstLauncherForm1::categoryIsStoredAndShown_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("folder");
    // Each category label stores its number, 1 to 4, and opens the matching folder on drive c.
    QTest::newRow("Internet") << "Label8" << "1" << "c:/Tavolin/Internet";
    QTest::newRow("Office") << "Label9" << "2" << "c:/Tavolin/Office";
    QTest::newRow("Multimedia") << "Label10" << "3" << "c:/Tavolin/Multimedia";
    QTest::newRow("Gaming") << "Label11" << "4" << "c:/Tavolin/Gaming";
}

void TstLauncherForm1::categoryIsStoredAndShown()
{
    QFETCH(QString, label);
    QFETCH(QString, value);
    QFETCH(QString, folder);
    QTest::mouseClick(form->findChild<forms::Label *>(label), Qt::LeftButton);
    // The default "absent" tells a missing value from a stored one.
    QCOMPARE(settings::getSetting(u"Norvel"_s, u"Tavolin"_s, u"Apps"_s, u"absent"_s), value);
    Form9 *view = openCategoryView();
    QVERIFY(view);
    QVERIFY(view->isShownModally());
    QCOMPARE(view->parentWidget(), form.data());   // shown over the main window
    QCOMPARE(view->Text1->text(), value);
    QVERIFY(view->Text1->isHidden());
    QCOMPARE(view->WebBrowser1->currentTarget(), folder);
    // mid(3) drops "c:/", so e.g. c:/Tavolin/Office maps to
    // <dataHome>/tavolin/drives/c/Tavolin/Office in the sandbox.
    QCOMPARE(view->WebBrowser1->currentFolder(),
             sandbox.dataHome() + u"/tavolin/drives/c/"_s + folder.mid(3));
    QVERIFY(!view->WebBrowser1->hasEngine());   // a folder needs no web engine
    // The QPointer clears once the close button has deleted the view.
    QPointer<Form9> closed = view;
    QTest::mouseClick(view->Command1, Qt::LeftButton);   // "Close Window"
    QTRY_VERIFY(closed.isNull());
}

void TstLauncherForm1::twoCategoriesInARowShowTheirOwnFolders()
{
    QTest::mouseClick(form->Label8, Qt::LeftButton);
    QCOMPARE(openCategoryView()->WebBrowser1->currentTarget(), QStringLiteral("c:/Tavolin/Internet"));
    openCategoryView()->unload();
    // Waits until the first view is gone so the next lookup finds the new one.
    QTRY_VERIFY(!openCategoryView());
    QTest::mouseClick(form->Label10, Qt::LeftButton);
    QCOMPARE(openCategoryView()->WebBrowser1->currentTarget(), QStringLiteral("c:/Tavolin/Multimedia"));
    // A history of one means the view started fresh rather than reusing the last one's navigation.
    QCOMPARE(openCategoryView()->WebBrowser1->historyCount(), 1);   // nothing from the last opening
}

void TstLauncherForm1::categoryViewIgnoresOtherValues_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("absent");
    QTest::newRow("5") << "5" << false;
    // Only the exact texts 1 to 4 pick a category: other numbers, blanks, leading zeros, an empty
    // value and no value all leave the view empty.
    QTest::newRow("leading blank") << " 1" << false;
    QTest::newRow("leading zero") << "01" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("absent") << "" << true;
}

void TstLauncherForm1::categoryViewIgnoresOtherValues()
{
    QFETCH(QString, stored);
    QFETCH(bool, absent);
    // The settings file is removed so each row starts with nothing stored.
    QFile::remove(settings::settingsFile(u"Norvel"_s));
    if (!absent)
        settings::saveSetting(u"Norvel"_s, u"Tavolin"_s, u"Apps"_s, stored);
    auto *view = new Form9(form);
    // The spy is attached before the view is shown, so a navigation made while showing would be
    // counted.
    QSignalSpy navigations(view->WebBrowser1, &webview::WebBrowser::navigated);
    view->showModal(form);
    // Text1 holds the stored text as it is, even when it names no category.
    QCOMPARE(view->Text1->text(), stored);
    QCOMPARE(navigations.count(), 0);
    QCOMPARE(view->WebBrowser1->currentKind(), webview::Target::Empty);
    // Only "Close Window" is of use, and it still closes the empty view.
    QPointer<Form9> closed = view;
    QTest::mouseClick(view->Command1, Qt::LeftButton);
    QTRY_VERIFY(closed.isNull());
    // Closing the empty view leaves the main window open.
    QVERIFY(form->isVisible());
}

void TstLauncherForm1::categoryViewListsTheFolder()
{
    QTest::mouseClick(form->Label11, Qt::LeftButton);
    Form9 *view = openCategoryView();
    QVERIFY(view);
    // The entry is listed by its Name field.
    QCOMPARE(view->WebBrowser1->folderView()->itemNames(), QStringList{u"Gridlark"_s});
    QVERIFY(view->WebBrowser1->folderView()->isVisible());
}

void TstLauncherForm1::categorySurvivesRestart()
{
    QTest::mouseClick(form->Label9, Qt::LeftButton);
    openCategoryView()->unload();
    // Another process reads the store as the next run would.
    QProcess reader;
    // The path is passed as $0 so it never has to be quoted inside the command text.
    reader.start(QStringLiteral("sh"), {u"-c"_s, u"cat \"$0\""_s, settings::settingsFile(u"Norvel"_s)});
    QVERIFY(reader.waitForFinished(5000));
    QVERIFY(reader.readAllStandardOutput().contains("Apps=2"));
    form->unload();
    QTRY_VERIFY(form.isNull());
    // A new main window and a category view built directly stand for the next run; the view must
    // find Office from the stored 2. cleanup later unloads this new window.
    form = new Form1;
    form->showModeless();
    auto *view = new Form9(form);
    view->showModal(form);
    QCOMPARE(view->WebBrowser1->currentTarget(), QStringLiteral("c:/Tavolin/Office"));
}

QTEST_MAIN(TstLauncherForm1)
#include "tst_form1.moc"
