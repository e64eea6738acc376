// Editing the text area's content: the steps undo takes back, the change signal for every
// change, line breaks from outside, a read-only text, and a document of two million lines
// that must behave like a short one.
#include "textareatestsupport.h"

using namespace textareatest;

// Each test gets a new, focused text area and an empty clipboard from init, and cleanup destroys
// the area.
class TestTextAreaEditing : public QObject {
    Q_OBJECT
    std::unique_ptr<TextArea> area;

private slots:
    void init();
    void cleanup();

    void undoStepsFollowTheTyping();
    void undoBringsTheSelectionBack();
    void newEditAfterUndoDropsRedo();
    void settingTheTextStartsAfresh();
    void textChangedForEveryChange_data();
    void textChangedForEveryChange();
    void unicodeLineBreaksBreakLines_data();
    void unicodeLineBreaksBreakLines();
    void readOnlyRefusesChanges_data();
    void readOnlyRefusesChanges();
    void readOnlyKeepsNavigationAndCopy();
    void twoMillionLines();
};

void TestTextAreaEditing::init()
{
    area = newTextArea();
    QVERIFY(QTest::qWaitForWindowActive(area.get()));
    area->setFocus();
    QGuiApplication::clipboard()->clear();
}

void TestTextAreaEditing::cleanup()
{
    area.reset();
}

void TestTextAreaEditing::undoStepsFollowTheTyping()
{
    // A line break ends the step: what was typed after it goes back on its own.
    QTest::keyClicks(area.get(), QStringLiteral("ab"));
    // The checks below assume the break ends the step that holds "ab".
    press(*area, Qt::Key_Return);
    QTest::keyClicks(area.get(), QStringLiteral("cd"));
    QCOMPARE(area->toPlainText(), QStringLiteral("ab\ncd"));
    // The text after one undo may be either "ab\n" or "ab". Both are accepted, because either the
    // line break is a step of its own or it goes back together with "cd".
    area->undo();
    QVERIFY2(area->toPlainText() == QStringLiteral("ab\n") || area->toPlainText() == QStringLiteral("ab"),
             qPrintable(area->toPlainText()));
    // The loop stops once there is nothing left to undo, so it cannot spin forever if "ab" never
    // comes back.
    while (area->isUndoAvailable() && area->toPlainText() != QStringLiteral("ab"))
        area->undo();
    QCOMPARE(area->toPlainText(), QStringLiteral("ab"));

    // A run of backspaces is one step.
    set(*area, QStringLiteral("one two|"));
    // Four backspaces from offset 7 of "one two" remove "two" and the space before it.
    for (int i = 0; i < 4; ++i)
        press(*area, Qt::Key_Backspace);
    QCOMPARE(state(*area), QStringLiteral("one|"));
    area->undo();
    QCOMPARE(state(*area), QStringLiteral("one two|"));
    // After one undo nothing remains to undo. This also shows that set left none of the earlier
    // typing in the history.
    QVERIFY(!area->isUndoAvailable());

    // So is a run of deletes.
    set(*area, QStringLiteral("one| two"));
    // Four deletes from offset 3 remove " two", leaving the caret at the end.
    for (int i = 0; i < 4; ++i)
        press(*area, Qt::Key_Delete);
    QCOMPARE(state(*area), QStringLiteral("one|"));
    area->undo();
    QCOMPARE(state(*area), QStringLiteral("one| two"));

    // The caret going away and coming back ends the step, by keys or by a click.
    area->clear();
    QTest::keyClicks(area.get(), QStringLiteral("ab"));
    press(*area, Qt::Key_Left);
    press(*area, Qt::Key_Right);
    QTest::keyClicks(area.get(), QStringLiteral("cd"));
    // The click lands on offset 4, where the caret already is; even so, the step must end there.
    QTest::mouseClick(area->viewport(), Qt::LeftButton, {}, pointOf(*area, 4));
    QTest::keyClicks(area.get(), QStringLiteral("ef"));
    QCOMPARE(state(*area), QStringLiteral("abcdef|"));
    area->undo();
    QCOMPARE(area->toPlainText(), QStringLiteral("abcd"));
    area->undo();
    QCOMPARE(area->toPlainText(), QStringLiteral("ab"));
}

void TestTextAreaEditing::undoBringsTheSelectionBack()
{
    set(*area, QStringLiteral("one ^two| three"));
    // The typed text replaces the selected "two".
    QTest::keyClicks(area.get(), QStringLiteral("2nd"));
    QCOMPARE(state(*area), QStringLiteral("one 2nd| three"));
    area->undo();
    // Undo brings back the selection that was replaced, anchor and caret included, not only the
    // text.
    QCOMPARE(state(*area), QStringLiteral("one ^two| three"));
    area->redo();
    QCOMPARE(state(*area), QStringLiteral("one 2nd| three"));
}

// Starts from the empty text that init leaves.
void TestTextAreaEditing::newEditAfterUndoDropsRedo()
{
    QTest::keyClicks(area.get(), QStringLiteral("ab"));
    area->undo();
    QVERIFY(area->isRedoAvailable());
    // A new edit after an undo throws the redo history away.
    QTest::keyClicks(area.get(), QStringLiteral("x"));
    QVERIFY(!area->isRedoAvailable());
    // With no redo left, Ctrl+Y changes nothing.
    press(*area, Qt::ControlModifier | Qt::Key_Y);
    QCOMPARE(state(*area), QStringLiteral("x|"));
}

void TestTextAreaEditing::settingTheTextStartsAfresh()
{
    // The text is long enough that Ctrl+End scrolls the view, which the firstVisibleLine() > 0
    // check confirms.
    area->setPlainText(lines(300));
    press(*area, Qt::ControlModifier | Qt::Key_End);
    QTest::keyClicks(area.get(), QStringLiteral("abc"));
    QVERIFY(area->firstVisibleLine() > 0);
    QVERIFY(area->isUndoAvailable());

    QSignalSpy changed(area.get(), &TextArea::textChanged);
    // setPlainText emits textChanged once, moves the caret to 0, empties both undo and redo, and
    // scrolls back to the top.
    area->setPlainText(QStringLiteral("new\ntext"));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(state(*area), QStringLiteral("|new\ntext"));
    QVERIFY(!area->isUndoAvailable());
    QVERIFY(!area->isRedoAvailable());
    QCOMPARE(area->firstVisibleLine(), 0);
    QCOMPARE(area->verticalScrollBar()->value(), 0);

    press(*area, Qt::ControlModifier | Qt::Key_End);
    QTest::keyClicks(area.get(), QStringLiteral("!"));
    area->setText(TextBuffer(QStringLiteral("handed\nover")));
    // Three signals in all: the one from setPlainText, one for the typed "!", and one from
    // setText.
    QCOMPARE(changed.count(), 3);
    QCOMPARE(state(*area), QStringLiteral("|handed\nover"));
    QVERIFY(!area->isUndoAvailable());
    QCOMPARE(area->text().lineCount(), 2);

    area->clear();
    // clear emits one more signal and leaves an empty text with the caret at 0.
    QCOMPARE(changed.count(), 4);
    QVERIFY(area->isEmpty());
    QCOMPARE(state(*area), QStringLiteral("|"));
}

void TestTextAreaEditing::textChangedForEveryChange_data()
{
    QTest::addColumn<Action>("action");
    QTest::addColumn<int>("changes");
    // key turns a single key combination into an Action that presses it.
    auto key = [](QKeyCombination k) { return Action([k](TextArea &a) { press(a, k); }); };

    // Each of the two typed characters is a change of its own, so "xy" gives two signals.
    QTest::newRow("typing") << Action([](TextArea &a) { QTest::keyClicks(&a, QStringLiteral("xy")); }) << 2;
    QTest::newRow("backspace") << key(Qt::Key_Backspace) << 1;
    QTest::newRow("delete") << key(Qt::Key_Delete) << 1;
    QTest::newRow("return") << key(Qt::Key_Return) << 1;
    // Ctrl+Z takes back the "!" that the fixture types before each row.
    QTest::newRow("undo") << key(Qt::ControlModifier | Qt::Key_Z) << 1;
    QTest::newRow("undo and redo") << Action([](TextArea &a) {
        a.undo();
        a.redo();
    }) << 2;
    // Cut and Delete act on the "two" that the fixture selects; Paste inserts the fixture's
    // clipboard text "pasted".
    QTest::newRow("cut from the menu") << Action([](TextArea &a) { contextMenu(a, QStringLiteral("Cut")); }) << 1;
    QTest::newRow("paste from the menu") << Action([](TextArea &a) { contextMenu(a, QStringLiteral("Paste")); }) << 1;
    QTest::newRow("delete from the menu") << Action([](TextArea &a) { contextMenu(a, QStringLiteral("Delete")); }) << 1;
    QTest::newRow("insertPlainText") << Action([](TextArea &a) { a.insertPlainText(QStringLiteral("x")); }) << 1;
    QTest::newRow("setPlainText") << Action([](TextArea &a) { a.setPlainText(QStringLiteral("x")); }) << 1;
    QTest::newRow("setText") << Action([](TextArea &a) { a.setText(TextBuffer(QStringLiteral("x"))); }) << 1;
    QTest::newRow("clear") << Action([](TextArea &a) { a.clear(); }) << 1;
    // An input method commit is one change, just like typing a character.
    QTest::newRow("input method commit") << Action([](TextArea &a) {
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("\u00fc"));
        QApplication::sendEvent(&a, &commit);
    }) << 1;

    // Moving the caret and selecting, by keys or by calls, must never emit textChanged.
    QTest::newRow("moving and selecting") << Action([](TextArea &a) {
        for (QKeyCombination k : {QKeyCombination(Qt::Key_Left), Qt::ShiftModifier | Qt::Key_End,
                                  Qt::ControlModifier | Qt::Key_Home, QKeyCombination(Qt::Key_PageDown)})
            press(a, k);
        a.setSelection(1, 5);
        a.selectAll();
    }) << 0;
    QTest::newRow("copy from the menu") << Action([](TextArea &a) { contextMenu(a, QStringLiteral("Copy")); }) << 0;
    QTest::newRow("escape") << key(Qt::Key_Escape) << 0;
    // Backspace at offset 0 and Delete at the end do nothing, so they must emit nothing; the test
    // also checks that the text stays the same.
    QTest::newRow("backspace at the start") << Action([](TextArea &a) {
        a.setCaret(0);
        press(a, Qt::Key_Backspace);
    }) << 0;
    QTest::newRow("delete at the end") << Action([](TextArea &a) {
        a.setCaret(a.text().size());
        press(a, Qt::Key_Delete);
    }) << 0;
    // A preedit only shows the text being composed. It does not change the content, so no signal.
    QTest::newRow("an input method's preedit") << Action([](TextArea &a) {
        QInputMethodEvent preedit(QStringLiteral("ka"), {});
        QApplication::sendEvent(&a, &preedit);
    }) << 0;
}

void TestTextAreaEditing::textChangedForEveryChange()
{
    QFETCH(Action, action);
    QFETCH(int, changes);
    set(*area, QStringLiteral("one two three|"));
    // After this, the text is "one two three!" with "!" available to undo. Offsets 4 to 7 then
    // select "two", and the clipboard holds "pasted".
    QTest::keyClicks(area.get(), QStringLiteral("!"));   // something to undo
    area->setSelection(4, 7);
    QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
    // before is taken after the setup, so rows with no changes are compared against the text that
    // includes "!".
    const QString before = area->toPlainText();
    // The spy is connected only after the setup, so it counts nothing but the action's own
    // signals.
    QSignalSpy changed(area.get(), &TextArea::textChanged);
    action(*area);
    QCOMPARE(changed.count(), changes);
    if (changes == 0)
        QCOMPARE(area->toPlainText(), before);
}

void TestTextAreaEditing::unicodeLineBreaksBreakLines_data()
{
    QTest::addColumn<QString>("way");
    // Every route by which text can come in gets a row; the test picks the route by comparing the
    // row name.
    for (const char *way : {"paste", "drop", "input method", "screen reader"})
        QTest::newRow(way) << QString::fromLatin1(way);
}

// A line or paragraph separator coming in becomes a line break, whichever way it comes:
// the text shows as many lines as the file will hold.
void TestTextAreaEditing::unicodeLineBreaksBreakLines()
{
    QFETCH(QString, way);
    const QString incoming = QStringLiteral("one\u2028two\u2029three");
    set(*area, QStringLiteral("[|]"));
    // Every route inserts at offset 1, between the brackets.
    if (way == QLatin1String("paste")) {
        QGuiApplication::clipboard()->setText(incoming);
        press(*area, Qt::ControlModifier | Qt::Key_V);
    } else if (way == QLatin1String("drop")) {
        QMimeData data;
        data.setText(incoming);
        // The enter and move events are sent before the drop, in the same order a real drag sends
        // them.
        const QPoint at = pointOf(*area, 1);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(area->viewport(), &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(area->viewport(), &move);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(area->viewport(), &drop);
    } else if (way == QLatin1String("input method")) {
        QInputMethodEvent commit;
        commit.setCommitString(incoming);
        QApplication::sendEvent(area.get(), &commit);
    } else {
        // The text is inserted at offset 1 through the accessibility interface, the way a screen
        // reader inserts it.
        QAccessible::queryAccessibleInterface(area.get())->editableTextInterface()->insertText(1, incoming);
    }
    // Both separators become "\n", so the result has three lines with "two" in the middle.
    QCOMPARE(area->toPlainText(), QStringLiteral("[one\ntwo\nthree]"));
    QCOMPARE(area->text().lineCount(), 3);
    QCOMPARE(area->text().line(1), QStringLiteral("two"));
}

void TestTextAreaEditing::readOnlyRefusesChanges_data()
{
    QTest::addColumn<Action>("action");
    auto key = [](QKeyCombination k) { return Action([k](TextArea &a) { press(a, k); }); };
    QTest::newRow("typing") << Action([](TextArea &a) { QTest::keyClicks(&a, QStringLiteral("xy")); });
    QTest::newRow("backspace") << key(Qt::Key_Backspace);
    QTest::newRow("delete") << key(Qt::Key_Delete);
    QTest::newRow("return") << key(Qt::Key_Return);
    // Tab types a tab in normal editing, so read-only mode must refuse it too.
    QTest::newRow("tab") << key(Qt::Key_Tab);
    QTest::newRow("ctrl+z") << key(Qt::ControlModifier | Qt::Key_Z);
    QTest::newRow("paste from the menu") << Action([](TextArea &a) { contextMenu(a, QStringLiteral("Paste")); });
    QTest::newRow("cut from the menu") << Action([](TextArea &a) { contextMenu(a, QStringLiteral("Cut")); });
    QTest::newRow("delete from the menu") << Action([](TextArea &a) { contextMenu(a, QStringLiteral("Delete")); });
    QTest::newRow("undo from the menu") << Action([](TextArea &a) { contextMenu(a, QStringLiteral("Undo")); });
    QTest::newRow("input method commit") << Action([](TextArea &a) {
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("\u00fc"));
        QApplication::sendEvent(&a, &commit);
    });
}

void TestTextAreaEditing::readOnlyRefusesChanges()
{
    QFETCH(Action, action);
    set(*area, QStringLiteral("one two three|"));
    // Same setup as the textChanged rows: "!" to undo, "two" selected, "pasted" on the clipboard.
    QTest::keyClicks(area.get(), QStringLiteral("!"));
    area->setSelection(4, 7);
    QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
    area->setReadOnly(true);
    QVERIFY(area->isReadOnly());
    QSignalSpy changed(area.get(), &TextArea::textChanged);
    action(*area);
    // The text still ends in "!", so neither a typed edit nor an undo has gone through.
    QCOMPARE(area->toPlainText(), QStringLiteral("one two three!"));
    QCOMPARE(changed.count(), 0);
    // The clipboard still holds "pasted", so the refused Cut copied nothing.
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("pasted"));

    // Editable again, the area takes edits again, and undo still has the edit made before.
    area->setReadOnly(false);
    // Switching read-only on and off keeps the undo history from before.
    QVERIFY(area->isUndoAvailable());
    // The caret goes to the end, so "?" is added after "!" and not in place of the selection.
    area->setCaret(area->text().size());
    QTest::keyClicks(area.get(), QStringLiteral("?"));
    QCOMPARE(area->toPlainText(), QStringLiteral("one two three!?"));
}

void TestTextAreaEditing::readOnlyKeepsNavigationAndCopy()
{
    set(*area, QStringLiteral("one two\nthree|"));
    // Read-only mode still allows moving, selecting, copying and selecting a word by double click.
    area->setReadOnly(true);
    press(*area, Qt::Key_Home);
    QCOMPARE(state(*area), QStringLiteral("one two\n|three"));
    press(*area, Qt::Key_Up);
    press(*area, Qt::ShiftModifier | Qt::Key_End);
    press(*area, Qt::ShiftModifier | Qt::Key_Left);
    QCOMPARE(state(*area), QStringLiteral("^one tw|o\nthree"));
    contextMenu(*area, QStringLiteral("Copy"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("one tw"));
    // Offset 10 lies inside "three" (offsets 8 to 13), so the double click selects that whole
    // word.
    doubleClick(*area, pointOf(*area, 10));
    QCOMPARE(area->selectedText(), QStringLiteral("three"));
}

void TestTextAreaEditing::twoMillionLines()
{
    const qsizetype lineCount = 2'000'000;
    QString big;
    // The loop adds 1,999,999 lines of "ab\n", and the last line "end" has no line break. That
    // makes 1,999,999 × 3 + 3 = 6,000,000 characters, which is exactly the reserved size.
    big.reserve(lineCount * 3);
    for (qsizetype i = 0; i < lineCount - 1; ++i)
        big += QLatin1String("ab\n");
    big += QLatin1String("end");
    const qsizetype size = big.size();
    area->setText(TextBuffer(std::move(big)));
    QCOMPARE(area->text().lineCount(), lineCount);
    QCOMPARE(area->text().size(), size);
    // After setText the caret starts at 0, and the scroll bar has a range to scroll.
    QCOMPARE(area->caret(), 0);
    QVERIFY(area->verticalScrollBar()->maximum() > 0);

    press(*area, Qt::ControlModifier | Qt::Key_End);
    // Ctrl+End puts the caret at offset 6,000,000, which lies on line index 1,999,999.
    QCOMPARE(area->caret(), size);
    QCOMPARE(area->text().lineOf(area->caret()), lineCount - 1);
    QVERIFY(caretInView(*area));
    // The view must have scrolled so that the last line is among the visible ones, within 100
    // lines of the top line.
    QVERIFY(area->firstVisibleLine() > lineCount - 100);

    QTest::keyClicks(area.get(), QStringLiteral("z"));
    // The typed "z" goes at the end of the last line.
    QCOMPARE(area->text().size(), size + 1);
    QCOMPARE(area->text().line(lineCount - 1), QStringLiteral("endz"));
    QVERIFY(caretInView(*area));

    press(*area, Qt::ControlModifier | Qt::Key_Z);
    QCOMPARE(area->text().line(lineCount - 1), QStringLiteral("end"));
    QCOMPARE(area->text().size(), size);
    // Only the typed "z" was in the history; setText added nothing that could be undone.
    QVERIFY(!area->isUndoAvailable());

    // PageUp must move the caret off the last line and scroll as needed to keep it in view.
    press(*area, Qt::Key_PageUp);
    QVERIFY(area->text().lineOf(area->caret()) < lineCount - 1);
    QVERIFY(caretInView(*area));
    press(*area, Qt::ControlModifier | Qt::Key_Home);
    QCOMPARE(area->caret(), 0);
    QCOMPARE(area->firstVisibleLine(), 0);
}

QTEST_MAIN(TestTextAreaEditing)
#include "tst_textarea_editing.moc"
