// The DVD player's two windows, driven as a user would, on a disc authored for the
// tests (null picture and sound) and with no disc.
#include "dvdplayer/form1.h"
#include "dvdplayer/form2.h"
#include "dvdplayer/program.h"
#include "settings/settings.h"
#include "support/locale.h"
#include "support/sandbox.h"
#include "support/scripted.h"
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QtTest>
#include <cmath>

using dvd::DvdControl;
using dvdplayer::Form1;
using dvdplayer::Form2;
namespace Member = dvd::Member;

// The two messages as the user reads them, two blanks after "disk." included: a failed
// request of a button, and a failed status refresh.
const QString MessageA = QStringLiteral("Please insert a DVD disk.  Our program has found that there isn't a disk "
                                        "in the DVD drive and/or there isn't a DVD drive.");
// The tests compare box texts to these two strings exactly, so a change of one character in the
// program's wording fails them; MessageA is expected after failed button requests and MessageB
// after failed status refreshes.
const QString MessageB = QStringLiteral("Please insert a DVD disk.  Our program found no DVD disk or no DVD drive "
                                        "in/on your system.");

// Records the order in which windows are shown.
class ShowOrder : public QObject {
public:
    // Object names of top-level windows in the order their Show events passed the filter; startUp
    // expects Form1 before Form2.
    QStringList windows;
    bool eventFilter(QObject *object, QEvent *event) override
    {
        // The filter sits on the application and sees every object's events, so the widget check
        // must come before the static_cast; isWindow leaves child widgets' Show events out.
        if (event->type() == QEvent::Show && object->isWidgetType() && static_cast<QWidget *>(object)->isWindow())
            windows << object->objectName();
        // Returning false only observes: each Show event still reaches its window.
        return false;
    }
};

// Each test builds its own panel through start or startOnDisc, and cleanup unloads it and checks
// that no form is left over for the next test.
class TestDvdPlayer : public QObject {
    Q_OBJECT
    tavtest::Sandbox sandbox;
    // Tests move this clock forward to make the panel's timers come due without waiting: one unit
    // is enough for the poll of the open button, and 10000 units bring the status refresh (9999
    // does not, as refreshShowsChapterAndPosition checks).
    forms::TestClock clock;
    // A QPointer, so it turns null once the panel is destroyed; cleanup and
    // closingThePanelEndsTheProgram verify exactly that.
    QPointer<Form2> panel;

    // Points the player's device setting at the test disc; startOnDisc uses it before starting,
    // and refreshFailsForGood switches to it while the panel is already up.
    void useDisc()
    {
        settings::saveSetting(QStringLiteral("DVD Player"), QStringLiteral("Drive"), QStringLiteral("Device"),
                              QStringLiteral(TEST_DVD));
    }
    // Points the device setting at an "empty-drive" path in the sandbox; with it, button requests
    // end in MessageA and refreshes in MessageB.
    void noDisc()
    {
        settings::saveSetting(QStringLiteral("DVD Player"), QStringLiteral("Drive"), QStringLiteral("Device"),
                              sandbox.path() + QStringLiteral("/empty-drive"));
    }
    // Opens the panel without waiting for anything; the panel is kept in the QPointer so cleanup
    // can unload it.
    Form2 *start()
    {
        panel = new Form2;
        panel->showModeless();
        return panel;
    }
    // Starts on the test disc and waits until the disc is open.
    Form2 *startOnDisc()
    {
        useDisc();
        start();
        // Starting the panel has already shown the video window (startUp checks Form1 is shown
        // first), so its control can be fetched at once.
        DvdControl *control = panel->existingVideoWindow()->DVD;
        // Spins the real event loop for up to 10000 ms; on time-out it returns null so the
        // caller's QVERIFY fails instead of testing against a disc that never opened.
        if (!QTest::qWaitFor([&] { return control->state() == DvdControl::State::Loaded; }, 10000))
            return nullptr;
        return panel;
    }
    // Destroys objects waiting for deferred deletion; without it an unloaded form would still
    // exist and the QPointer checks after unload would fail.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    // The display text before any refresh has succeeded; a failed refresh replaces it with "NO
    // DVD".
    static QString initialDisplay() { return QStringLiteral("--  -  --  -  --"); }

private slots:
    void initTestCase()
    {
        QVERIFY2(tavtest::localeProblem().isEmpty(), qPrintable(tavtest::localeProblem()));
        forms::setProgram(dvdplayer::programInfo());
        // No picture or sound output, so the tests run without real video or audio devices.
        DvdControl::setDefaultOutputs(DvdControl::Outputs::None);
        // Fails at once when the test disc is missing, rather than through time-outs in every
        // test.
        QVERIFY(QFile::exists(QStringLiteral(TEST_DVD "/VIDEO_TS/VIDEO_TS.IFO")));
    }
    void cleanup()
    {
        // The hook goes first, because hooks in requests and muteClickedTwice capture locals by
        // reference that no longer exist once the test has returned.
        DvdControl::setRequestHook({});
        // The panel may already be gone, as in closingThePanelEndsTheProgram.
        if (panel)
            panel->unload();
        settle();
        QVERIFY(!panel);
        // Every form, the video windows included, must be gone, or the next test would start with
        // a stray window.
        for (QWidget *w : QApplication::topLevelWidgets())
            QVERIFY2(!qobject_cast<forms::Form *>(w), qPrintable(w->objectName()));
    }

    void startUp()
    {
        ShowOrder shown;
        // Installed before start so both Show events are recorded, and removed straight after so
        // nothing later is.
        qApp->installEventFilter(&shown);
        QVERIFY(startOnDisc());
        qApp->removeEventFilter(&shown);
        QCOMPARE(shown.windows, (QStringList{QStringLiteral("Form1"), QStringLiteral("Form2")}));
        Form1 *video = panel->existingVideoWindow();
        QVERIFY(video && video->isVisible());
        QVERIFY(panel->isVisible());
        QCOMPARE(panel->caption(), QStringLiteral("Controls--MOVIE"));
        QCOMPARE(panel->Label2->caption(), initialDisplay());
        QCOMPARE(video->caption(), QStringLiteral("Varrow's DVD Player"));
        QCOMPARE(video->borderStyle(), forms::BorderStyle::FixedToolWindow);
        QVERIFY(!video->isMovable() && !panel->isMovable());
        QVERIFY(!video->showInTaskbar() && panel->showInTaskbar());
        // The window's size is given in twips, 9465 by 6840, converted to pixels.
        QCOMPARE(video->size(), QSize(forms::px(9465), forms::px(6840)));
        QVERIFY(!video->windowIcon().isNull());
        QVERIFY(panel->windowFlags() & Qt::WindowMinimizeButtonHint);
        QVERIFY(!(panel->windowFlags() & Qt::WindowMaximizeButtonHint));
        // The control takes the window's outer size as it is when the window loads, so it
        // covers the whole inner area.
        QVERIFY(video->DVD->pos().isNull());
        // At least as large as the window, since the control took the outer size while the
        // window's inner area is smaller.
        QVERIFY(video->DVD->width() >= video->width() && video->DVD->height() >= video->height());
        // The panel sits a quarter across and two thirds down the screen.
        const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
        // placement works in twips: the screen size is converted to twips, and the result back to
        // pixels, as the panel does, so rounding matches.
        const QPoint at = Form2::placement(int(forms::twips(screen.width())), int(forms::twips(screen.height())));
        QCOMPARE(panel->pos(), QPoint(forms::px(at.x()), forms::px(at.y())));

        // The open button starts enabled; one clock unit later the poll sees the video window
        // visible and turns it off.
        QVERIFY(panel->Command8->isEnabled());
        clock.advance(1);
        QVERIFY(!panel->Command8->isEnabled());
    }

    void placement_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QPoint>("expected");
        QTest::newRow("1024 x 768") << QSize(15360, 11520) << QPoint(3840, 7680);
        QTest::newRow("1280 x 1024") << QSize(19200, 15360) << QPoint(4800, 10240);
        // 15001 / 4 = 3750.25 gives 3750 and 11251 × 2 / 3 = 7500.67 gives 7501, so the second
        // coordinate is rounded, not cut off.
        QTest::newRow("odd sizes") << QSize(15001, 11251) << QPoint(3750, 7501);
    }
    void placement()
    {
        QFETCH(QSize, screen);
        QFETCH(QPoint, expected);
        QCOMPARE(Form2::placement(screen.width(), screen.height()), expected);
    }

    void closeAndReopenTheVideoWindow()
    {
        QVERIFY(startOnDisc());
        clock.advance(1);
        QPointer<Form1> first = panel->existingVideoWindow();
        // Closing the video window alone leaves the panel up and destroys only the window, once
        // deferred deletion has run.
        first->unload();
        settle();
        QVERIFY(!first);
        QVERIFY(panel->isVisible());

        clock.advance(1);
        QVERIFY(panel->Command8->isEnabled());
        // The poll itself brought a fresh video window back, hidden and loaded.
        Form1 *again = panel->existingVideoWindow();
        QVERIFY(again && !again->isVisible() && again->isLoaded());
        // The reloaded window sizes its control the same way as at start-up.
        QVERIFY(again->DVD->width() >= again->width() && again->DVD->height() >= again->height());

        QTest::mouseClick(panel->Command8, Qt::LeftButton);
        QVERIFY(again->isVisible());
        // The click shows the window the poll loaded rather than creating another.
        QCOMPARE(panel->existingVideoWindow(), again);
        clock.advance(1);
        QVERIFY(!panel->Command8->isEnabled());
        // The disc opens again in the new control.
        QTRY_COMPARE_WITH_TIMEOUT(again->DVD->state(), DvdControl::State::Loaded, 10000);
    }

    void minimizeAndRestore()
    {
        QVERIFY(startOnDisc());
        Form1 *video = panel->existingVideoWindow();
        // Each click of Command1 is paired with the caption and window state expected after it;
        // the cycle goes Normal, Minimized and repeats.
        const struct { const char *caption; forms::WindowState state; } steps[] = {
            {"Maximize", forms::WindowState::Normal},
            {"Minimize", forms::WindowState::Minimized},
            {"Maximize", forms::WindowState::Normal},
            {"Minimize", forms::WindowState::Minimized},
        };
        for (const auto &step : steps) {
            QTest::mouseClick(panel->Command1, Qt::LeftButton);
            QCOMPARE(panel->Command1->text(), QLatin1String(step.caption));
            QCOMPARE(video->windowStateValue(), step.state);
            clock.advance(1);
            // Minimized counts as visible: the open button stays off.
            QVERIFY(!panel->Command8->isEnabled());
        }
        // Minimizing and restoring never replaced the video window.
        QCOMPARE(panel->existingVideoWindow(), video);
    }

    void requests_data()
    {
        QTest::addColumn<QString>("button");
        // The member each button is expected to invoke, with no arguments, exactly once per click.
        QTest::addColumn<int>("member");
        QTest::newRow("Play >") << QStringLiteral("Command3") << int(Member::Play);
        QTest::newRow("blank (pause)") << QStringLiteral("Command2") << int(Member::Pause);
        QTest::newRow("blank (stop)") << QStringLiteral("Command4") << int(Member::Stop);
        QTest::newRow("Scene >") << QStringLiteral("Command5") << int(Member::PlayNextChapter);
        QTest::newRow("< Scene") << QStringLiteral("Command6") << int(Member::PlayPrevChapter);
    }
    void requests()
    {
        QFETCH(QString, button);
        QFETCH(int, member);
        tavtest::ScriptedMsgBoxes boxes;
        QVERIFY(startOnDisc());
        DvdControl *control = panel->existingVideoWindow()->DVD;
        QList<int> sent;
        // Every request of the control passes through the hook; only argument-less method calls
        // are noted, so property reads and writes do not count, and std::nullopt lets each request
        // go on to the control unchanged.
        DvdControl::setRequestHook([&](int m, dvd::InvokeKind kind, const QVariantList &args) -> std::optional<dvd::Reply> {
            if (kind == dvd::InvokeKind::Method && args.isEmpty())
                sent << m;
            return std::nullopt;
        });
        QTest::mouseClick(panel->findChild<QPushButton *>(button), Qt::LeftButton);
        QCOMPARE(sent, QList<int>{member});
        QVERIFY(boxes.shown.isEmpty());
        // The effect is checked on the real control: Play moves the position past 0.2, and the
        // next chapter becomes 2.
        if (member == Member::Play)
            QTRY_VERIFY_WITH_TIMEOUT(control->position() > 0.2, 10000);
        if (member == Member::PlayNextChapter)
            QTRY_COMPARE_WITH_TIMEOUT(control->get(Member::CurrentChapter).value.toInt(), 2, 10000);
        // Requests leave the caption and display as they were; only the status refresh changes
        // them.
        QCOMPARE(panel->caption(), QStringLiteral("Controls--MOVIE"));
        QCOMPARE(panel->Label2->caption(), initialDisplay());
    }

    // Same rows as requests; this test fetches only the button column.
    void requestsWithoutDisc_data() { requests_data(); }
    void requestsWithoutDisc()
    {
        QFETCH(QString, button);
        tavtest::ScriptedMsgBoxes boxes;
        noDisc();
        start();
        QTest::mouseClick(panel->findChild<QPushButton *>(button), Qt::LeftButton);
        // Each button without a disc shows MessageA once, titled "DVD Player", and the box
        // request's buttons value is compared as given.
        QCOMPARE(boxes.texts(), QStringList{MessageA});
        QCOMPARE(boxes.shown.first().title, QStringLiteral("DVD Player"));
        QCOMPARE(boxes.shown.first().buttons, 0);
        QCOMPARE(panel->caption(), QStringLiteral("Controls--MOVIE"));
        QCOMPARE(panel->Label2->caption(), initialDisplay());
        QCOMPARE(panel->Command7->text(), QStringLiteral("Mute"));
        // A failed request leaves the refresh timer running, unlike a failed refresh.
        QVERIFY(panel->Timer1->isEnabled());
    }

    void muteClickedTwice()
    {
        tavtest::ScriptedMsgBoxes boxes;
        QVERIFY(startOnDisc());
        DvdControl *control = panel->existingVideoWindow()->DVD;
        QVariantList written;
        DvdControl::setRequestHook([&](int m, dvd::InvokeKind kind, const QVariantList &args) -> std::optional<dvd::Reply> {
            // Only writes of the Mute property are noted, with their arguments, so the two clicks
            // should write true and then false.
            if (m == Member::Mute && kind == dvd::InvokeKind::PropertyPut)
                written << args;
            return std::nullopt;
        });
        QTest::mouseClick(panel->Command7, Qt::LeftButton);
        QCOMPARE(panel->Command7->text(), QStringLiteral("Unmute"));
        QVERIFY(control->isMuted());
        QTest::mouseClick(panel->Command7, Qt::LeftButton);
        QCOMPARE(panel->Command7->text(), QStringLiteral("Mute"));
        QVERIFY(!control->isMuted());
        QCOMPARE(written, (QVariantList{true, false}));
        QVERIFY(boxes.shown.isEmpty());
    }

    void muteFailsWithoutDisc()
    {
        tavtest::ScriptedMsgBoxes boxes;
        noDisc();
        start();
        QTest::mouseClick(panel->Command7, Qt::LeftButton);
        QCOMPARE(boxes.texts(), QStringList{MessageA});
        // The caption changes only when the write succeeds.
        QCOMPARE(panel->Command7->text(), QStringLiteral("Mute"));
    }

    void refreshShowsChapterAndPosition()
    {
        tavtest::ScriptedMsgBoxes boxes;
        QVERIFY(startOnDisc());
        DvdControl *control = panel->existingVideoWindow()->DVD;
        clock.advance(9999);
        QCOMPARE(panel->caption(), QStringLiteral("Controls--MOVIE"));
        QCOMPARE(panel->Label2->caption(), initialDisplay());
        clock.advance(1);
        // The first refresh writes the chapter into the caption, whose text is "Control--" where
        // the initial one is "Controls--".
        QCOMPARE(panel->caption(), QStringLiteral("Control--MOVIE (1)"));
        QCOMPARE(panel->Label2->caption(), QStringLiteral("00:00:00"));

        QTest::mouseClick(panel->Command3, Qt::LeftButton);
        QTest::mouseClick(panel->Command5, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(control->get(Member::CurrentChapter).value.toInt(), 2, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(control->position() >= 2.0, 10000);
        clock.advance(10000);
        QCOMPARE(panel->caption(), QStringLiteral("Control--MOVIE (2)"));
        // Anything from 2 to 9 seconds is allowed, since playback time after the two clicks
        // depends on timing.
        QVERIFY2(QRegularExpression(QStringLiteral("^00:00:0[2-9]$")).match(panel->Label2->caption()).hasMatch(),
                 qPrintable(panel->Label2->caption()));
        QVERIFY(boxes.shown.isEmpty());
        QVERIFY(panel->Timer1->isEnabled());
    }

    void refreshFailsForGood()
    {
        tavtest::ScriptedMsgBoxes boxes;
        noDisc();
        start();
        bool enabledWhileOpen = false;
        QString displayWhileOpen;
        // Runs while the MessageB box is up: the timer is still enabled and the display already
        // reads "NO DVD", so the timer is turned off only after the box closes.
        boxes.whileOpen = [&](const forms::MsgBoxRequest &) {
            enabledWhileOpen = panel->Timer1->isEnabled();
            displayWhileOpen = panel->Label2->caption();
            clock.advance(20000);   // a tick that comes due while the box is up is dropped
        };
        clock.advance(10000);
        QCOMPARE(boxes.texts(), QStringList{MessageB});
        QCOMPARE(boxes.shown.first().title, QStringLiteral("DVD Player"));
        QVERIFY(enabledWhileOpen);
        QCOMPARE(displayWhileOpen, QStringLiteral("NO DVD"));
        // After a failed refresh the timer stays off for good.
        QVERIFY(!panel->Timer1->isEnabled());
        QCOMPARE(panel->caption(), QStringLiteral("Controls--MOVIE"));

        // A disc put in later plays, but the display stays as it is.
        boxes.whileOpen = nullptr;
        useDisc();
        QTest::mouseClick(panel->Command3, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(panel->existingVideoWindow()->DVD->state() == DvdControl::State::Loaded, 10000);
        // With the disc playing, 60000 more units bring no refresh: no second box, and caption and
        // display keep their failed values.
        clock.advance(60000);
        QCOMPARE(boxes.texts(), QStringList{MessageB});
        QCOMPARE(panel->Label2->caption(), QStringLiteral("NO DVD"));
        QCOMPARE(panel->caption(), QStringLiteral("Controls--MOVIE"));
    }

    void refreshFailsAtTheSecondRead()
    {
        tavtest::ScriptedMsgBoxes boxes;
        QVERIFY(startOnDisc());
        // The chapter read goes through to the disc, which answers 1; only the time read fails, so
        // the caption is already updated when the display turns to "NO DVD".
        DvdControl::setRequestHook([](int m, dvd::InvokeKind, const QVariantList &) -> std::optional<dvd::Reply> {
            if (m == Member::CurrentTime)
                return dvd::Reply::failure(QStringLiteral("read error"));
            return std::nullopt;
        });
        clock.advance(10000);
        QCOMPARE(panel->caption(), QStringLiteral("Control--MOVIE (1)"));
        QCOMPARE(panel->Label2->caption(), QStringLiteral("NO DVD"));
        QCOMPARE(boxes.texts(), QStringList{MessageB});
        QVERIFY(!panel->Timer1->isEnabled());
    }

    // What the two reads give is converted: a whole number for the caption, a text for
    // the display. A value that does not convert fails the refresh.
    void refreshConversions_data()
    {
        QTest::addColumn<QVariant>("chapter");
        QTest::addColumn<QVariant>("position");
        QTest::addColumn<QString>("caption");   // the panel's caption after the refresh
        QTest::addColumn<QString>("display");   // "NO DVD" when the refresh failed
        const QString initial = QStringLiteral("Controls--MOVIE"), failed = QStringLiteral("NO DVD");
        // A position needs no conversion to a number: "01:02:03", 5 and "x" are shown as text, and
        // a null string gives an empty display.
        const QVariant x = QStringLiteral("x");
        QTest::newRow("numbers") << QVariant(7) << QVariant(QStringLiteral("01:02:03")) << QStringLiteral("Control--MOVIE (7)") << QStringLiteral("01:02:03");
        QTest::newRow("number as text") << QVariant(QStringLiteral(" 12 ")) << QVariant(5) << QStringLiteral("Control--MOVIE (12)") << QStringLiteral("5");
        QTest::newRow("half rounds to even, down") << QVariant(2.5) << QVariant(QString()) << QStringLiteral("Control--MOVIE (2)") << QString();
        QTest::newRow("half rounds to even, up") << QVariant(3.5) << x << QStringLiteral("Control--MOVIE (4)") << QStringLiteral("x");
        // -1.4 rounds to -1; 2147483647 is the largest 32-bit int and converts, 2147483648 is one
        // past it and fails.
        QTest::newRow("negative") << QVariant(-1.4) << x << QStringLiteral("Control--MOVIE (-1)") << QStringLiteral("x");
        QTest::newRow("largest") << QVariant(qlonglong(2147483647)) << x << QStringLiteral("Control--MOVIE (2147483647)") << QStringLiteral("x");
        QTest::newRow("too large") << QVariant(qlonglong(2147483648LL)) << x << initial << failed;
        QTest::newRow("not a number") << QVariant(QStringLiteral("abc")) << x << initial << failed;
        QTest::newRow("not finite") << QVariant(std::nan("")) << x << initial << failed;
        QTest::newRow("empty value") << QVariant() << x << initial << failed;
        // The chapter converts first, so the caption is already set when an empty or list position
        // fails the refresh.
        QTest::newRow("position empty") << QVariant(3) << QVariant() << QStringLiteral("Control--MOVIE (3)") << failed;
        QTest::newRow("position a list") << QVariant(3) << QVariant(QVariantList{1, 2}) << QStringLiteral("Control--MOVIE (3)") << failed;
    }
    void refreshConversions()
    {
        QFETCH(QVariant, chapter);
        QFETCH(QVariant, position);
        QFETCH(QString, caption);
        QFETCH(QString, display);
        tavtest::ScriptedMsgBoxes boxes;
        noDisc();
        start();
        // The two reads are answered by the hook with the row's values, so the refresh runs
        // without a disc; any other request still fails on the empty drive.
        DvdControl::setRequestHook([&](int m, dvd::InvokeKind, const QVariantList &) -> std::optional<dvd::Reply> {
            if (m == Member::CurrentChapter)
                return dvd::Reply::success(chapter);
            if (m == Member::CurrentTime)
                return dvd::Reply::success(position);
            return std::nullopt;
        });
        clock.advance(10000);
        QCOMPARE(panel->caption(), caption);
        QCOMPARE(panel->Label2->caption(), display);
        // A failed refresh is recognised by its display text: it must show MessageB once and stop
        // the timer, while success shows no box and keeps the timer on.
        const bool failed = display == QStringLiteral("NO DVD");
        QCOMPARE(boxes.texts(), failed ? QStringList{MessageB} : QStringList());
        QCOMPARE(panel->Timer1->isEnabled(), !failed);
    }

    // Closing the panel takes the video window with it, and the event loop returns.
    void closingThePanelEndsTheProgram()
    {
        QVERIFY(startOnDisc());
        QPointer<Form1> video = panel->existingVideoWindow();
        QVERIFY(video->isVisible());
        bool timedOut = false;
        QTimer guard;
        guard.setSingleShot(true);
        // A guard of 10000 ms ends the loop with 1, so a panel that never ends the program fails
        // the test instead of hanging it.
        connect(&guard, &QTimer::timeout, this, [&] { timedOut = true; QCoreApplication::exit(1); });
        guard.start(10000);
        // Queued so the unload runs inside exec; a 0 from exec means closing the panel itself
        // ended the event loop.
        QTimer::singleShot(0, panel, [this] { panel->unload(); });
        QCOMPARE(QApplication::exec(), 0);
        QVERIFY(!timedOut);
        settle();
        QVERIFY(!panel);
        QVERIFY(!video);
        // No top-level widget is left visible, so nothing else keeps the program on screen.
        for (QWidget *w : QApplication::topLevelWidgets())
            QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
    }

    // On the real event loop, with real message boxes: message A is up when the status
    // refresh comes due, so message B opens inside it. Each box closes in its turn.
    void realMessageBoxesNest()
    {
        noDisc();
        start();
        QStringList seen;
        bool refreshed = false;
        QTimer poll;
        // Every 20 ms, the box currently modal is looked at and answered.
        poll.setInterval(20);
        connect(&poll, &QTimer::timeout, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            // A text is noted when it changes, so MessageA is noted again when it becomes active
            // after MessageB closes.
            if (seen.isEmpty() || seen.last() != box->text() || box->text() == MessageB)
                seen << box->text();
            // On first seeing MessageA, the refresh is made due from a queued call, and MessageA
            // is left open, so MessageB opens inside MessageA's modal loop.
            if (box->text() == MessageA && !refreshed) {
                refreshed = true;
                QTimer::singleShot(0, this, [&] { clock.advance(10000); });
                return;
            }
            // MessageB is clicked away first, then MessageA.
            box->button(QMessageBox::Ok)->click();
        });
        poll.start();
        // Clicked from a queued call so the test's waiting loop is running before MessageA's modal
        // loop begins.
        QTimer::singleShot(0, panel->Command3, [&] { panel->Command3->click(); });
        // Done when the refresh has failed, no box is up and three boxes have been seen.
        QTRY_VERIFY_WITH_TIMEOUT(!panel->Timer1->isEnabled() && !QApplication::activeModalWidget() && seen.size() >= 3, 10000);
        poll.stop();
        QCOMPARE(seen, (QStringList{MessageA, MessageB, MessageA}));
        QCOMPARE(panel->Label2->caption(), QStringLiteral("NO DVD"));
        QVERIFY(panel->isVisible());
    }
};

// Creates the application and runs each private slot as a test, with cleanup after each.
QTEST_MAIN(TestDvdPlayer)
#include "tst_dvdplayer.moc"
