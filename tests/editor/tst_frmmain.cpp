// The editor window: file commands, toolbar, change tracking, clipboard, placement and
// the closing sequence, with scripted message boxes and file dialogs.
#include "editor/frmmain.h"
#include "editor/program.h"
#include "forms/timer.h"
#include "settings/settings.h"
#include "support/sandbox.h"
#include "support/scripted.h"
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QScreen>
#include <QtTest>

using namespace Qt::StringLiterals;

using editor::frmMain;
using forms::MsgBoxResult::No;
using forms::MsgBoxResult::Ok;
using forms::MsgBoxResult::Yes;

namespace {
const QString Filter = QStringLiteral("All Files (*.*)|*.*|Text Files (*.qlt)|*.qlt");
const QString SaveQuestion = QStringLiteral("Are you want Save the Changes?");
const QString ReplaceQuestion = QStringLiteral("Are you want to Replace the existing File?");

QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QString setting(const char *key)
{
    return settings::getSetting(QStringLiteral("Text Editor"), QStringLiteral("Settings"), QLatin1String(key));
}
} // namespace

// Each test builds its windows through open(), which records them in windows so cleanup can delete
// any still alive; the QPointer entries turn null when a window deletes itself on closing, and
// deleting a null pointer does nothing.
class TestFrmMain : public QObject {
    Q_OBJECT
    tavtest::Sandbox sandbox;
    // windowAsDesigned advances this clock by a minute and then expects the status bar's time
    // panel to show the current time.
    forms::TestClock clock;
    // Held as QPointer so a window that closed and deleted itself reads as null here rather than
    // as a dangling pointer.
    QList<QPointer<frmMain>> windows;
    // The step size is set through static functions, so it carries over between tests; it is
    // captured once here so cleanup can undo the tests that lower it to 1000.
    const qsizetype defaultStep = frmMain::stepSize();

    // Shows the window modelessly and returns at once, so the test goes on driving the window
    // while it is on screen.
    frmMain *open()
    {
        auto *w = new frmMain;
        windows << w;
        w->showModeless();
        return w;
    }
    // Closes the window as its close box would; true when it really closed.
    bool close(frmMain *w)
    {
        // QWidget::close returns whether the close event was accepted, which is false when the
        // closing sequence keeps the window open.
        const bool closed = w->close();
        // Delivers pending deleteLater calls now, so a window that closed and deleted itself is
        // already gone when the test checks its QPointer.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return closed;
    }
    // Absolute path inside the sandbox folder, so file names do not depend on the current
    // directory.
    QString file(const QString &name) const { return sandbox.path() + QLatin1Char('/') + name; }
    // Matches the key stored in each toolbar action's data exactly; a null result lets toolbarKeys
    // fall back to a local action that carries the same key.
    QAction *button(frmMain *w, const QString &key)
    {
        // The first action whose data equals the key wins.
        for (QAction *a : w->tbToolBar->actions())
            if (a->data().toString() == key)
                return a;
        return nullptr;
    }

private slots:
    // Runs once before the first test, so every window in every test is built after the program is
    // set.
    void initTestCase()
    {
        forms::setProgram(editor::programInfo());
    }
    // Deleting the settings file gives each test the first-run defaults that placementPersists
    // checks, and the sandbox as current directory keeps relative names out of the build folder.
    void init()
    {
        QFile::remove(settings::settingsFile(QStringLiteral("Text Editor")));
        QDir::setCurrent(sandbox.path());
    }
    // Runs after every test, passed or failed, so a window left open or a lowered step size cannot
    // affect the next test.
    void cleanup()
    {
        for (const QPointer<frmMain> &w : windows)
            delete w.data();
        windows.clear();
        frmMain::setStepSize(defaultStep);
    }

    void windowAsDesigned();
    void layoutRuleOnEveryResize();
    void placementPersists_data();
    void placementPersists();
    void unusablePlacementFallsBack_data();
    void unusablePlacementFallsBack();
    void openGrowsCaptionAndKeepsDialogName();
    void openOddFiles_data();
    void openOddFiles();
    void saveAndSaveAs();
    void newForgetsPathButKeepsCaption();
    void toolbarKeys_data();
    void toolbarKeys();
    void errorsOnTheMenuAndTheToolbar();
    void fileLongerThanMemory();
    void closingSequence_data();
    void closingSequence();
    void failedClosingWriteKeepsWindowOpen();
    void unrepresentableCharactersAsk_data();
    void unrepresentableCharactersAsk();
    void keyPressesMarkChanged_data();
    void keyPressesMarkChanged();
    void ctrlAIsSaveAs();
    void clipboardPlainText();
    void largeDocumentsGoInSteps();
    void typingDuringASaveIsKept();
    void cancelledCloseAfterPendingSaveLeavesWindowUsable_data();
    void cancelledCloseAfterPendingSaveLeavesWindowUsable();
};

// Checks the freshly opened window against its designed state: caption, flags, fonts, menu
// captions and shortcuts, toolbar pictures and status bar panels.
void TestFrmMain::windowAsDesigned()
{
    frmMain *w = open();
    QCOMPARE(w->caption(), QStringLiteral("Text Editor"));
    QVERIFY(w->Saved);
    QVERIFY(w->DocumentPath.isEmpty());
    QVERIFY(!w->windowIcon().isNull());
    QVERIFY(w->Text1->isHidden());
    QCOMPARE(w->Text1->toPlainText(), QStringLiteral("Text1"));
    QCOMPARE(w->ctrlTextEdit->font().family(), QStringLiteral("Times New Roman"));
    // Compared as a floating-point size, so 11.25 points must come through unrounded.
    QCOMPARE(w->ctrlTextEdit->font().pointSizeF(), 11.25);
    // QFontInfo reports the family actually resolved, which may differ from the one requested; any
    // family whose name contains "Serif" is accepted.
    QVERIFY(QFontInfo(w->ctrlTextEdit->font()).family().contains(QStringLiteral("Serif")));
    QCOMPARE(w->ctrlTextEdit->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(w->ctrlTextEdit->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);

    // Each entry is action, caption, shortcut text; Save As is bound to Ctrl+A, and About has no
    // shortcut and a trailing blank in its caption.
    const QList<std::tuple<QAction *, QString, QString>> items = {
        {w->mnuFileNew, u"&New"_s, u"Ctrl+N"_s},     {w->mnuFileOpen, u"&Open..."_s, u"Ctrl+O"_s},
        {w->mnuFileSave, u"&Save"_s, u"Ctrl+S"_s},   {w->saveas, u"Save As"_s, u"Ctrl+A"_s},
        {w->mnuFileExit, u"E&xit"_s, u"Ctrl+Q"_s},   {w->cut, u"Cu&t"_s, u"Ctrl+X"_s},
        {w->copy, u"&Copy"_s, u"Ctrl+C"_s},          {w->paste, u"&Paste"_s, u"Ctrl+V"_s},
        {w->mnuHelpAbout, u"&About "_s, u""_s}};
    for (const auto &[action, caption, key] : items) {
        QCOMPARE(action->text(), caption);
        QCOMPARE(action->shortcut().toString(), key);
    }
    // Counts every action the File menu holds, so adding an item there changes this number.
    QCOMPARE(w->mnuFile->actions().size(), 5);
    QCOMPARE(w->edit->title(), QStringLiteral("&Edit"));

    QStringList keys;
    // Each toolbar button carries its key in data(); the tooltip must equal that key, and the
    // image list is looked up by it.
    for (QAction *a : w->tbToolBar->actions()) {
        keys << a->data().toString();
        QCOMPARE(a->toolTip(), a->data().toString());
        const QImage picture = w->imlToolbarIcons->picture(a->data().toString()).toImage();
        // The picture is 16 by 16 logical pixels, so at a device pixel ratio of 2 the image is 32
        // by 32.
        QCOMPARE(picture.size(), QSize(16, 16) * picture.devicePixelRatio());
        QCOMPARE(qAlpha(picture.pixel(0, 0)), 0);   // the light grey corner is masked out
    }
    QCOMPARE(keys, (QStringList{u"New"_s, u"Open"_s, u"Save"_s}));
    // These two heights are the offsets layoutRuleOnEveryResize relies on.
    QCOMPARE(w->tbToolBar->height(), 28);
    QCOMPARE(w->sbStatusBar->height(), 18);

    QCOMPARE(w->sbStatusBar->panelText(1), QStringLiteral("Status"));
    // Panel 2 shows today's date in the short format of the current locale.
    QCOMPARE(w->sbStatusBar->panelText(2), QLocale().toString(QDate::currentDate(), QLocale::ShortFormat));
    QVERIFY(!w->sbStatusBar->panelText(3).isEmpty());
    // 60 * 1000 ms is one minute, enough to change the short time text whatever the seconds were.
    clock.advance(60 * 1000);   // the panels follow the clock
    const QString shown = w->sbStatusBar->panelText(3);
    const QTime now = QTime::currentTime();
    // Accepts the time of one second earlier too, for the case where the real clock passes a
    // minute boundary between the panel's update and the reading here.
    QVERIFY2(shown == QLocale().toString(now, QLocale::ShortFormat)
                 || shown == QLocale().toString(now.addSecs(-1), QLocale::ShortFormat),
             qPrintable(shown));
}

// After every resize the toolbar takes the top 28 pixels, the status bar the bottom 18, and the
// editor runs from y = 28 to the bottom of the inner area; for an inner area of 400 by 280 that is
// QRect(0, 28, 400, 252) and QRect(0, 262, 400, 18).
void TestFrmMain::layoutRuleOnEveryResize()
{
    frmMain *w = open();
    // The 200 by 60 size is the small case, where qMax keeps the expected editor height from going
    // negative.
    for (const QSize size : {QSize(400, 300), QSize(900, 700), QSize(200, 60)}) {
        w->resize(size);
        const QRect inner = w->innerArea();
        QCOMPARE(inner.width(), size.width());
        // The editor's height is the inner height less the toolbar alone, so it reaches the bottom
        // edge rather than stopping above the status bar.
        QCOMPARE(w->ctrlTextEdit->geometry(),
                 QRect(0, 28, inner.width(), qMax(0, inner.height() - 28)));
        QCOMPARE(w->tbToolBar->geometry(), QRect(0, 0, inner.width(), 28));
        QCOMPARE(w->sbStatusBar->geometry(), QRect(0, inner.height() - 18, inner.width(), 18));
    }
}

// The window state goes through as int because the data column is declared as int.
void TestFrmMain::placementPersists_data()
{
    QTest::addColumn<int>("state");
    QTest::newRow("normal") << int(forms::WindowState::Normal);
    QTest::newRow("minimized") << int(forms::WindowState::Minimized);
    QTest::newRow("maximized") << int(forms::WindowState::Maximized);
}

void TestFrmMain::placementPersists()
{
    QFETCH(int, state);
    // First run: the defaults.
    frmMain *w = open();
    // The defaults are 1000 twips for position and 6500 for size; the tolerance of under 15 twips
    // allows one pixel of rounding, since a pixel is taken as 15 twips.
    QVERIFY(qAbs(w->leftTwips() - 1000) < 15 && qAbs(w->topTwips() - 1000) < 15);
    QVERIFY(qAbs(w->widthTwips() - 6500) < 15 && qAbs(w->heightTwips() - 6500) < 15);
    // 1500, 1200, 7500 and 5250 twips divided by 15 give 100, 80, 500 and 350 pixels, the frame
    // that the next open must show.
    w->setOuterGeometryTwips(1500, 1200, 7500, 5250);
    QVERIFY(close(w));
    // The settings hold whole twips as text.
    QCOMPARE(setting("MainLeft"), QStringLiteral("1500"));
    QCOMPARE(setting("MainHeight"), QStringLiteral("5250"));

    w = open();
    QCOMPARE(w->frameGeometry(), QRect(100, 80, 500, 350));
    w->setWindowStateValue(forms::WindowState(state));
    // QTRY because a change of window state may only take effect after events are processed.
    QTRY_COMPARE(int(w->windowStateValue()), state);
    // The bounds the window has in that state (the offscreen platform leaves a maximized
    // window's size to a window manager, so here they are the normal ones).
    const QRect bounds = w->frameGeometry();
    QVERIFY(close(w));

    // Read after the second close, so these are what that close stored.
    const QStringList stored = {setting("MainLeft"), setting("MainTop"), setting("MainWidth"), setting("MainHeight")};
    // A minimized window stores nothing, so the values written by the first close remain.
    if (state == int(forms::WindowState::Minimized)) {
        QCOMPARE(stored, (QStringList{u"1500"_s, u"1200"_s, u"7500"_s, u"5250"_s}));   // left as it was
        return;
    }
    // Pixels times 15 give twips, so a left edge of 100 pixels is stored as "1500".
    QCOMPARE(stored, (QStringList{QString::number(bounds.left() * 15), QString::number(bounds.top() * 15),
                                  QString::number(bounds.width() * 15), QString::number(bounds.height() * 15)}));
    // The next start shows a normal window with those bounds.
    w = open();
    // A stored placement always restores as a normal window, whatever state it was saved in.
    QCOMPARE(w->windowStateValue(), forms::WindowState::Normal);
    QCOMPARE(w->frameGeometry(), bounds);
}

// Each field that does not give a usable value falls back to its own default on its own: "left",
// "" and "x" become 1000, 1000 and 6500 twips, which divided by 15 round to 67, 67 and 433 pixels,
// while the 7500 width still gives 500.
void TestFrmMain::unusablePlacementFallsBack_data()
{
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QRect>("expected");
    QTest::newRow("not numbers") << QStringList{u"left"_s, u""_s, u"7500"_s, u"x"_s} << QRect(67, 67, 500, 433);
    // Fractions and exponents are read as numbers: 1500.4 twips gives 100 pixels and 1.2E3, which
    // is 1200, gives 80.
    QTest::newRow("fractions and exponents") << QStringList{u"1500.4"_s, u"1.2E3"_s, u"7500"_s, u"5250"_s}
                                             << QRect(100, 80, 500, 350);
    // A position on no screen falls back to the default 67, 67 for both coordinates, while the
    // valid size of 500 by 350 is kept.
    QTest::newRow("off every screen") << QStringList{u"9000000"_s, u"-9000000"_s, u"7500"_s, u"5250"_s}
                                      << QRect(67, 67, 500, 350);
    // A width of 0 and a height of -30 both fall back to 6500 twips, 433 pixels, while the
    // position 1500, 1500 gives 100, 100.
    QTest::newRow("no size") << QStringList{u"1500"_s, u"1500"_s, u"0"_s, u"-30"_s} << QRect(100, 100, 433, 433);
}

void TestFrmMain::unusablePlacementFallsBack()
{
    QFETCH(QStringList, stored);
    QFETCH(QRect, expected);
    const char *keys[] = {"MainLeft", "MainTop", "MainWidth", "MainHeight"};
    // The four keys are written before open(), so the window reads them while it is built.
    for (int i = 0; i < 4; ++i)
        settings::saveSetting(QStringLiteral("Text Editor"), QStringLiteral("Settings"), QLatin1String(keys[i]), stored[i]);
    frmMain *w = open();
    QCOMPARE(w->frameGeometry(), expected);
}

// A file holds comma-separated fields, optionally quoted, and each field becomes one line of text,
// so "a , b,c" loads as three lines with the blanks around the commas dropped.
void TestFrmMain::openGrowsCaptionAndKeepsDialogName()
{
    const QString first = sandbox.writeFile(QStringLiteral("first.qlt"), "\"one\"\r\n");
    const QString second = sandbox.writeFile(QStringLiteral("second.txt"), "a , b,c\r\n");
    frmMain *w = open();
    // The scripted dialogs answer in the order queued: each choose or cancel serves the next
    // dialog shown.
    tavtest::ScriptedFileDialogs dialogs;
    dialogs.choose(first);
    dialogs.choose(second);
    w->Open();
    QCOMPARE(w->ctrlTextEdit->toPlainText(), QStringLiteral("one\n"));
    QVERIFY(!w->Saved);   // loading is a change
    w->Open();
    QCOMPARE(w->ctrlTextEdit->toPlainText(), QStringLiteral("a\nb\nc\n"));
    QCOMPARE(w->DocumentPath, second);
    // Each successful open appends "[ path ]" to the caption, so after two opens both paths are
    // listed, the first one first.
    QCOMPARE(w->caption(), QStringLiteral("Text Editor[ %1 ][ %2 ]").arg(first, second));

    // Every Open dialog is requested the same way; the name field is the only thing that changes
    // between them.
    QCOMPARE(dialogs.shown.size(), 2);
    for (const forms::FileDialogRequest &r : dialogs.shown) {
        QCOMPARE(r.mode, forms::FileDialogRequest::Open);
        QCOMPARE(r.title, QStringLiteral("Open"));
        QCOMPARE(r.filter, Filter);
        QCOMPARE(r.filterIndex, 1);
        QVERIFY(!r.fileMustExist);
        QVERIFY(!r.confirmOverwrite);
    }
    QCOMPARE(dialogs.shown[0].fileName, QString());
    // The dialog is prefilled with the name chosen in the previous dialog, and is empty the first
    // time.
    QCOMPARE(dialogs.shown[1].fileName, first);   // the last name chosen

    // Cancelled: nothing changes, and the name field still holds the last choice.
    dialogs.cancel();
    w->Open();
    // The cancelled dialog still shows the last name chosen, and the open document is left as it
    // was.
    QCOMPARE(dialogs.shown[2].fileName, second);
    QCOMPARE(w->DocumentPath, second);
    QCOMPARE(w->ctrlTextEdit->toPlainText(), QStringLiteral("a\nb\nc\n"));
}

// Pairs of file bytes and the text that loading them must give, none of which may raise a message
// box.
void TestFrmMain::openOddFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("empty file") << QByteArray() << QString();
    // Text after the closing quote is kept as it stands: "say " is quoted, and hi" now" follows
    // unchanged.
    QTest::newRow("quote in the text") << QByteArray("\"say \"hi\" now\"\r\n") << QStringLiteral("say hi\" now\"\n");
    // Inside quotes, a CRLF becomes a newline in the text and a comma stays part of the field.
    QTest::newRow("multi-line field") << QByteArray("\"a\r\nb, c\"\r\n") << QStringLiteral("a\nb, c\n");
    // The length 8 is given because the literal contains a NUL, at which the constructor without a
    // length would stop; the NUL is kept, a lone CR ends a line like LF, and an unclosed quote at
    // the end still yields q.
    QTest::newRow("NUL, lone CR and LF") << QByteArray("x\0y\ra\n\"q", 8) << QStringLiteral("x%1y\na\nq\n").arg(QChar(0));
    // Bytes 0x80, 0xE9 and 0x9D load as U+20AC, U+00E9 and U+009D, each followed by the newline
    // that ends the last line.
    QTest::newRow("code page") << QByteArray("\x80\xE9\x9D") << QStringLiteral("\u20AC\u00E9\u009D\n");
}

void TestFrmMain::openOddFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    const QString path = sandbox.writeFile(QStringLiteral("odd.qlt"), bytes);
    frmMain *w = open();
    tavtest::ScriptedFileDialogs dialogs;
    tavtest::ScriptedMsgBoxes boxes;
    dialogs.choose(path);
    w->Open();
    // Declared before Open so any box the load raised would be recorded and fail this count.
    QCOMPARE(boxes.shown.size(), 0);
    QCOMPARE(w->ctrlTextEdit->toPlainText(), text);
    QCOMPARE(w->caption(), QStringLiteral("Text Editor[ %1 ]").arg(path));
}

// Covers Save with and without a path, cancelling, and Save As both cancelled and completed,
// checking file contents and the path and saved flags after each step.
void TestFrmMain::saveAndSaveAs()
{
    frmMain *w = open();
    tavtest::ScriptedFileDialogs dialogs;
    w->ctrlTextEdit->setPlainText(QStringLiteral("first"));

    // Save without a path asks; a cancel writes nothing and leaves the state alone.
    dialogs.cancel();
    w->Save();
    QCOMPARE(dialogs.shown.size(), 1);
    QCOMPARE(dialogs.shown[0].mode, forms::FileDialogRequest::Save);
    QCOMPARE(dialogs.shown[0].title, QStringLiteral("Save"));
    QCOMPARE(dialogs.shown[0].filter, Filter);
    QVERIFY(!dialogs.shown[0].confirmOverwrite);
    QVERIFY(w->DocumentPath.isEmpty());
    QVERIFY(!w->Saved);

    const QString path = file(QStringLiteral("doc.qlt"));
    dialogs.choose(path);
    w->Save();
    // The whole text is written as one quoted field followed by CRLF.
    QCOMPARE(contents(path), QByteArray("\"first\"\r\n"));
    QCOMPARE(w->DocumentPath, path);
    QVERIFY(w->Saved);

    // With a path, Save replaces the file at once.
    w->ctrlTextEdit->setPlainText(QStringLiteral("second"));
    w->Save();
    QCOMPARE(dialogs.shown.size(), 2);
    QCOMPARE(contents(path), QByteArray("\"second\"\r\n"));
    // Hidden files are listed too, so a backup or temporary copy left beside doc.qlt would show up
    // here.
    QCOMPARE(QDir(sandbox.path()).entryList({QStringLiteral("doc*")}, QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("doc.qlt")});

    // Save As forgets the path first; cancelled, the next Save asks.
    w->ctrlTextEdit->setPlainText(QStringLiteral("third"));
    dialogs.cancel();
    w->SaveFileAs();
    QCOMPARE(dialogs.shown.size(), 3);
    QCOMPARE(dialogs.shown[2].title, QStringLiteral("Save"));
    // The Save As dialog is prefilled with the old path even though the document has already
    // forgotten it.
    QCOMPARE(dialogs.shown[2].fileName, path);
    QVERIFY(w->DocumentPath.isEmpty());
    QVERIFY(!w->Saved);
    const QString other = file(QStringLiteral("other.qlt"));
    dialogs.choose(other);
    w->Save();
    QCOMPARE(dialogs.shown.size(), 4);
    QCOMPARE(contents(other), QByteArray("\"third\"\r\n"));
    // Saving to the new name leaves the old file with its earlier contents.
    QCOMPARE(contents(path), QByteArray("\"second\"\r\n"));

    // Save As to a new name.
    const QString third = file(QStringLiteral("third"));   // no extension is added
    dialogs.choose(third);
    w->SaveFileAs();
    QCOMPARE(w->DocumentPath, third);
    QCOMPARE(contents(third), QByteArray("\"third\"\r\n"));
    QVERIFY(w->Saved);
}

void TestFrmMain::newForgetsPathButKeepsCaption()
{
    const QString path = sandbox.writeFile(QStringLiteral("n.qlt"), "\"text\"\r\n");
    frmMain *w = open();
    tavtest::ScriptedFileDialogs dialogs;
    // New on an empty, unchanged text leaves the document marked saved.
    w->New();   // on an empty text nothing changes
    QVERIFY(w->Saved);
    dialogs.choose(path);
    w->Open();
    // The caption after Open, which New must leave as it is.
    const QString caption = w->caption();
    dialogs.choose(path);
    w->Save();
    QVERIFY(w->Saved);
    // New on a text that is not empty clears it and counts that clearing as a change, so Saved
    // becomes false.
    w->New();
    QVERIFY(!w->Saved);
    QVERIFY(w->ctrlTextEdit->toPlainText().isEmpty());
    QVERIFY(w->DocumentPath.isEmpty());
    QCOMPARE(w->caption(), caption);
    dialogs.cancel();
    w->Save();
    // With the path forgotten, the next Save has to ask for a name.
    QCOMPARE(dialogs.shown.last().title, QStringLiteral("Save"));
}

// Keys are matched exactly: case and trailing blanks count, so only the three exact keys do
// anything and only New clears the text.
void TestFrmMain::toolbarKeys_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("dialogTitle");
    QTest::addColumn<bool>("cleared");
    QTest::newRow("New") << "New" << QString() << true;
    QTest::newRow("Open") << "Open" << "Open" << false;
    QTest::newRow("Save") << "Save" << "Save" << false;
    QTest::newRow("new") << "new" << QString() << false;
    QTest::newRow("OPEN") << "OPEN" << QString() << false;
    QTest::newRow("Save with a blank") << "Save " << QString() << false;
    QTest::newRow("no key") << QString() << QString() << false;
}

void TestFrmMain::toolbarKeys()
{
    QFETCH(QString, key);
    QFETCH(QString, dialogTitle);
    QFETCH(bool, cleared);
    frmMain *w = open();
    tavtest::ScriptedFileDialogs dialogs;
    w->ctrlTextEdit->setPlainText(QStringLiteral("kept"));
    // Used when no toolbar button carries the key, so unknown keys still reach the click handler.
    QAction other(key);
    other.setData(key);
    QAction *b = button(w, key);
    w->tbToolBar_ButtonClick(b ? b : &other);
    QCOMPARE(dialogs.shown.size(), dialogTitle.isEmpty() ? 0 : 1);
    if (!dialogTitle.isEmpty())
        QCOMPARE(dialogs.shown[0].title, dialogTitle);
    // Only New empties the text; Open and Save leave it untouched whether or not their dialogs
    // appear.
    QCOMPARE(w->ctrlTextEdit->toPlainText().isEmpty(), cleared);
    if (b) {   // a real button runs the same through its click
        b->trigger();
        // Triggering the real button gives a second dialog for Open and Save; New shows none
        // either time.
        QCOMPARE(dialogs.shown.size(), dialogTitle.isEmpty() ? 0 : 2);
    }
}

void TestFrmMain::errorsOnTheMenuAndTheToolbar()
{
    const QString missing = file(QStringLiteral("missing.qlt"));
    const QString unwritable = file(QStringLiteral("missing-folder/doc.qlt"));
    frmMain *w = open();
    tavtest::ScriptedFileDialogs dialogs;
    tavtest::ScriptedMsgBoxes boxes;
    w->ctrlTextEdit->setPlainText(QStringLiteral("mine"));

    // The toolbar stops silently at the failing step. A file it could not open does not
    // become the document's file, or the next Save would write "mine" over it.
    const QString other = file(QStringLiteral("other.qlt"));
    // Set directly, so the check below shows that a failed open does not replace this path.
    w->DocumentPath = other;
    dialogs.choose(missing);
    button(w, QStringLiteral("Open"))->trigger();
    QCOMPARE(boxes.shown.size(), 0);
    QCOMPARE(w->DocumentPath, other);
    // The caption grows only on a successful open, so it stays at its starting value.
    QCOMPARE(w->caption(), QStringLiteral("Text Editor"));
    QCOMPARE(w->ctrlTextEdit->toPlainText(), QStringLiteral("mine"));

    w->DocumentPath.clear();
    dialogs.choose(unwritable);
    button(w, QStringLiteral("Save"))->trigger();
    QCOMPARE(boxes.shown.size(), 0);
    // After the toolbar's failed save the chosen name is kept as the path while Saved stays false.
    QCOMPARE(w->DocumentPath, unwritable);
    QVERIFY(!w->Saved);

    // The menu says what went wrong, and the document keeps the path it had.
    w->DocumentPath.clear();
    dialogs.choose(missing);
    w->Open();
    QCOMPARE(boxes.shown.size(), 1);
    QVERIFY(boxes.shown[0].text.contains(missing));
    // The message names the file, then gives the system's reason after a blank line.
    QCOMPARE(boxes.shown[0].text, QStringLiteral("The file \"%1\" could not be opened.\n\n"
                                                 "No such file or directory").arg(missing));
    // Critical style alone, with no other button bits set.
    QCOMPARE(boxes.shown[0].buttons, int(forms::MsgBoxStyle::Critical));
    QVERIFY(w->DocumentPath.isEmpty());
    QCOMPARE(w->ctrlTextEdit->toPlainText(), QStringLiteral("mine"));

    dialogs.choose(unwritable);
    w->Save();
    QCOMPARE(boxes.shown.size(), 2);
    QVERIFY(boxes.shown[1].text.contains(QStringLiteral("could not be saved")));
    QCOMPARE(boxes.shown[1].text, QStringLiteral("The document could not be saved to \"%1\".\n\n"
                                                 "No such file or directory\n\n"
                                                 "The document has not been saved.").arg(unwritable));
    // After the menu's failed save the path stays empty and the document stays unsaved.
    QVERIFY(w->DocumentPath.isEmpty());
    QVERIFY(!w->Saved);

    // A good save first, so the failed Save As below has a working file to fall back to.
    const QString good = file(QStringLiteral("good.qlt"));
    dialogs.choose(good);
    w->Save();
    dialogs.choose(unwritable);
    w->SaveFileAs();
    // The third box is the Save As failure; the two before it came from the failed menu Open and
    // Save.
    QCOMPARE(boxes.shown.size(), 3);
    QCOMPARE(w->DocumentPath, good);   // Save goes on to the file that works
    QVERIFY(w->Saved);   // the text on disk in good.qlt is still this text
}

// A file that cannot fit in memory (a sparse one of 15 TB) is refused with a message from
// the menu, silently from the toolbar, and never becomes the document's file.
void TestFrmMain::fileLongerThanMemory()
{
    // 15 shifted left by 40 is 15 TB; in megabytes of 2 to the 20th bytes that is 15 times
    // 1048576, the 15728640 MB the message must state.
    const QString huge = file(QStringLiteral("huge.qlt"));
    {
        QFile f(huge);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Resizing an empty file makes it sparse, so the test needs no real disk space, only a
        // file system that allows the size.
        if (!f.resize(qint64(15) << 40))
            QSKIP("this file system holds no file of 15 TB, not even an empty one");
    }
    frmMain *w = open();
    tavtest::ScriptedFileDialogs dialogs;
    tavtest::ScriptedMsgBoxes boxes;
    w->ctrlTextEdit->setPlainText(QStringLiteral("one typed line"));
    const QString kept = file(QStringLiteral("kept.qlt"));
    w->DocumentPath = kept;

    dialogs.choose(huge);
    button(w, QStringLiteral("Open"))->trigger();
    // Opening can run in steps, so the test waits until the window is no longer busy before
    // checking the outcome.
    QTRY_VERIFY(!w->isBusy());
    QCOMPARE(boxes.shown.size(), 0);
    QCOMPARE(w->DocumentPath, kept);

    dialogs.choose(huge);
    w->Open();
    QTRY_VERIFY(!w->isBusy());
    QCOMPARE(boxes.shown.size(), 1);
    // Only the start of the message is compared, so the text that follows the stated memory limit
    // may vary from machine to machine.
    QVERIFY2(boxes.shown[0].text.startsWith(QStringLiteral("The file \"%1\" could not be opened.\n\nThe file is 15728640 MB long, more than the memory of this computer").arg(huge)),
             qPrintable(boxes.shown[0].text));
    QCOMPARE(w->DocumentPath, kept);
    QCOMPARE(w->ctrlTextEdit->toPlainText(), QStringLiteral("one typed line"));
    // The file is still 15 TB long, so the refused open wrote nothing to it.
    QCOMPARE(QFileInfo(huge).size(), qint64(15) << 40);
}

void TestFrmMain::closingSequence_data()
{
    QTest::addColumn<bool>("changed");
    QTest::addColumn<bool>("hasPath");
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<QString>("dialogChoice");   // empty: cancel
    QTest::addColumn<QStringList>("questions");
    QTest::addColumn<QString>("written");        // the file that gets the text, if any

    // Each row scripts the answers to the save and replace questions and the save dialog's choice,
    // then states which questions must appear and which file ends up with the text.
    QTest::newRow("unchanged asks nothing") << false << false << QList<int>{} << QString() << QStringList{}
                                            << QString();
    QTest::newRow("No loses the changes") << true << false << QList<int>{No} << QString()
                                          << QStringList{SaveQuestion} << QString();
    QTest::newRow("Yes without a path asks for a name") << true << false << QList<int>{Yes} << "chosen.qlt"
                                                        << QStringList{SaveQuestion} << "chosen.qlt";
    // Even a cancelled save dialog does not lose the text: it goes to default.qlt in the current
    // directory.
    QTest::newRow("cancelled dialog writes default.qlt") << true << false << QList<int>{Yes} << QString()
                                                         << QStringList{SaveQuestion} << "default.qlt";
    QTest::newRow("No to replacing") << true << true << QList<int>{Yes, No} << QString()
                                     << QStringList{SaveQuestion, ReplaceQuestion} << QString();
    QTest::newRow("Yes to replacing") << true << true << QList<int>{Yes, Yes} << QString()
                                      << QStringList{SaveQuestion, ReplaceQuestion} << "existing.qlt";
}

void TestFrmMain::closingSequence()
{
    QFETCH(bool, changed);
    QFETCH(bool, hasPath);
    QFETCH(QList<int>, answers);
    QFETCH(QString, dialogChoice);
    QFETCH(QStringList, questions);
    QFETCH(QString, written);
    // A fresh temporary current directory for each row, so a default.qlt written by one row cannot
    // satisfy the check of another.
    QTemporaryDir cwd;
    QDir::setCurrent(cwd.path());
    // The sandbox persists across rows, so a chosen.qlt from an earlier row is removed first.
    QFile::remove(file(QStringLiteral("chosen.qlt")));
    // Rewritten with "old" for every row, so only the Yes-to-replacing row can change it.
    const QString existing = sandbox.writeFile(QStringLiteral("existing.qlt"), "\"old\"\r\n");

    // QPointer because the window deletes itself once it has closed.
    QPointer<frmMain> w = open();
    tavtest::ScriptedFileDialogs dialogs;
    tavtest::ScriptedMsgBoxes boxes;
    if (changed)
        w->ctrlTextEdit->setPlainText(QStringLiteral("new text"));
    if (hasPath)
        w->DocumentPath = existing;
    // Answers are queued in the order the questions come: the save question first, then the
    // replace question.
    for (int a : answers)
        boxes.answer(a);
    if (!dialogChoice.isEmpty())
        dialogs.choose(file(dialogChoice));
    else
        dialogs.cancel();

    w->mnuFileExit->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!w);   // the window always closes
    QCOMPARE(boxes.texts(), questions);
    for (const forms::MsgBoxRequest &r : boxes.shown) {
        QCOMPARE(r.title, QStringLiteral("Quillet"));
        // The full button and style value is compared as recorded for every question box.
        QCOMPARE(r.buttons, 324);
        QCOMPARE(r.helpFile, QString());
        QCOMPARE(r.context, 1000);
    }
    // The placement is stored on every closing path, whichever answers were given.
    QCOMPARE(setting("MainLeft").isEmpty(), false);

    // In the first row changed is false, so answers.value(0) is never reached on its empty list.
    const bool dialogUsed = changed && !hasPath && answers.value(0) == Yes;
    QCOMPARE(dialogs.shown.size(), dialogUsed ? 1 : 0);
    if (dialogUsed)
        QCOMPARE(dialogs.shown[0].fileName, QStringLiteral("default.qlt"));

    // Only the row that answers Yes to replacing writes the new text over existing.qlt.
    QCOMPARE(contents(existing), written == QLatin1String("existing.qlt") ? QByteArray("\"new text\"\r\n")
                                                                         : QByteArray("\"old\"\r\n"));
    const QString chosen = file(QStringLiteral("chosen.qlt"));
    QCOMPARE(QFile::exists(chosen), written == QLatin1String("chosen.qlt"));
    QCOMPARE(QFile::exists(cwd.filePath(QStringLiteral("default.qlt"))), written == QLatin1String("default.qlt"));
    if (written == QLatin1String("default.qlt"))
        QCOMPARE(contents(cwd.filePath(QStringLiteral("default.qlt"))), QByteArray("\"new text\"\r\n"));
    // Back to the sandbox before cwd goes out of scope and its folder is removed.
    QDir::setCurrent(sandbox.path());
}

void TestFrmMain::failedClosingWriteKeepsWindowOpen()
{
    frmMain *w = open();
    tavtest::ScriptedMsgBoxes boxes;
    tavtest::ScriptedFileDialogs dialogs;
    w->ctrlTextEdit->setPlainText(QStringLiteral("precious"));
    // A path in a folder that does not exist, so the replace write has to fail.
    w->DocumentPath = file(QStringLiteral("no-such-folder/doc.qlt"));
    // Yes to saving and Yes to replacing; the third box is the write error.
    boxes.answer(Yes);
    boxes.answer(Yes);
    // A failed write during closing rejects the close, keeping the window and its text.
    QVERIFY(!close(w));
    QVERIFY(w);
    QVERIFY(w->isVisible());
    QCOMPARE(boxes.shown.size(), 3);
    QVERIFY(boxes.shown[2].text.contains(QStringLiteral("could not be saved")));
    QCOMPARE(w->ctrlTextEdit->toPlainText(), QStringLiteral("precious"));

    // The same without a path: the save dialog's name cannot be written either.
    w->DocumentPath.clear();
    boxes.clear();
    // One Yes to saving; the dialog then picks a name that also cannot be written, so the only
    // other box is the error.
    boxes.answer(Yes);
    dialogs.choose(file(QStringLiteral("no-such-folder/chosen.qlt")));
    QVERIFY(!close(w));
    QCOMPARE(boxes.shown.size(), 2);

    // Then the user saves elsewhere and closes.
    boxes.clear();
    boxes.answer(Yes);
    dialogs.choose(file(QStringLiteral("rescued.qlt")));
    QVERIFY(close(w));
    QCOMPARE(contents(file(QStringLiteral("rescued.qlt"))), QByteArray("\"precious\"\r\n"));
}

void TestFrmMain::unrepresentableCharactersAsk_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("No writes nothing") << No;
    QTest::newRow("Yes writes question marks") << Yes;
}

void TestFrmMain::unrepresentableCharactersAsk()
{
    QFETCH(int, answer);
    frmMain *w = open();
    tavtest::ScriptedFileDialogs dialogs;
    tavtest::ScriptedMsgBoxes boxes;
    w->ctrlTextEdit->setPlainText(QStringLiteral("caf\u00E9\n\u03B1\u03B2"));
    const QString path = file(QStringLiteral("greek.qlt"));
    dialogs.choose(path);
    boxes.answer(answer);
    w->Save();
    QCOMPARE(boxes.shown.size(), 1);
    QVERIFY(boxes.shown[0].text.contains(QStringLiteral("\u03B1")));
    QVERIFY(boxes.shown[0].text.contains(QStringLiteral("line 2")));
    // The low seven bits carry the button and icon choice; any other bits of the value are ignored
    // here.
    QCOMPARE(boxes.shown[0].buttons & 0x7F, int(forms::MsgBoxStyle::YesNo | forms::MsgBoxStyle::Exclamation));
    if (answer == No) {
        QVERIFY(!QFile::exists(path));
        QVERIFY(!w->Saved);
        QVERIFY(w->DocumentPath.isEmpty());
    } else {
        // é is written as byte 0xE9, each Greek letter as a question mark, and the newline as
        // CRLF.
        QCOMPARE(contents(path), QByteArray("\"caf\xE9\r\n??\"\r\n"));
        QVERIFY(w->Saved);
    }

    // Declined while closing, the window stays open with the text.
    boxes.clear();
    // Three answers: save the changes, replace the file, then No to the question about characters
    // that cannot be stored.
    boxes.answer(Yes);   // save the changes
    boxes.answer(Yes);   // replace
    boxes.answer(No);    // not with question marks
    // Caret to the end, so the inserted γ lands on a new third line.
    w->ctrlTextEdit->setCaret(w->ctrlTextEdit->text().size());
    w->ctrlTextEdit->insertPlainText(QStringLiteral("\n\u03B3"));
    // With a path set, the closing sequence asks about replacing rather than showing a save
    // dialog.
    w->DocumentPath = path;
    QVERIFY(!close(w));
    QCOMPARE(boxes.shown.size(), 3);
    QVERIFY(w->isVisible());
}

// Escape and Backspace at the start mark the document changed though the text stays "abc"; arrows
// and Shift carry no text and mark nothing; Delete marks a change only when a character follows
// the caret.
void TestFrmMain::keyPressesMarkChanged_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("keyText");
    QTest::addColumn<int>("caret");
    const auto text = [](const char *latin1) { return QString::fromLatin1(latin1); };
    QTest::newRow("Escape") << int(Qt::Key_Escape) << true << text("abc") << text("\x1b") << 0;
    QTest::newRow("Backspace at the start") << int(Qt::Key_Backspace) << true << text("abc") << text("\b") << 0;
    QTest::newRow("a letter") << int(Qt::Key_X) << true << text("xabc") << text("x") << 0;
    QTest::newRow("arrow") << int(Qt::Key_Right) << false << text("abc") << QString() << 0;
    QTest::newRow("Shift") << int(Qt::Key_Shift) << false << text("abc") << QString() << 0;
    // X11 gives Delete the character code 127; with nothing after the caret it changes nothing.
    QTest::newRow("Delete at the end") << int(Qt::Key_Delete) << false << text("abc") << text("\x7f") << 3;
    QTest::newRow("Delete") << int(Qt::Key_Delete) << true << text("bc") << text("\x7f") << 0;
}

void TestFrmMain::keyPressesMarkChanged()
{
    QFETCH(int, key);
    QFETCH(bool, changed);
    QFETCH(QString, text);
    QFETCH(QString, keyText);
    QFETCH(int, caret);
    frmMain *w = open();
    w->ctrlTextEdit->setPlainText(QStringLiteral("abc"));
    w->ctrlTextEdit->setCaret(caret);
    // setPlainText counts as a change, so Saved is reset to measure the key press alone.
    w->Saved = true;
    // The key text is given explicitly, so the rows do not depend on the text the platform would
    // attach to each key.
    QTest::sendKeyEvent(QTest::Press, w->ctrlTextEdit, Qt::Key(key), keyText, Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Release, w->ctrlTextEdit, Qt::Key(key), keyText, Qt::NoModifier);
    QCOMPARE(w->Saved, !changed);
    QCOMPARE(w->ctrlTextEdit->toPlainText(), text);
}

void TestFrmMain::ctrlAIsSaveAs()
{
    frmMain *w = open();
    // Shortcuts only fire in the active window, so the test waits for activation before typing.
    QApplication::setActiveWindow(w);
    QVERIFY(QTest::qWaitForWindowActive(w));
    w->ctrlTextEdit->setFocus();
    tavtest::ScriptedFileDialogs dialogs;
    QTest::keyClicks(w->ctrlTextEdit, QStringLiteral("words"));
    w->DocumentPath = file(QStringLiteral("before.qlt"));
    dialogs.cancel();
    // Ctrl+A runs Save As here instead of selecting all the text.
    QTest::keyClick(w->ctrlTextEdit, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(dialogs.shown.size(), 1);
    QCOMPARE(dialogs.shown[0].title, QStringLiteral("Save"));
    QVERIFY(w->DocumentPath.isEmpty());   // Save As forgot it
    // Nothing got selected, so no select-all took place.
    QVERIFY(!w->ctrlTextEdit->hasSelection());
    QCOMPARE(w->ctrlTextEdit->toPlainText(), QStringLiteral("words"));

    // The other file keys reach the menus too.
    dialogs.cancel();
    // Ctrl+O reaches the File menu the same way from inside the editor.
    QTest::keyClick(w->ctrlTextEdit, Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(dialogs.shown.size(), 2);
    QCOMPARE(dialogs.shown[1].title, QStringLiteral("Open"));
}

void TestFrmMain::clipboardPlainText()
{
    frmMain *w = open();
    QClipboard *clipboard = QGuiApplication::clipboard();
    w->ctrlTextEdit->setPlainText(QStringLiteral("one\ntwo\nthree"));

    clipboard->setText(QStringLiteral("left over"));
    w->Copy();   // nothing selected: the clipboard holds the empty text
    QCOMPARE(clipboard->text(), QString());

    // Selects characters 2 to 5 of "one\ntwo\nthree": 'e', the newline, 't' and 'w'.
    w->ctrlTextEdit->setSelection(2, 6);
    w->Saved = true;
    w->Cut();
    QCOMPARE(clipboard->text(), QStringLiteral("e\ntw"));
    QVERIFY(!clipboard->mimeData()->hasHtml());
    // Cutting "e\ntw" leaves "on" joined to "o\nthree", and the cut marks the document changed.
    QCOMPARE(w->ctrlTextEdit->toPlainText(), QStringLiteral("ono\nthree"));
    QVERIFY(!w->Saved);

    w->Paste();
    // Pasting the cut text back at the caret restores the original.
    QCOMPARE(w->ctrlTextEdit->toPlainText(), QStringLiteral("one\ntwo\nthree"));

    // Only plain text counts: with none, Paste deletes the selection.
    auto *html = new QMimeData;
    html->setHtml(QStringLiteral("<b>bold</b>"));
    // The clipboard takes ownership of the QMimeData, so it is not deleted here.
    clipboard->setMimeData(html);
    w->ctrlTextEdit->setSelection(0, 4);
    w->Paste();
    // Selecting "one\n" and pasting from a clipboard with no plain text deletes those four
    // characters.
    QCOMPARE(w->ctrlTextEdit->toPlainText(), QStringLiteral("two\nthree"));
}

void TestFrmMain::largeDocumentsGoInSteps()
{
    // The file built below is roughly 11,500 bytes, so with steps of 1000 the load cannot finish
    // in one.
    frmMain::setStepSize(1000);
    QString text;
    for (int i = 0; i < 200; ++i)
        text += QStringLiteral("line %1 of a document that is read and written in steps\n").arg(i);
    // The file's form: one quoted field with CRLF line ends, then the closing quote and a final
    // CRLF.
    QByteArray bytes = "\"" + text.toLatin1().replace("\n", "\r\n") + "\"\r\n";
    const QString path = sandbox.writeFile(QStringLiteral("big.qlt"), bytes);
    frmMain *w = open();
    tavtest::ScriptedFileDialogs dialogs;
    QSignalSpy opened(w, &frmMain::documentOpened);
    dialogs.choose(path);
    w->Open();
    // Open returns while loading is still under way; meanwhile the editor is read-only and Save is
    // disabled.
    QVERIFY(w->isBusy());
    QVERIFY(w->ctrlTextEdit->isReadOnly());
    QVERIFY(!w->mnuFileSave->isEnabled());
    w->Save();   // waits its turn: nothing happens meanwhile
    QCOMPARE(dialogs.shown.size(), 1);
    QTRY_VERIFY(!w->isBusy());
    QCOMPARE(opened.size(), 1);
    // The text ended in a newline inside the quotes, and the final CRLF after the closing quote
    // adds one more.
    QCOMPARE(w->ctrlTextEdit->toPlainText(), text + QLatin1Char('\n'));
    QVERIFY(!w->ctrlTextEdit->isReadOnly());
    QCOMPARE(w->caption(), QStringLiteral("Text Editor[ %1 ]").arg(path));

    // Saving in steps gives the same bytes as saving at once.
    QSignalSpy written(w, &frmMain::documentWritten);
    w->Save();
    QVERIFY(w->isBusy());
    QTRY_COMPARE(written.size(), 1);
    QVERIFY(!w->isBusy());
    QVERIFY(w->Saved);
    // documentBytes gives the same bytes the stepped save wrote.
    QCOMPARE(contents(path), w->documentBytes());
    // The extra trailing newline from loading is saved with the text, inside the closing quote.
    QCOMPARE(contents(path), "\"" + (text + u"\n"_s).toLatin1().replace("\n", "\r\n") + "\"\r\n");

    // Closing while a load is under way completes it first, then asks.
    tavtest::ScriptedMsgBoxes boxes;
    dialogs.choose(path);
    w->Open();
    QVERIFY(w->isBusy());
    // The close succeeds and asks the save question, since a loaded document counts as changed.
    QVERIFY(close(w));
    QCOMPARE(boxes.texts(), QStringList{SaveQuestion});
}

// Keys typed while a long save runs all land, in order; the file holds the text as it was
// when Save was chosen, and the document stays unsaved until a save holds the keys too.
void TestFrmMain::typingDuringASaveIsKept()
{
    frmMain::setStepSize(1000);
    QString text;
    // 2000 lines make the save run long enough for the typing below to happen while it is still
    // writing.
    for (int i = 0; i < 2000; ++i)
        text += QStringLiteral("line %1 of a document that is saved while the user types\n").arg(i);
    const QByteArray before = "\"" + text.toLatin1().replace("\n", "\r\n") + "\"\r\n";
    const QString path = file(QStringLiteral("typed.qlt"));
    frmMain *w = open();
    tavtest::ScriptedFileDialogs dialogs;
    w->ctrlTextEdit->setPlainText(text);
    // Caret at the end, so the typed keys append after the last line.
    w->ctrlTextEdit->setCaret(w->ctrlTextEdit->text().size());
    QSignalSpy written(w, &frmMain::documentWritten);
    dialogs.choose(path);
    w->Save();
    QVERIFY(w->isBusy());
    QTest::keyClicks(w->ctrlTextEdit, QStringLiteral("typed meanwhile"));
    QTest::keyClick(w->ctrlTextEdit, Qt::Key_Return);
    // Backspace removes the newline just typed, so the net addition is "typed meanwhile!".
    QTest::keyClick(w->ctrlTextEdit, Qt::Key_Backspace);
    QTest::keyClicks(w->ctrlTextEdit, QStringLiteral("!"));
    QTRY_COMPARE(written.size(), 1);
    QCOMPARE(w->ctrlTextEdit->toPlainText(), text + QStringLiteral("typed meanwhile!"));
    QCOMPARE(contents(path), before);
    // The keys came after the text was taken for writing, so the document is still unsaved.
    QVERIFY(!w->Saved);

    w->Save();
    QTRY_COMPARE(written.size(), 2);
    QVERIFY(w->Saved);
    QVERIFY(contents(path).endsWith("line 1999 of a document that is saved while the user types\r\ntyped meanwhile!\"\r\n"));

    // A save with no typing meanwhile leaves the document saved, as before.
    w->ctrlTextEdit->insertPlainText(QStringLiteral("?"));
    w->Save();
    QTRY_COMPARE(written.size(), 3);
    QVERIFY(w->Saved);
}

void TestFrmMain::cancelledCloseAfterPendingSaveLeavesWindowUsable_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<int>("boxesShown");

    // 200 lines of about 50 characters each, long enough that the save below is still running when
    // the window is closed.
    QString latin, greek;
    for (int i = 0; i < 200; ++i)
        latin += QStringLiteral("line %1 of a document that is saved in steps\n").arg(i);
    greek = latin + QStringLiteral("\u03B1\u03B2");
    // The pending save asks about the Greek letters and is declined; closing then asks to save
    // the changes, the save dialog's name meets the same question, and No keeps the window.
    QTest::newRow("characters the file cannot store")
        << greek << QStringLiteral("greek.qlt") << QList<int>{No, Yes, No} << 3;
    // The pending save fails and says so; the document has no file again, so closing asks to
    // save, the save dialog's name fails the same way, and the window stays open.
    QTest::newRow("a folder that does not exist")
        << latin << QStringLiteral("no-such-folder/doc.qlt") << QList<int>{Ok, Yes, Ok} << 3;
}

void TestFrmMain::cancelledCloseAfterPendingSaveLeavesWindowUsable()
{
    QFETCH(QString, text);
    QFETCH(QString, target);
    QFETCH(QList<int>, answers);
    QFETCH(int, boxesShown);
    frmMain::setStepSize(1000);
    frmMain *w = open();
    tavtest::ScriptedFileDialogs dialogs;
    tavtest::ScriptedMsgBoxes boxes;
    w->ctrlTextEdit->setPlainText(text);
    // Two names queued: one for the first Save, one for a save dialog the closing sequence may
    // show.
    dialogs.choose(file(target));
    dialogs.choose(file(target));   // the closing sequence's save dialog, if it asks
    for (int a : answers)
        boxes.answer(a);
    w->Save();
    QVERIFY(w->isBusy());
    // Unlike a load, a save leaves the editor writable while it runs.
    QVERIFY(!w->ctrlTextEdit->isReadOnly());

    QVERIFY(!close(w));   // closing finishes the save, which does not succeed
    QCOMPARE(boxes.shown.size(), boxesShown);
    QVERIFY(w->isVisible());

    // The window is as usable as before the save began.
    QVERIFY(!w->isBusy());
    QVERIFY(!w->ctrlTextEdit->isReadOnly());
    for (QAction *a : {w->mnuFileNew, w->mnuFileOpen, w->mnuFileSave, w->saveas, w->cut, w->paste})
        QVERIFY2(a->isEnabled(), qPrintable(a->objectName()));
    QVERIFY(w->tbToolBar->isEnabled());
    // The cursor is back to the arrow once the failed save has ended.
    QCOMPARE(w->cursor().shape(), Qt::ArrowCursor);
    w->ctrlTextEdit->setCaret(w->ctrlTextEdit->text().size());
    QTest::keyClicks(w->ctrlTextEdit, QStringLiteral("!"));
    QVERIFY(w->ctrlTextEdit->toPlainText().endsWith(QStringLiteral("!")));

    // And the document can still be saved somewhere else.
    boxes.clear();
    // Answers the character question that the Greek row raises again; the plain row writes without
    // asking.
    boxes.answer(Yes);
    dialogs.choose(file(QStringLiteral("rescued.qlt")));
    // Path cleared so the menu's Save has to ask for a name, which the queued dialog supplies.
    w->DocumentPath.clear();
    w->mnuFileSave->trigger();
    // The save runs in steps, so the test waits for it to finish before checking the result.
    QTRY_VERIFY(!w->isBusy());
    QVERIFY(w->Saved);
    QVERIFY(contents(file(QStringLiteral("rescued.qlt"))).endsWith("!\"\r\n"));
}

QTEST_MAIN(TestFrmMain)
#include "tst_frmmain.moc"
