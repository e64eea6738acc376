// The About box in its two configurations: what it shows, how it closes, and how
// System Info finds the system information program through the registry.
#include "about/frmabout.h"
#include "forms/program.h"
#include "registry/registry.h"
#include "support/locale.h"
#include "support/sandbox.h"
#include "support/scripted.h"
#include <QMessageBox>
#include <QPointer>
#include <QtTest>

using about::Configuration;
using about::frmAbout;
using namespace Qt::StringLiterals;

// Lets Configuration be used as a column type in QTest data tables.
Q_DECLARE_METATYPE(Configuration)

namespace {
// The message text every failed System Info attempt is expected to show.
const QString Unavailable = QStringLiteral("System Information Is Unavailable At This Time");
// MsInfoKey is the key path as GetKeyValue takes it; MsInfo and Location are section headers in
// .reg text, both under HKEY_LOCAL_MACHINE.
const QString MsInfoKey = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO");
const QByteArray MsInfo = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools\\MSINFO]\n";
const QByteArray Location = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools Location]\n";

// Quotes text as a .reg string value. Backslashes are doubled before quotes are escaped, so the
// backslashes added for quotes are not doubled again; e.g. c:\Empty becomes "c:\\Empty".
QByteArray regText(const QString &text)
{
    QByteArray escaped = text.toUtf8();
    escaped.replace("\\", "\\\\").replace("\"", "\\\"");
    return "\"" + escaped + "\"";
}
} // namespace

class TestAbout : public QObject {
    Q_OBJECT
    tavtest::Sandbox sandbox;   // first: nothing may read the real config folders
    QString marker;              // written by the fake system information program

    // The registry is read from this .reg file under the sandbox's config home, so each test
    // writes the keys it needs there.
    QString regFile() const { return sandbox.configHome() + u"/tavolin/registry/HKEY_LOCAL_MACHINE.reg"_s; }
    // REGEDIT4 and a blank line come first, and the sections follow.
    void writeRegistry(const QByteArray &body) { sandbox.writeFile(regFile(), "REGEDIT4\n\n" + body); }

    // A program that records its arguments in `marker`.
    QString writeProgram(const QString &path)
    {
        // The script writes "started" and its arguments, so a program run with /report "a b"
        // leaves "started /report a b"; the marker path is single-quoted, so blanks in it stay one
        // word.
        sandbox.writeFile(path, "#!/bin/sh\necho \"started $*\" > '" + marker.toUtf8() + "'\n");
        // Only the owner needs to run it.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    QString markerText() const
    {
        QFile f(marker);
        // Empty when the marker does not exist, which the System Info tests read as nothing having
        // started.
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(tavtest::localeProblem().isEmpty(), qPrintable(tavtest::localeProblem()));
        // The title "Tavolin 2005" is also the title expected on the System Info message box.
        forms::setProgram({QStringLiteral("Tavolin 2005"), 1, 0, 12});
        // Modal shows return at once here so the tests can drive the box; realEventLoop alone
        // turns blocking on, and turns it off again afterwards.
        forms::Form::setModalShowBlocks(false);
        // Kept inside the sandbox, so the fake program writes nowhere else.
        marker = sandbox.path() + u"/started.txt"_s;
    }

    void cleanup()
    {
        QFile::remove(regFile());
        QFile::remove(marker);
        QCOMPARE(registry::openHandleCount(), 0);   // every look-up closes its key
    }

    void loadStep_data()
    {
        QTest::addColumn<Configuration>("configuration");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<int>("revision");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("titleLabel");
        QTest::addColumn<QString>("version");
        // The launcher takes its caption and title label from the program info; the editor keeps
        // its own name and takes only the version numbers from it.
        QTest::newRow("launcher") << Configuration::Launcher << "Tavolin 2005" << 1 << 0 << 12
                                  << "About Tavolin 2005" << "Tavolin 2005" << "Version 1.0.12";
        QTest::newRow("launcher follows the title") << Configuration::Launcher << "Other" << 2 << 3 << 4
                                                    << "About Other" << "Other" << "Version 2.3.4";
        QTest::newRow("editor") << Configuration::Editor << "Text Editor" << 1 << 0 << 0
                                << "Quillet" << "Quillet [ Free Edition ]" << "Version 1.0.0";
        QTest::newRow("editor keeps its name") << Configuration::Editor << "Tavolin 2005" << 1 << 0 << 12
                                               << "Quillet" << "Quillet [ Free Edition ]" << "Version 1.0.12";
    }

    void loadStep()
    {
        QFETCH(Configuration, configuration);
        QFETCH(QString, title);
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(int, revision);
        const forms::ProgramInfo saved = forms::program();
        forms::setProgram({title, major, minor, revision});
        QPointer<frmAbout> box = new frmAbout(configuration);
        // Before the box is shown, the title label still has its design-time caption.
        QCOMPARE(box->lblTitle->caption(), QStringLiteral("Application Title"));
        box->showModeless();
        QTEST(box->caption(), "caption");
        QTEST(box->lblTitle->caption(), "titleLabel");
        QTEST(box->lblVersion->caption(), "version");
        box->unload();
        // Restored so later tests see the program info set in initTestCase.
        forms::setProgram(saved);
    }

    void configurationsLook()
    {
        QPointer<frmAbout> launcher = new frmAbout(Configuration::Launcher);
        QCOMPARE(launcher->borderStyle(), forms::BorderStyle::FixedToolWindow);
        // At 15 twips a pixel, 5730 x 3555 twips is 382 x 237 pixels; the editor's 6840 x 3630
        // below is 456 x 242.
        QCOMPARE(launcher->size(), QSize(382, 237));   // 5730 x 3555 twips
        QCOMPARE(launcher->palette().color(QPalette::Window), QColor(Qt::black));
        QCOMPARE(launcher->lblDescription->palette().color(QPalette::WindowText), QColor(Qt::white));
        // Label1 exists only in the editor configuration.
        QVERIFY(!launcher->Label1);
        QVERIFY(!launcher->showInTaskbar());

        QPointer<frmAbout> editor = new frmAbout(Configuration::Editor);
        QCOMPARE(editor->borderStyle(), forms::BorderStyle::FixedDialog);
        QCOMPARE(editor->size(), QSize(456, 242));     // 6840 x 3630 twips
        QCOMPARE(editor->lblDescription->caption(), QStringLiteral("Free DownLoad"));
        QVERIFY(editor->Label1 && !editor->Label1->caption().isEmpty());
        QVERIFY(editor->lblTitle->font().bold());
        QCOMPARE(editor->cmdSysInfo->text(), QStringLiteral("&System Info..."));
        // Neither box was shown, so both are deleted directly.
        delete launcher;
        delete editor;
    }

    void closeKeys_data()
    {
        QTest::addColumn<Configuration>("configuration");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("onSysInfo");   // focus on System Info first
        QTest::addColumn<bool>("closes");
        // In both configurations Return and Enter press the default OK button and Escape closes
        // the box; only Return with System Info focused presses that button instead.
        for (auto c : {Configuration::Launcher, Configuration::Editor}) {
            const char *n = c == Configuration::Launcher ? "launcher" : "editor";
            QTest::addRow("%s Return", n) << c << int(Qt::Key_Return) << false << true;
            QTest::addRow("%s Enter", n) << c << int(Qt::Key_Enter) << false << true;
            QTest::addRow("%s Escape", n) << c << int(Qt::Key_Escape) << false << true;
            QTest::addRow("%s Escape on System Info", n) << c << int(Qt::Key_Escape) << true << true;
            QTest::addRow("%s Return on System Info", n) << c << int(Qt::Key_Return) << true << false;
        }
    }

    void closeKeys()
    {
        QFETCH(Configuration, configuration);
        QFETCH(int, key);
        QFETCH(bool, onSysInfo);
        QFETCH(bool, closes);
        // Collects the message boxes shown while it lives; texts() lists their text.
        tavtest::ScriptedMsgBoxes boxes;
        QPointer<frmAbout> box = new frmAbout(configuration);
        QSignalSpy unloaded(box.data(), &forms::Form::unloaded);
        box->showModeless();
        QVERIFY(QTest::qWaitForWindowExposed(box));
        box->activateWindow();
        (onSysInfo ? static_cast<QWidget *>(box->cmdSysInfo) : box->cmdOK)->setFocus();
        // The key goes to the widget that has focus, or to the box itself when no widget has it.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : box.data(), Qt::Key(key));
        QCOMPARE(unloaded.count(), closes ? 1 : 0);
        // Return on the focused System Info button runs System Info: nothing is set up, so
        // it says it is unavailable and the box stays.
        QCOMPARE(boxes.texts(), closes ? QStringList() : QStringList{Unavailable});
        // Only a box that is still open needs unloading; QTRY_VERIFY then waits for the QPointer
        // to become null once the box has been deleted.
        if (!closes)
            box->unload();
        QTRY_VERIFY(!box);
    }

    void startSysInfo_data()
    {
        QTest::addColumn<Configuration>("configuration");
        QTest::addColumn<QByteArray>("registryText");
        QTest::addColumn<QString>("started");   // the marker's text; empty: nothing started

        // The blank in the path checks that a quoted PATH value keeps the program as one word.
        const QString program = sandbox.path() + u"/bin/sys info"_s;   // a blank in its path
        const QString driveFolder = sandbox.makeDriveFolder(u"c"_s, u"Program Files/Sys Info"_s);
        const QString emptyFolder = sandbox.makeDriveFolder(u"c"_s, u"Empty"_s);
        // The folder exists but holds no MSINFO32.EXE, for the row that points MSINFO there.
        Q_UNUSED(emptyFolder);
        writeProgram(program);
        writeProgram(driveFolder + u"/MSINFO32.EXE"_s);
        // Points MSINFO at the drive folder that holds MSINFO32.EXE; several rows append it after
        // a PATH value to show which of the two is used.
        const QByteArray location = Location + "\"MSINFO\"=" + regText(u"c:\\Program Files\\Sys Info"_s) + "\n";
        // A lower-case file name, for the row checking that the name's case does not matter.
        writeProgram(sandbox.makeDriveFolder(u"c"_s, u"Lower"_s) + u"/msinfo32.exe"_s);
        // A folder named MSINFO32.EXE, so the name exists but is not a program.
        sandbox.makeDriveFolder(u"c"_s, u"Folder/MSINFO32.EXE"_s);

        for (auto c : {Configuration::Launcher, Configuration::Editor}) {
            const char *n = c == Configuration::Launcher ? "launcher" : "editor";
            // Empty registry text means the file is not written at all.
            QTest::addRow("%s: neither value", n) << c << QByteArray() << QString();
            QTest::addRow("%s: PATH started unchanged", n)
                << c << MsInfo + "\"PATH\"=" + regText(u"\""_s + program + u"\" /report \"a b\""_s) + "\n"
                << "started /report a b";
            QTest::addRow("%s: PATH naming a whole path with blanks", n)
                << c << MsInfo + "\"PATH\"=" + regText(program) + "\n" << "started";
            QTest::addRow("%s: PATH wins over MSINFO", n)
                << c << MsInfo + "\"PATH\"=" + regText(u"\""_s + program + u"\" first"_s) + "\n" + location
                << "started first";
            QTest::addRow("%s: PATH program missing", n)
                << c << MsInfo + "\"PATH\"=" + regText(sandbox.path() + u"/bin/none"_s) + "\n" + location << QString();
            QTest::addRow("%s: PATH expandable text", n)
                << c << MsInfo + "\"PATH\"=hex(2):2f,62,69,6e,2f,74,72,75,65,00\n" + location << QString();
            QTest::addRow("%s: PATH a number", n) << c << MsInfo + "\"PATH\"=dword:00000005\n" << QString();
            QTest::addRow("%s: PATH over 1024 bytes, then MSINFO", n)
                << c << MsInfo + "\"PATH\"=\"" + QByteArray(1100, 'p') + "\"\n" + location << "started";
            QTest::addRow("%s: MSINFO with MSINFO32.EXE", n) << c << location << "started";
            QTest::addRow("%s: MSINFO without MSINFO32.EXE", n)
                << c << Location + "\"MSINFO\"=" + regText(u"c:\\Empty"_s) + "\n" << QString();
            QTest::addRow("%s: MSINFO32.EXE in lower case", n)
                << c << Location + "\"MSINFO\"=" + regText(u"c:\\Lower"_s) + "\n" << "started";
            QTest::addRow("%s: MSINFO32.EXE a folder", n)
                << c << Location + "\"MSINFO\"=" + regText(u"c:\\Folder"_s) + "\n" << QString();
            QTest::addRow("%s: MSINFO folder missing", n)
                << c << Location + "\"MSINFO\"=" + regText(u"c:\\Nowhere"_s) + "\n" << QString();
            // The MSINFO key is present with no PATH value, so MSINFO is used.
            QTest::addRow("%s: empty PATH key, MSINFO used", n) << c << MsInfo + location << "started";
        }
    }

    void startSysInfo()
    {
        QFETCH(Configuration, configuration);
        QFETCH(QByteArray, registryText);
        QFETCH(QString, started);
        if (!registryText.isEmpty())
            writeRegistry(registryText);
        tavtest::ScriptedMsgBoxes boxes;
        QPointer<frmAbout> box = new frmAbout(configuration);
        box->showModeless();
        box->cmdSysInfo->click();
        if (started.isEmpty()) {
            QCOMPARE(boxes.texts(), QStringList{Unavailable});
            // The failure box has an OK button only and the program's title as its caption.
            QCOMPARE(boxes.shown.first().buttons, forms::MsgBoxStyle::OkOnly);
            QCOMPARE(boxes.shown.first().title, QStringLiteral("Tavolin 2005"));
            QTest::qWait(300);   // anything wrongly started has had time to write
            QVERIFY(!QFile::exists(marker));
        } else {
            QVERIFY(boxes.shown.isEmpty());
            // The fake program runs apart from the test, so the marker is polled for up to 5 s.
            QTRY_COMPARE_WITH_TIMEOUT(markerText(), started, 5000);
        }
        QVERIFY(box && box->isVisible());   // System Info never closes the box
        box->unload();
    }

    // Each row: the value in the .reg text, what KeyVal holds before, the launcher's and
    // the editor's result ("!" for a failed cut).
    void getKeyValue_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("before");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("launcher");
        QTest::addColumn<QString>("editor");
        QTest::newRow("text") << QByteArray("\"abc def\"") << "old" << true << "abc def" << "abc def";
        QTest::newRow("empty text") << QByteArray("\"\"") << "old" << true << "" << "";
        // 1023 characters and the closing zero fill a 1024-byte buffer exactly; the 1024
        // characters of the "over 1024 bytes" row do not fit, and the value counts as not found.
        QTest::newRow("text filling the buffer")
            << "\"" + QByteArray(1023, 'a') + "\"" << "" << true << QString(1023, u'a') << QString(1023, u'a');
        // Numbers are appended to what KeyVal held after "&h", as the "appends" row shows, and the
        // launcher and the editor format the same number differently.
        QTest::newRow("number 5") << QByteArray("dword:00000005") << "" << true << "&h005" << "&h5";
        QTest::newRow("number 0x0102") << QByteArray("dword:00000102") << "" << true << "&h012" << "&h12";
        QTest::newRow("number appends to KeyVal") << QByteArray("dword:00000005") << "x" << true << "&hx005" << "&hx5";
        QTest::newRow("number with no zero byte")
            << QByteArray("dword:0a0b0c0d") << "" << true << "&hABCD" << "&hABCD";
        QTest::newRow("expandable text leaves KeyVal") << QByteArray("hex(2):61,00") << "keep" << true << "keep" << "keep";
        QTest::newRow("binary leaves KeyVal") << QByteArray("hex:01,02") << "keep" << true << "keep" << "keep";
        QTest::newRow("empty binary: the launcher's cut fails") << QByteArray("hex:") << "keep" << true << "!" << "keep";
        QTest::newRow("1024 bytes without NUL: the editor's cut fails")
            << "hex:" + QByteArray("01,").repeated(1023) + "01" << "keep" << true << "keep" << "!";
        // A value that is not found leaves KeyVal empty, whatever it held before.
        QTest::newRow("over 1024 bytes") << "\"" + QByteArray(1024, 'a') + "\"" << "old" << false << "" << "";
        QTest::newRow("missing") << QByteArray() << "old" << false << "" << "";
    }

    void getKeyValue()
    {
        QFETCH(QByteArray, value);
        QFETCH(QString, before);
        QFETCH(bool, found);
        QFETCH(QString, launcher);
        QFETCH(QString, editor);
        // With no value given, the MSINFO key is written without a PATH value.
        writeRegistry(MsInfo + (value.isEmpty() ? QByteArray() : "\"PATH\"=" + value + "\n"));
        for (auto c : {Configuration::Launcher, Configuration::Editor}) {
            const QString expected = c == Configuration::Launcher ? launcher : editor;
            frmAbout box(c);
            QString keyVal = before;
            // "!" in a row means GetKeyValue must throw CutError for that configuration.
            if (expected == QLatin1String("!")) {
                QVERIFY_THROWS_EXCEPTION(frmAbout::CutError,
                                         box.GetKeyValue(registry::HKEY_LOCAL_MACHINE, MsInfoKey, u"PATH"_s, keyVal));
            } else {
                QCOMPARE(box.GetKeyValue(registry::HKEY_LOCAL_MACHINE, MsInfoKey, u"PATH"_s, keyVal), found);
                QCOMPARE(keyVal, expected);
            }
            // The key is closed whether GetKeyValue returned or threw.
            QCOMPARE(registry::openHandleCount(), 0);
        }
        // A missing key fails the same way as a missing value.
        frmAbout box(Configuration::Launcher);
        QString keyVal = u"old"_s;
        QVERIFY(!box.GetKeyValue(registry::HKEY_LOCAL_MACHINE, u"SOFTWARE\\Nowhere"_s, u"PATH"_s, keyVal));
        // A missing key empties KeyVal, just as a missing value does.
        QCOMPARE(keyVal, QString());
    }

    // On the real event loop: the box shown modally, System Info answered by a real
    // message box, then Escape. Nothing is scripted.
    void realEventLoop()
    {
        // showModal below runs its own event loop until the box closes; the timers drive the box
        // from inside that loop.
        forms::Form::setModalShowBlocks(true);
        QStringList seen;
        bool asked = false;
        QTimer poll;
        poll.setInterval(50);
        // Each tick acts on the current modal window: a message box has its text recorded and is
        // answered with OK; the About box gets one queued System Info click, and once a message
        // has been seen it gets Escape.
        connect(&poll, &QTimer::timeout, this, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (auto *message = qobject_cast<QMessageBox *>(modal)) {
                seen << message->text();
                message->button(QMessageBox::Ok)->click();
            } else if (auto *box = qobject_cast<frmAbout *>(modal)) {
                if (!asked) {
                    // Queued, so the message's own loop does not run inside this timer.
                    asked = true;
                    QMetaObject::invokeMethod(box->cmdSysInfo, &QPushButton::click, Qt::QueuedConnection);
                } else if (!seen.isEmpty()) {
                    box->activateWindow();
                    QTest::keyClick(box->cmdOK, Qt::Key_Escape);
                }
            }
        });
        poll.start();
        // After 10 s the guard closes every top-level window, so a modal loop that never ends
        // cannot hang the run.
        QTimer guard;
        guard.setSingleShot(true);
        connect(&guard, &QTimer::timeout, this, [] {
            for (QWidget *w : QApplication::topLevelWidgets())
                w->close();
        });
        guard.start(10000);
        QPointer<frmAbout> box = new frmAbout(Configuration::Launcher);
        box->showModal();
        forms::Form::setModalShowBlocks(false);
        QVERIFY(guard.isActive());   // it ended by itself, not by the guard
        QCOMPARE(seen, QStringList{Unavailable});
        // The box deletes itself after it closes, which the QPointer shows once it becomes null.
        QTRY_VERIFY(!box);
    }
};

// QTEST_MAIN creates the application object and runs every test slot in TestAbout.
QTEST_MAIN(TestAbout)
#include "tst_about.moc"
