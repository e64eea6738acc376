/*
 * Tests the forms layer that runs program windows on Qt: twip-to-pixel conversion, colour strings,
 * version text, timers driven by a test clock, message boxes both scripted and real, file dialog
 * filters, form loading and unloading, ending the program, and the choice of window system from
 * the session's environment. initTestCase sets the program title through forms::setProgram.
 * Message boxes use that title when none is given, so it must run before the message box tests.
 * Each test that creates a form unloads or deletes it before returning, so no window outlives its
 * test.
 */
#include "forms/colors.h"
#include "forms/controls.h"
#include "forms/filedialog.h"
#include "forms/form.h"
#include "forms/msgbox.h"
#include "forms/program.h"
#include "forms/timer.h"
#include "support/scripted.h"
#include <QMessageBox>
#include <QtTest>

using namespace Qt::StringLiterals;

// One private slot per test. Each slot whose name ends in _data feeds the test of the same name
// with rows that the test reads through QFETCH.
class TstForms : public QObject {
    Q_OBJECT
private slots:
    // msgBoxDefaultsAndResults expects this title on a box shown without a title of its own.
    void initTestCase() { forms::setProgram({QStringLiteral("Forms Test"), 1, 2, 3}); }

    void twipsToPixels_data();
    void twipsToPixels();
    void colors_data();
    void colors();
    void versionText_data();
    void versionText();

    void timerTicksOnTestClock();
    void timerIntervalChangeRestartsCount();
    void timerHandlerIsNeverReentered();

    void msgBoxDefaultsAndResults_data();
    void msgBoxDefaultsAndResults();
    void msgBoxRealLoop();

    void fileDialogFilters_data();
    void fileDialogFilters();

    void formLifecycle();
    void modalShowReturnsWhenUnloaded();
    void mousePropagationStopsAtControls();
    void progressBarRejectsValuesOutsideRange();
    void endProgramHidesWindowsAndCallsHandler();

    void windowSystemChoice_data();
    void windowSystemChoice();
};

// The rows imply 15 twips to a pixel, rounded to the nearest pixel. 9000 / 15 is 600. 7 / 15 is
// about 0.47 and gives 0. 8 / 15 is about 0.53 and gives 1. -150 gives -10.
void TstForms::twipsToPixels_data()
{
    QTest::addColumn<int>("twips");
    QTest::addColumn<int>("pixels");
    QTest::newRow("zero") << 0 << 0;
    QTest::newRow("one pixel") << 15 << 1;
    QTest::newRow("launcher width") << 9000 << 600;
    QTest::newRow("rounds half up") << 7 << 0;
    QTest::newRow("rounds up") << 8 << 1;
    QTest::newRow("negative") << -150 << -10;
}

void TstForms::twipsToPixels()
{
    QFETCH(int, twips);
    QFETCH(int, pixels);
    QCOMPARE(forms::px(twips), pixels);
}

// Colour strings list their bytes low first, so "&H000000FF" is red and "&H00FF0000&" is blue. The
// trailing ampersand is optional. Strings whose top byte is 80 name roles of the application
// palette, so their expected colours are read from QApplication::palette() at run time. Text in
// any other form gives an invalid QColor.
void TstForms::colors_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("expected");
    QTest::newRow("white") << "&H00FFFFFF&" << QColor(255, 255, 255);
    QTest::newRow("blue is the low byte's neighbour") << "&H00FF0000&" << QColor(0, 0, 255);
    QTest::newRow("yellow") << "&H0000FFFF&" << QColor(255, 255, 0);
    QTest::newRow("no trailing ampersand") << "&H000000FF" << QColor(255, 0, 0);
    QTest::newRow("button face") << "&H8000000F&" << QApplication::palette().color(QPalette::Button);
    QTest::newRow("highlight") << "&H8000000D&" << QApplication::palette().color(QPalette::Highlight);
    QTest::newRow("highlighted text") << "&H8000000E&" << QApplication::palette().color(QPalette::HighlightedText);
    QTest::newRow("not a colour") << "white" << QColor();
}

void TstForms::colors()
{
    QFETCH(QString, text);
    QFETCH(QColor, expected);
    QCOMPARE(forms::color(text), expected);
}

// The expected text is "Version" followed by the three numbers joined by dots, with no padding, so
// a revision of 5 stays "5". The name part is passed empty because none of the rows expects a name
// in the text.
void TstForms::versionText_data()
{
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<int>("revision");
    QTest::addColumn<QString>("text");
    QTest::newRow("launcher") << 1 << 0 << 12 << "Version 1.0.12";
    QTest::newRow("other build") << 2 << 3 << 4 << "Version 2.3.4";
    QTest::newRow("small revision") << 1 << 0 << 5 << "Version 1.0.5";
}

void TstForms::versionText()
{
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(int, revision);
    QFETCH(QString, text);
    QCOMPARE(forms::versionText({QString(), major, minor, revision}), text);
}

// TestClock lets the test advance time by hand, so each tick lands on an exact millisecond. The
// slow timer starts disabled. Enabling it at 1999 makes its first tick due 2000 later, at 3999,
// which the advances of 1999 and 1 reach exactly. The fast timer ticks every 50 ms from 0 but logs
// only whole seconds. At 1000 the slow timer is still disabled, so only the fast timer's entry may
// appear there.
void TstForms::timerTicksOnTestClock()
{
    forms::TestClock clock;
    forms::Timer slow(nullptr, 2000, false);
    forms::Timer fast(nullptr, 50, true);
    QStringList order;
    connect(&slow, &forms::Timer::tick, this, [&] { order << QStringLiteral("slow@%1").arg(clock.now()); });
    connect(&fast, &forms::Timer::tick, this, [&] {
        if (clock.now() % 1000 == 0)
            order << QStringLiteral("fast@%1").arg(clock.now());
    });

    clock.advance(1999);
    QVERIFY(order.filter(u"slow"_s).isEmpty());   // disabled
    slow.setEnabled(true);                     // first tick one interval from now
    clock.advance(1999);
    QVERIFY(order.filter(u"slow"_s).isEmpty());
    clock.advance(1);
    QCOMPARE(order.filter(u"slow"_s), QStringList{u"slow@3999"_s});
    // Timers due at the same moment tick in the order they were created.
    QCOMPARE(order.filter(u"@1000"_s), QStringList{u"fast@1000"_s});
    // Once the slow timer is disabled, 10000 more ms (five of its intervals) add no slow tick.
    slow.setEnabled(false);
    clock.advance(10000);
    QCOMPARE(order.filter(u"slow"_s).size(), 1);
}

// The timer starts enabled at 0 with a 2000 ms interval. Changing the interval to 1000 at 1500
// counts the new interval from that moment, so the first tick is due at 2500: none by 2499, one at
// 2500. If the old start time were kept, the tick would be due at 2000, inside the advance to
// 2499.
void TstForms::timerIntervalChangeRestartsCount()
{
    forms::TestClock clock;
    forms::Timer t(nullptr, 2000, true);
    QSignalSpy ticks(&t, &forms::Timer::tick);
    clock.advance(1500);
    t.setInterval(1000);
    clock.advance(999);
    QCOMPARE(ticks.count(), 0);
    clock.advance(1);
    QCOMPARE(ticks.count(), 1);
    t.setInterval(0);   // an interval of 0 never ticks, enabled or not
    clock.advance(5000);
    QCOMPARE(ticks.count(), 1);
}

// On its first call the handler waits 200 ms in a nested loop while the 20 ms timer keeps coming
// due. depth counts how many calls are inside the handler at once.
void TstForms::timerHandlerIsNeverReentered()
{
    // A handler that waits in a nested event loop (as one with an open message box
    // does) must not be entered again by its own timer meanwhile.
    forms::Timer t(nullptr, 20, true);
    int depth = 0, maxDepth = 0, calls = 0;
    connect(&t, &forms::Timer::tick, this, [&] {
        ++calls;
        maxDepth = std::max(maxDepth, ++depth);
        if (calls == 1) {
            QEventLoop loop;
            QTimer::singleShot(200, &loop, &QEventLoop::quit);
            loop.exec();
        }
        --depth;
    });
    // calls reaching 2 shows that ticks resume once the first call returns. maxDepth staying at 1
    // shows that none of them ran inside it.
    QTRY_VERIFY_WITH_TIMEOUT(calls >= 2, 2000);
    QCOMPARE(maxDepth, 1);
}

// The button codes are passed through as plain numbers. defaultAnswer is the result expected when
// the box takes its default, as each row's name describes.
void TstForms::msgBoxDefaultsAndResults_data()
{
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("defaultAnswer");
    QTest::newRow("OK only") << 0 << 1;
    QTest::newRow("Yes/No") << 4 << 6;
    QTest::newRow("Yes/No, information, No default (324)") << 324 << 7;
    QTest::newRow("stop icon, OK") << 16 << 1;
    QTest::newRow("Yes/No/Cancel, third default") << (3 + 512) << 2;
}

// Each row is checked twice. defaultResult computes the default answer directly. msgBox goes
// through ScriptedMsgBoxes, which records every box it is asked for and returns the default until
// answer() scripts a reply.
void TstForms::msgBoxDefaultsAndResults()
{
    QFETCH(int, buttons);
    QFETCH(int, defaultAnswer);
    QCOMPARE(forms::defaultResult(buttons), defaultAnswer);

    tavtest::ScriptedMsgBoxes boxes;
    QCOMPARE(forms::msgBox(QStringLiteral("Hello"), buttons), defaultAnswer);
    QCOMPARE(boxes.shown.size(), 1);
    QCOMPARE(boxes.shown.first().title, QStringLiteral("Forms Test"));   // the program title
    QCOMPARE(boxes.shown.first().buttons, buttons);
    // The scripted reply 7 comes back from the next box whatever its default. The explicit title
    // replaces the program title, and the last argument, 1000, is recorded as the box's context.
    boxes.answer(7);
    QCOMPARE(forms::msgBox(QStringLiteral("Again"), buttons, QStringLiteral("Own title"), QString(), 1000), 7);
    QCOMPARE(boxes.shown.last().title, QStringLiteral("Own title"));
    QCOMPARE(boxes.shown.last().context, 1000);
}

void TstForms::msgBoxRealLoop()
{
    // The real box: title, icon, buttons and the default button, answered by a click.
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    QString defaultButton;
    // The single shot fires inside the modal box's own event loop, in which forms::msgBox blocks,
    // so activeModalWidget is that box. Mnemonic ampersands are stripped from button texts before
    // they are compared. Clicking Yes ends the loop, and msgBox is expected to return 6.
    QTimer::singleShot(50, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        for (QAbstractButton *b : box->buttons())
            buttons << b->text().remove(u'&');
        defaultButton = box->defaultButton()->text().remove(u'&');
        box->button(QMessageBox::Yes)->click();
    });
    // 324 is the code whose row in msgBoxDefaultsAndResults defaults to No, which is why the
    // default button must read No here.
    const int result = forms::msgBox(QStringLiteral("Are you sure?"), 324, QStringLiteral("Quillet"));
    QCOMPARE(result, 6);
    QCOMPARE(title, QStringLiteral("Quillet"));
    QCOMPARE(text, QStringLiteral("Are you sure?"));
    QCOMPARE(icon, QMessageBox::Information);
    QCOMPARE(buttons.size(), 2);
    QCOMPARE(defaultButton, QStringLiteral("No"));
}

// A filter string alternates descriptions and patterns, separated by '|'. Each pair becomes one Qt
// name filter. "*.*" turns into "*", and patterns separated by ';' are joined by blanks. A
// description with no pattern after it is dropped, so "Only text" yields no filters.
void TstForms::fileDialogFilters_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("editor") << "All Files (*.*)|*.*|Text Files (*.qlt)|*.qlt"
                            << QStringList{u"All Files (*.*) (*)"_s, u"Text Files (*.qlt) (*.qlt)"_s};
    QTest::newRow("several patterns") << "Music|*.mp3;*.ogg" << QStringList{u"Music (*.mp3 *.ogg)"_s};
    QTest::newRow("dangling description") << "Only text" << QStringList{};
}

void TstForms::fileDialogFilters()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, expected);
    QCOMPARE(forms::qtNameFilters(filter), expected);
}

namespace {
// Appends its Load and Unload calls to a list that the test owns, so the order of lifecycle calls
// can be compared. Its client area is 4425 x 1230 twips, which is 295 x 82 pixels. It is placed
// with the client corner at 345, 630 twips, which is 23, 42 pixels.
class ProbeForm : public forms::Form {
public:
    QStringList *events;
    explicit ProbeForm(QStringList *log) : events(log)
    {
        setBorderStyle(forms::BorderStyle::FixedSingle);
        setClientSizeTwips(4425, 1230);
        setStartUpPosition(forms::StartUpPosition::Manual, {345, 630});
    }
protected:
    void formLoad() override { events->append(QStringLiteral("Load")); }
    void formUnload() override { events->append(QStringLiteral("Unload")); }
};
} // namespace

// The QPointer turns null once the form is destroyed, which is how the test sees that unload
// deletes it. QTRY_VERIFY polls the event loop, so the deletion may come on a later pass.
void TstForms::formLifecycle()
{
    QStringList events;
    QPointer<ProbeForm> form = new ProbeForm(&events);
    QCOMPARE(form->size(), QSize(295, 82));
    QCOMPARE(form->minimumSize(), form->maximumSize());   // fixed border: not resizable
    form->showModeless();
    form->showModeless();   // showing again does not load again
    QCOMPARE(events, QStringList{u"Load"_s});
    QCOMPARE(form->geometry().topLeft(), QPoint(23, 42));   // the client area's corner
    form->unload();
    QCOMPARE(events, (QStringList{u"Load"_s, u"Unload"_s}));
    QTRY_VERIFY(form.isNull());   // unloaded windows are gone
}

// showModal blocks until the form is unloaded, so the checks and the close run from a timer
// parented to the form. Load followed by Unload afterwards shows that closing reached formUnload.
void TstForms::modalShowReturnsWhenUnloaded()
{
    QStringList events;
    auto *form = new ProbeForm(&events);
    QTimer::singleShot(50, form, [form] {
        QVERIFY(form->isVisible());
        QCOMPARE(form->windowModality(), Qt::ApplicationModal);
        form->close();   // the close box takes the same path as unload
    });
    form->showModal();
    QCOMPARE(events, (QStringList{u"Load"_s, u"Unload"_s}));
}

// The label covers 1500 x 600 twips, which is 100 x 40 pixels, from the form's corner. A move to
// (20, 10) falls on the label and must reach only the label's mouseMoved. A move to (200, 60) lies
// outside it and reaches the form's. The label's caption also becomes its accessible name.
void TstForms::mousePropagationStopsAtControls()
{
    QStringList events;
    auto *form = new ProbeForm(&events);
    auto *label = new forms::Label(form, QStringLiteral("Label1"), QStringLiteral("Hi"), {0, 0, 1500, 600});
    QSignalSpy formMoves(form, &forms::Form::mouseMoved);
    QSignalSpy labelMoves(label, &forms::Label::mouseMoved);
    form->showModeless();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    QTest::mouseMove(form, QPoint(20, 10));
    QTRY_VERIFY(labelMoves.count() > 0);
    QCOMPARE(formMoves.count(), 0);
    QTest::mouseMove(form, QPoint(200, 60));
    QTRY_VERIFY(formMoves.count() > 0);
    QCOMPARE(label->accessibleName(), QStringLiteral("Hi"));
    form->unload();
}

// The value starts at 0, since adding 1 gives 1. 100 is accepted. 101 and -1 throw PropertyError
// and leave the value at 100.
void TstForms::progressBarRejectsValuesOutsideRange()
{
    forms::ProgressBar bar(nullptr, QStringLiteral("ProgressBar1"), QStringLiteral("Progress"), {0, 0, 1500, 255});
    QCOMPARE(bar.max(), 100.0f);
    bar.setValue(bar.value() + 1);
    QCOMPARE(bar.value(), 1.0f);
    bar.setValue(100.0f);
    QVERIFY_THROWS_EXCEPTION(forms::PropertyError, bar.setValue(101.0f));
    QVERIFY_THROWS_EXCEPTION(forms::PropertyError, bar.setValue(-1.0f));
    QCOMPARE(bar.value(), 100.0f);
}

// The form is shown but never unloaded, so the test deletes it at the end. The handler captures
// the local ended by reference. It is cleared before any comparison because a failing QCOMPARE
// returns at once and would otherwise leave the handler installed.
void TstForms::endProgramHidesWindowsAndCallsHandler()
{
    QStringList events;
    auto *form = new ProbeForm(&events);
    form->showModeless();
    int ended = 0;
    forms::setEndProgramHandler([&] { ++ended; });
    const int before = forms::endProgramCount();
    forms::endProgram();
    forms::setEndProgramHandler(nullptr);
    QCOMPARE(ended, 1);
    QCOMPARE(forms::endProgramCount(), before + 1);
    QVERIFY(!form->isVisible());
    QCOMPARE(events, QStringList{u"Load"_s});   // ending runs no Unload code
    delete form;
}

void TstForms::windowSystemChoice_data()
{
    // The session's variables as a program finds them at start-up ("-" for unset), the
    // platform Qt is then told to use, and what a program started later inherits.
    QTest::addColumn<QString>("waylandDisplay");
    QTest::addColumn<QString>("sessionType");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("userPlatform");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("inherited");
    // The rows show these rules. xcb is chosen when either Wayland variable is present and DISPLAY
    // is set. Nothing is chosen without DISPLAY or in an X session. A QT_QPA_PLATFORM set by the
    // user is kept. After start-up a chosen xcb is cleared again, while the user's own value
    // stays.
    QTest::newRow("Wayland with XWayland") << "wayland-0" << "wayland" << ":0" << "-" << "xcb" << "-";
    QTest::newRow("Wayland session type only") << "-" << "wayland" << ":1" << "-" << "xcb" << "-";
    QTest::newRow("Wayland socket only") << "wayland-1" << "-" << ":0" << "-" << "xcb" << "-";
    QTest::newRow("Wayland without X") << "wayland-0" << "wayland" << "-" << "-" << "-" << "-";
    QTest::newRow("the user's own choice") << "wayland-0" << "wayland" << ":0" << "wayland" << "wayland" << "wayland";
    QTest::newRow("an X session") << "-" << "x11" << ":0" << "-" << "-" << "-";
}

void TstForms::windowSystemChoice()
{
    QFETCH(QString, waylandDisplay);
    QFETCH(QString, sessionType);
    QFETCH(QString, display);
    QFETCH(QString, userPlatform);
    QFETCH(QString, chosen);
    QFETCH(QString, inherited);
    const char *names[] = {"WAYLAND_DISPLAY", "XDG_SESSION_TYPE", "DISPLAY", "QT_QPA_PLATFORM"};
    const QString values[] = {waylandDisplay, sessionType, display, userPlatform};
    QByteArray saved[4];
    bool wasSet[4];
    // Each variable's prior state is saved, including whether it was set at all, since an empty
    // value and an unset one differ. Everything is restored before the comparisons, so a failure,
    // which returns from the test at once, cannot leave the process environment changed.
    for (int i = 0; i < 4; ++i) {
        wasSet[i] = qEnvironmentVariableIsSet(names[i]);
        saved[i] = qgetenv(names[i]);
        if (values[i] == QLatin1String("-"))
            qunsetenv(names[i]);
        else
            qputenv(names[i], values[i].toLocal8Bit());
    }
    auto platform = [] {
        return qEnvironmentVariableIsSet("QT_QPA_PLATFORM") ? qEnvironmentVariable("QT_QPA_PLATFORM")
                                                            : QStringLiteral("-");
    };

    // The two calls run in start-up order. chooseWindowSystem writes QT_QPA_PLATFORM. Setting the
    // current program again then settles what a program started later inherits.
    forms::chooseWindowSystem();
    const QString afterChoice = platform();
    forms::setProgram(forms::program());
    const QString afterStart = platform();

    for (int i = 0; i < 4; ++i) {
        if (wasSet[i])
            qputenv(names[i], saved[i]);
        else
            qunsetenv(names[i]);
    }
    QCOMPARE(afterChoice, chosen);
    QCOMPARE(afterStart, inherited);
}

QTEST_MAIN(TstForms)
#include "tst_forms.moc"
