// The text area's context menu and the clipboard, and the X selection pasted by the
// middle button.
#include "textareatestsupport.h"

using namespace Qt::StringLiterals;

using namespace textareatest;

// The fixture builds a new text area before each test and destroys it afterwards, so no text,
// selection or undo history carries from one test function to the next.
class TestTextAreaClipboard : public QObject {
    Q_OBJECT
    std::unique_ptr<TextArea> area;

private slots:
    void init();
    void cleanup();

    void contextMenuEntries_data();
    void contextMenuEntries();
    void contextMenuCommands();
    void clipboardRoundTrip();
    void middleClickPastesTheSelection();
};

void TestTextAreaClipboard::init()
{
    area = newTextArea();
    // Focus is set only once the window is active, so the key clicks in the tests reach the area
    // and not some other window.
    QVERIFY(QTest::qWaitForWindowActive(area.get()));
    area->setFocus();
    // The clipboard is emptied so that text from an earlier test cannot enable Paste; the "nothing
    // to paste" row depends on this.
    QGuiApplication::clipboard()->clear();
}

void TestTextAreaClipboard::cleanup()
{
    area.reset();
}

void TestTextAreaClipboard::contextMenuEntries_data()
{
    // Each row pairs a setup action with only the captions that should be enabled after it. The
    // full caption list is checked separately, so a row leaves out every entry it expects to be
    // disabled.
    QTest::addColumn<Action>("setup");
    QTest::addColumn<QStringList>("enabled");
    QTest::newRow("nothing selected, nothing to paste")
        << Action([](TextArea &a) { set(a, QStringLiteral("one |two")); })
        << QStringList{u"Select All"_s};
    // With no text there is nothing to select, so not even Select All is enabled.
    QTest::newRow("empty text")
        << Action([](TextArea &a) { a.clear(); }) << QStringList{};
    QTest::newRow("a selection and text to paste") << Action([](TextArea &a) {
        set(a, QStringLiteral("one ^two|"));
        QGuiApplication::clipboard()->setText(QStringLiteral("x"));
    }) << QStringList{u"Cut"_s, u"Copy"_s, u"Paste"_s, u"Delete"_s, u"Select All"_s};
    // One typed character makes Undo available. There is no selection and the clipboard is empty,
    // so Cut, Copy, Paste and Delete stay off.
    QTest::newRow("after an edit") << Action([](TextArea &a) {
        set(a, QStringLiteral("one |two"));
        QTest::keyClicks(&a, QStringLiteral("x"));
    }) << QStringList{u"Undo"_s, u"Select All"_s};
    // Undoing the only edit moves it to the redo side, so Undo turns off and Redo turns on.
    QTest::newRow("after an undo") << Action([](TextArea &a) {
        set(a, QStringLiteral("one |two"));
        QTest::keyClicks(&a, QStringLiteral("x"));
        a.undo();
    }) << QStringList{u"Redo"_s, u"Select All"_s};
    // Read-only keeps only the entries that leave the text alone. Copy of offsets 0 to 3 and
    // Select All stay on, while Undo and Paste turn off even though an edit and clipboard text
    // exist.
    QTest::newRow("read-only, with a selection, text to paste and an edit to undo")
        << Action([](TextArea &a) {
               set(a, QStringLiteral("one |two"));
               QTest::keyClicks(&a, QStringLiteral("x"));
               a.setSelection(0, 3);
               QGuiApplication::clipboard()->setText(QStringLiteral("x"));
               a.setReadOnly(true);
           })
        << QStringList{u"Copy"_s, u"Select All"_s};
}

void TestTextAreaClipboard::contextMenuEntries()
{
    QFETCH(Action, setup);
    QFETCH(QStringList, enabled);
    setup(*area);
    const QList<MenuEntry> entries = contextMenu(*area);
    QStringList captions;
    for (const MenuEntry &entry : entries)
        captions << entry.caption;
    // The menu lists all seven entries in this order in every row; only their enabled state
    // changes.
    QCOMPARE(captions, QStringList({u"Undo"_s, u"Redo"_s, u"Cut"_s, u"Copy"_s, u"Paste"_s, u"Delete"_s, u"Select All"_s}));
    QCOMPARE(enabledEntries(entries), enabled);
}

void TestTextAreaClipboard::contextMenuCommands()
{
    set(*area, QStringLiteral("one two| three"));
    // "!" is typed at offset 7, giving "one two!| three", so the menu's Undo has one edit to take
    // back.
    QTest::keyClicks(area.get(), QStringLiteral("!"));
    contextMenu(*area, QStringLiteral("Undo"));
    QCOMPARE(state(*area), QStringLiteral("one two| three"));
    contextMenu(*area, QStringLiteral("Redo"));
    QCOMPARE(state(*area), QStringLiteral("one two!| three"));

    // Offsets 4 to 8 cover "two!", so Delete leaves "one | three" with the caret where the
    // selection began.
    area->setSelection(4, 8);
    contextMenu(*area, QStringLiteral("Delete"));
    QCOMPARE(state(*area), QStringLiteral("one | three"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QString());   // deleting is not cutting
    contextMenu(*area, QStringLiteral("Undo"));
    // Only the text is compared here; the caret and selection after this undo are not checked.
    QCOMPARE(area->toPlainText(), QStringLiteral("one two! three"));

    contextMenu(*area, QStringLiteral("Select All"));
    QCOMPARE(area->selectedText(), QStringLiteral("one two! three"));
    // The full text is 14 characters long. Select All may leave the anchor and caret either way
    // round, hence the min and max.
    QCOMPARE(qMin(area->anchor(), area->caret()), 0);
    QCOMPARE(qMax(area->anchor(), area->caret()), 14);
}

void TestTextAreaClipboard::clipboardRoundTrip()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    set(*area, QStringLiteral("one ^two| three"));
    // Copy must leave both the text and the selection untouched, which the next comparison checks.
    contextMenu(*area, QStringLiteral("Copy"));
    QCOMPARE(clipboard->text(), QStringLiteral("two"));
    QCOMPARE(state(*area), QStringLiteral("one ^two| three"));

    // Moving the caret to the end (offset 13) removes the selection, so Paste inserts "two"
    // instead of replacing a selection.
    area->setCaret(area->text().size());
    contextMenu(*area, QStringLiteral("Paste"));
    QCOMPARE(state(*area), QStringLiteral("one two threetwo|"));

    // Offsets 0 to 4 cover "one ", trailing space included; after Cut the caret stands where the
    // selection began.
    area->setSelection(0, 4);
    contextMenu(*area, QStringLiteral("Cut"));
    QCOMPARE(clipboard->text(), QStringLiteral("one "));
    QCOMPARE(state(*area), QStringLiteral("|two threetwo"));

    // Several lines come and go whole.
    clipboard->setText(QStringLiteral("a\nb\n"));
    // The paste goes in at offset 0, in front of "two threetwo", so the text has three lines: "a",
    // "b" and the old text.
    contextMenu(*area, QStringLiteral("Paste"));
    QCOMPARE(state(*area), QStringLiteral("a\nb\n|two threetwo"));
    QCOMPARE(area->text().lineCount(), 3);
    // One undo takes back the whole multi-line paste.
    area->undo();
    QCOMPARE(state(*area), QStringLiteral("|two threetwo"));
}

void TestTextAreaClipboard::middleClickPastesTheSelection()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    // Only some window systems, such as X11, have a selection apart from the clipboard; elsewhere
    // this test does not apply.
    if (!clipboard->supportsSelection())
        QSKIP("this window system has no selection to paste");
    set(*area, QStringLiteral("one two| three"));
    // Selecting with the mouse offers the text as the selection.
    drag(*area, pointOf(*area, 4), pointOf(*area, 7));
    // QTRY_COMPARE keeps the event loop running until the selection text arrives, because the
    // window system may report it only after the drag has returned.
    QTRY_COMPARE(clipboard->text(QClipboard::Selection), QStringLiteral("two"));

    // Setting the selection to "X" makes the pasted text differ from the word that was dragged
    // over, so the paste can be seen.
    clipboard->setText(QStringLiteral("X"), QClipboard::Selection);
    QTRY_COMPARE(clipboard->text(QClipboard::Selection), QStringLiteral("X"));
    // Point 3 falls between "one" and " two", so the paste yields "oneX two three".
    QTest::mouseClick(area->viewport(), Qt::MiddleButton, {}, pointOf(*area, 3));
    QCOMPARE(area->toPlainText(), QStringLiteral("oneX two three"));
    // A single undo takes back the middle-click paste.
    area->undo();
    QCOMPARE(area->toPlainText(), QStringLiteral("one two three"));

    // In read-only mode a middle click must insert nothing, even though the selection still holds
    // "X".
    area->setReadOnly(true);
    QTest::mouseClick(area->viewport(), Qt::MiddleButton, {}, pointOf(*area, 3));
    QCOMPARE(area->toPlainText(), QStringLiteral("one two three"));
}

QTEST_MAIN(TestTextAreaClipboard)
#include "tst_textarea_clipboard.moc"
