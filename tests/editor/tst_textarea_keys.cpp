// The text area's keys: moving and selecting, typing, the character code each key press
// carries, the keys left to the menus, and undo and redo by key.
#include "textareatestsupport.h"

using namespace Qt::StringLiterals;

using namespace textareatest;

// Each test gets a new, focused text area and an empty clipboard; cleanup destroys the area.
class TestTextAreaKeys : public QObject {
    Q_OBJECT
    std::unique_ptr<TextArea> area;

private slots:
    void init();
    void cleanup();

    void keys_data();
    void keys();
    void pageKeysMoveByTheView();
    void keyPressCarriesTheCharacterCode_data();
    void keyPressCarriesTheCharacterCode();
    void keyTextIsTyped_data();
    void keyTextIsTyped();
    void menuShortcutsAreLeftToTheMenus_data();
    void menuShortcutsAreLeftToTheMenus();
    void undoAndRedoKeys_data();
    void undoAndRedoKeys();
};

void TestTextAreaKeys::init()
{
    area = newTextArea();
    QVERIFY(QTest::qWaitForWindowActive(area.get()));
    area->setFocus();
    QGuiApplication::clipboard()->clear();
}

void TestTextAreaKeys::cleanup()
{
    area.reset();
}

void TestTextAreaKeys::keys_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QString>("after");
    // These aliases keep the rows short; ORing them with a key gives a QKeyCombination.
    const auto ctrl = Qt::ControlModifier, shift = Qt::ShiftModifier;

    // Editing
    QTest::newRow("typing at the caret") << "ab|c" << QKeySequence(Qt::Key_X) << "abx|c";
    // In these strings | stands for the caret and ^ for the anchor. The typed key replaces the
    // selection from the anchor to the caret.
    QTest::newRow("typing over a selection") << "a^bc|d" << QKeySequence(Qt::Key_X) << "ax|d";
    QTest::newRow("backspace") << "ab|c" << QKeySequence(Qt::Key_Backspace) << "a|c";
    QTest::newRow("backspace at the start") << "|abc" << QKeySequence(Qt::Key_Backspace) << "|abc";
    QTest::newRow("backspace joins lines") << "ab\n|cd" << QKeySequence(Qt::Key_Backspace) << "ab|cd";
    QTest::newRow("backspace takes the selection") << "a^bc|d" << QKeySequence(Qt::Key_Backspace) << "a|d";
    // When the caret sits before the anchor, backspace still removes the selection and not the
    // character before the caret.
    QTest::newRow("backspace takes a backward selection") << "a|bc^d" << QKeySequence(Qt::Key_Backspace) << "a|d";
    QTest::newRow("delete") << "a|bc" << QKeySequence(Qt::Key_Delete) << "a|c";
    QTest::newRow("delete at the end") << "abc|" << QKeySequence(Qt::Key_Delete) << "abc|";
    QTest::newRow("delete joins lines") << "ab|\ncd" << QKeySequence(Qt::Key_Delete) << "ab|cd";
    QTest::newRow("delete takes the selection") << "a|bc^d" << QKeySequence(Qt::Key_Delete) << "a|d";
    QTest::newRow("return splits the line") << "ab|cd" << QKeySequence(Qt::Key_Return) << "ab\n|cd";
    QTest::newRow("enter on the keypad") << "ab|cd" << QKeySequence(Qt::KeypadModifier | Qt::Key_Enter) << "ab\n|cd";
    QTest::newRow("return replaces the selection") << "a^bc|d" << QKeySequence(Qt::Key_Return) << "a\n|d";
    // Return at the end of the text leaves an empty last line with the caret on it.
    QTest::newRow("return at the end: empty last line") << "ab|" << QKeySequence(Qt::Key_Return) << "ab\n|";
    QTest::newRow("tab is typed") << "a|b" << QKeySequence(Qt::Key_Tab) << "a\t|b";
    // Escape leaves even the selection as it was.
    QTest::newRow("escape changes nothing") << "a^bc|d" << QKeySequence(Qt::Key_Escape) << "a^bc|d";
    // From the end of "one two", the word "two" goes and the space before it stays.
    QTest::newRow("ctrl+backspace deletes back to the word start")
        << "one two|" << QKeySequence(ctrl | Qt::Key_Backspace) << "one |";
    // Ctrl+Delete removes "one" and the space after it, up to the start of "two".
    QTest::newRow("ctrl+delete deletes to the next word")
        << "|one two" << QKeySequence(ctrl | Qt::Key_Delete) << "|two";
    // Ctrl+K deletes to the end of the line where the desktop binds it so (X11).
    if (QKeySequence::keyBindings(QKeySequence::DeleteEndOfLine).contains(QKeySequence(ctrl | Qt::Key_K))) {
        QTest::newRow("ctrl+k deletes to the end of the line")
            << QStringLiteral("ab|cd\nef") << QKeySequence(ctrl | Qt::Key_K) << QStringLiteral("ab|\nef");
        // At the end of a line, Ctrl+K leaves the line break, so the next line is not joined on.
        QTest::newRow("ctrl+k at the end of the line")
            << QStringLiteral("abcd|\nef") << QKeySequence(ctrl | Qt::Key_K) << QStringLiteral("abcd|\nef");
    }
    // A character outside the basic plane is two UTF-16 units; no key splits it.
    const QString emoji = QStringLiteral("\U0001F600");
    QTest::newRow("backspace takes a whole emoji") << u"a"_s + emoji + u"|b"_s << QKeySequence(Qt::Key_Backspace) << u"a|b"_s;
    QTest::newRow("delete takes a whole emoji") << u"a|"_s + emoji + u"b"_s << QKeySequence(Qt::Key_Delete) << u"a|b"_s;
    QTest::newRow("left steps over a whole emoji") << u"a"_s + emoji + u"|b"_s << QKeySequence(Qt::Key_Left)
                                                   << u"a|"_s + emoji + u"b"_s;
    // The anchor stays before the emoji and the caret moves past both of its units.
    QTest::newRow("shift+right selects a whole emoji") << u"a|"_s + emoji + u"b"_s << QKeySequence(shift | Qt::Key_Right)
                                                       << u"a^"_s + emoji + u"|b"_s;

    // Characters and lines
    QTest::newRow("left") << "ab|c" << QKeySequence(Qt::Key_Left) << "a|bc";
    // At the start of the text there is nowhere to go, so the caret stays put.
    QTest::newRow("left at the start") << "|ab" << QKeySequence(Qt::Key_Left) << "|ab";
    QTest::newRow("left over a line break") << "ab\n|cd" << QKeySequence(Qt::Key_Left) << "ab|\ncd";
    QTest::newRow("right over a line break") << "ab|\ncd" << QKeySequence(Qt::Key_Right) << "ab\n|cd";
    QTest::newRow("right at the end") << "ab|" << QKeySequence(Qt::Key_Right) << "ab|";
    // Right-to-left text (Hebrew alef, bet, gimel, drawn from right to left): the arrows
    // move the way they point, as the caret is drawn.
    QTest::newRow("right in hebrew goes back in the text")
        << QStringLiteral("\u05D0\u05D1|\u05D2") << QKeySequence(Qt::Key_Right) << QStringLiteral("\u05D0|\u05D1\u05D2");
    // At offset 1, Left moves on to offset 2, because in right-to-left text the next character is
    // drawn to the left.
    QTest::newRow("left in hebrew goes on in the text")
        << QStringLiteral("\u05D0|\u05D1\u05D2") << QKeySequence(Qt::Key_Left) << QStringLiteral("\u05D0\u05D1|\u05D2");
    // At the end of a right-to-left line, Left carries on past the line break to the start of the
    // next line.
    QTest::newRow("left off the end of a hebrew line: the next line")
        << QStringLiteral("\u05D0\u05D1\u05D2|\nabc") << QKeySequence(Qt::Key_Left)
        << QStringLiteral("\u05D0\u05D1\u05D2\n|abc");
    // At the start of a right-to-left line, Right goes back to the end of the line before.
    QTest::newRow("right off the start of a hebrew line: the line before")
        << QStringLiteral("abc\n|\u05D0\u05D1\u05D2") << QKeySequence(Qt::Key_Right)
        << QStringLiteral("abc|\n\u05D0\u05D1\u05D2");
    QTest::newRow("shift+left in hebrew selects on") << QStringLiteral("|\u05D0\u05D1\u05D2")
                                                     << QKeySequence(shift | Qt::Key_Left)
                                                     << QStringLiteral("^\u05D0|\u05D1\u05D2");
    // The anchor stays at 2 and the caret moves to 1.
    QTest::newRow("shift+left selects") << "ab|c" << QKeySequence(shift | Qt::Key_Left) << "a|b^c";
    QTest::newRow("shift+right extends") << "a^b|cd" << QKeySequence(shift | Qt::Key_Right) << "a^bc|d";
    QTest::newRow("shift+left shrinks") << "a^bc|d" << QKeySequence(shift | Qt::Key_Left) << "a^b|cd";
    // Three presses from offset 1 step over "b", then the line break, then "c", leaving the caret
    // at 4.
    QTest::newRow("shift+right across a line break")
        << "a|b\ncd" << QKeySequence(shift | Qt::Key_Right, shift | Qt::Key_Right, shift | Qt::Key_Right) << "a^b\nc|d";
    // The caret keeps column 2 as it moves to the other line.
    QTest::newRow("up keeps the column") << "xxx\nxx|x" << QKeySequence(Qt::Key_Up) << "xx|x\nxxx";
    QTest::newRow("down keeps the column") << "xx|x\nxxx" << QKeySequence(Qt::Key_Down) << "xxx\nxx|x";
    QTest::newRow("down to a shorter line: its end") << "xxxx|x\nxx" << QKeySequence(Qt::Key_Down) << "xxxxx\nxx|";
    QTest::newRow("the column survives a shorter line")
        << "xxxx|x\nxx\nxxxxx" << QKeySequence(Qt::Key_Down, Qt::Key_Down) << "xxxxx\nxx\nxxxx|x";
    // After a trailing line break there is an empty last line, and Down can reach it.
    QTest::newRow("down onto the empty last line") << "ab|c\n" << QKeySequence(Qt::Key_Down) << "abc\n|";
    QTest::newRow("shift+down selects") << "xx|x\nxxx" << QKeySequence(shift | Qt::Key_Down) << "xx^x\nxx|x";
    QTest::newRow("home") << "ab\ncd|ef" << QKeySequence(Qt::Key_Home) << "ab\n|cdef";
    QTest::newRow("end") << "ab\nc|def\ngh" << QKeySequence(Qt::Key_End) << "ab\ncdef|\ngh";
    QTest::newRow("shift+home") << "ab\ncd|ef" << QKeySequence(shift | Qt::Key_Home) << "ab\n|cd^ef";
    QTest::newRow("shift+end") << "ab\nc|def\ngh" << QKeySequence(shift | Qt::Key_End) << "ab\nc^def|\ngh";
    QTest::newRow("ctrl+home") << "ab\ncd|ef" << QKeySequence(ctrl | Qt::Key_Home) << "|ab\ncdef";
    QTest::newRow("ctrl+end") << "a|b\ncd" << QKeySequence(ctrl | Qt::Key_End) << "ab\ncd|";
    QTest::newRow("ctrl+shift+home") << "ab\nc|d" << QKeySequence(ctrl | shift | Qt::Key_Home) << "|ab\nc^d";
    QTest::newRow("ctrl+shift+end") << "a|b\ncd" << QKeySequence(ctrl | shift | Qt::Key_End) << "a^b\ncd|";

    // Words
    QTest::newRow("ctrl+left: start of the word") << "one tw|o three" << QKeySequence(ctrl | Qt::Key_Left)
                                                  << "one |two three";
    // From the start of a word, Ctrl+Left goes to the start of the word before.
    QTest::newRow("ctrl+left: the word before") << "one |two" << QKeySequence(ctrl | Qt::Key_Left) << "|one two";
    QTest::newRow("ctrl+right: start of the next word") << "o|ne two" << QKeySequence(ctrl | Qt::Key_Right)
                                                        << "one |two";
    // Inside the last word there is no next word, so Ctrl+Right goes to the end of the text.
    QTest::newRow("ctrl+right at the last word") << "one t|wo" << QKeySequence(ctrl | Qt::Key_Right) << "one two|";
    // Two presses from offset 0 stop at the starts of the following words, 4 and then 8, with the
    // anchor left at 0.
    QTest::newRow("ctrl+shift+right selects words")
        << "|one two three" << QKeySequence(ctrl | shift | Qt::Key_Right, ctrl | shift | Qt::Key_Right)
        << "^one two |three";
    // The anchor stays at 7 and the caret goes to the start of "two", offset 4.
    QTest::newRow("ctrl+shift+left selects a word") << "one two|" << QKeySequence(ctrl | shift | Qt::Key_Left)
                                                    << "one |two^";
}

void TestTextAreaKeys::keys()
{
    QFETCH(QString, before);
    QFETCH(QKeySequence, keys);
    QFETCH(QString, after);
    set(*area, before);
    // This first checks that set and state agree, so a wrong row is caught before any key is
    // pressed.
    QCOMPARE(state(*area), before);
    // A QKeySequence holds up to four combinations, and each one is pressed in turn.
    for (int i = 0; i < keys.count(); ++i)
        press(*area, keys[i]);
    QCOMPARE(state(*area), after);
}

void TestTextAreaKeys::pageKeysMoveByTheView()
{
    area->setPlainText(lines(300));
    // Integer division gives the number of whole lines in view; more than three are needed for the
    // tolerance below to mean anything.
    const int linesInView = area->viewport()->height() / area->lineHeight();
    QVERIFY(linesInView > 3);

    press(*area, Qt::Key_PageDown);
    const qsizetype pageLine = area->text().lineOf(area->caret());
    // One page may move a little less or more than the visible lines (from two fewer to one more),
    // to allow for overlap and partly shown lines.
    QVERIFY2(pageLine >= linesInView - 2 && pageLine <= linesInView + 1,
             qPrintable(QStringLiteral("moved %1 lines, %2 in view").arg(pageLine).arg(linesInView)));
    QVERIFY(!area->hasSelection());
    press(*area, Qt::Key_PageDown);
    // The second page moves the same distance again.
    QCOMPARE(area->text().lineOf(area->caret()), 2 * pageLine);
    QVERIFY(caretInView(*area));
    QVERIFY(area->firstVisibleLine() > 0);

    // Two PageUps undo the two PageDowns, taking the caret back to offset 0 and the view back to
    // the top.
    press(*area, Qt::Key_PageUp);
    press(*area, Qt::Key_PageUp);
    QCOMPARE(area->caret(), 0);
    QCOMPARE(area->firstVisibleLine(), 0);

    // Shift+PageDown keeps the anchor at 0 and moves the caret one page down, which selects the
    // text in between.
    press(*area, Qt::ShiftModifier | Qt::Key_PageDown);
    QCOMPARE(area->anchor(), 0);
    QCOMPARE(area->text().lineOf(area->caret()), pageLine);
}

void TestTextAreaKeys::keyPressCarriesTheCharacterCode_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("code");
    // The expected code is the value of the character in the text, not of the Qt key. So Shift+A
    // gives 65, Ctrl+B gives 2, and the euro sign gives 8364 even with Key_unknown.
    QTest::newRow("letter") << int(Qt::Key_A) << "a" << 0 << 97;
    QTest::newRow("capital") << int(Qt::Key_A) << "A" << int(Qt::ShiftModifier) << 65;
    QTest::newRow("escape") << int(Qt::Key_Escape) << "\x1b" << 0 << 27;
    QTest::newRow("backspace") << int(Qt::Key_Backspace) << "\b" << 0 << 8;
    QTest::newRow("return") << int(Qt::Key_Return) << "\r" << 0 << 13;
    QTest::newRow("tab") << int(Qt::Key_Tab) << "\t" << 0 << 9;
    QTest::newRow("ctrl+b") << int(Qt::Key_B) << "\x02" << int(Qt::ControlModifier) << 2;
    QTest::newRow("accented letter") << int(Qt::Key_Eacute) << QStringLiteral("\u00e9") << 0 << 233;
    QTest::newRow("euro sign") << int(Qt::Key_unknown) << QStringLiteral("\u20ac") << 0 << 8364;
}

void TestTextAreaKeys::keyPressCarriesTheCharacterCode()
{
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(int, modifiers);
    QFETCH(int, code);
    set(*area, QStringLiteral("xy|"));
    QList<int> codes;
    QStringList textWhenTold;
    // Each time keyPress is emitted, the lambda records the code and the text as it stands at that
    // moment.
    connect(area.get(), &TextArea::keyPress, this, [&](int keyAscii) {
        codes << keyAscii;
        textWhenTold << area->toPlainText();
    });
    pressText(*area, Qt::Key(key), text, Qt::KeyboardModifiers(modifiers));
    // Exactly one keyPress signal comes per key press.
    QCOMPARE(codes, QList<int>{code});
    // Told before the key does anything.
    QCOMPARE(textWhenTold, QStringList{QStringLiteral("xy")});
}

void TestTextAreaKeys::keyTextIsTyped_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("after");
    // The modifiers are stored as ints so they fit the int column, and are turned back into
    // KeyboardModifiers when used.
    const int shift = Qt::ShiftModifier, ctrl = Qt::ControlModifier, alt = Qt::AltModifier;
    QTest::newRow("emoji") << QStringLiteral("\U0001F600") << 0 << QStringLiteral("x\U0001F600|");
    QTest::newRow("gothic letter hwair") << QStringLiteral("\U00010348") << 0 << QStringLiteral("x\U00010348|");
    // The zero-width non-joiner comes with Shift held, and it must still be typed.
    QTest::newRow("zero-width non-joiner (Shift+Space, Persian)") << QStringLiteral("\u200C") << shift
                                                                  << QStringLiteral("x\u200C|");
    QTest::newRow("soft hyphen") << QStringLiteral("\u00AD") << 0 << QStringLiteral("x\u00AD|");
    QTest::newRow("left-to-right mark") << QStringLiteral("\u200E") << 0 << QStringLiteral("x\u200E|");
    // With Ctrl+Shift a right-to-left mark is typed, while Ctrl+Shift with a letter is not (two
    // rows below). So the character decides, not the modifiers alone.
    QTest::newRow("right-to-left mark with Ctrl+Shift") << QStringLiteral("\u200F") << ctrl + shift
                                                        << QStringLiteral("x\u200F|");
    QTest::newRow("private use") << QStringLiteral("\uE000") << 0 << QStringLiteral("x\uE000|");
    // AltGr reaches Qt as Ctrl+Alt on some systems, so "@" must be typed even though Ctrl is held.
    QTest::newRow("AltGr as Ctrl+Alt") << QStringLiteral("@") << ctrl + alt << QStringLiteral("x@|");
    QTest::newRow("Ctrl+Shift with a letter types nothing") << QStringLiteral("Q") << ctrl + shift << QStringLiteral("x|");
    // A control character with Ctrl is not typed.
    QTest::newRow("a control character types nothing") << QStringLiteral("\x02") << ctrl << QStringLiteral("x|");
}

// Characters a keyboard layout gives without an input method are typed, as in Qt's own
// text widgets.
void TestTextAreaKeys::keyTextIsTyped()
{
    QFETCH(QString, text);
    QFETCH(int, modifiers);
    QFETCH(QString, after);
    set(*area, QStringLiteral("x|"));
    // Key_unknown leaves only the text and the modifiers to decide what gets typed.
    pressText(*area, Qt::Key_unknown, text, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(state(*area), after);
}

void TestTextAreaKeys::menuShortcutsAreLeftToTheMenus_data()
{
    QTest::addColumn<QKeySequence>("key");
    // Each row's key is also one of the eight shortcuts handed to the area in the test.
    for (const char *key : {"Ctrl+A", "Ctrl+C", "Ctrl+V", "Ctrl+X", "Ctrl+N", "Ctrl+O", "Ctrl+S", "Ctrl+Q"})
        QTest::newRow(key) << QKeySequence(QString::fromLatin1(key));
}

void TestTextAreaKeys::menuShortcutsAreLeftToTheMenus()
{
    QFETCH(QKeySequence, key);
    QWidget window;
    // The area lives inside a window whose QAction has the row's key as its shortcut, so the key
    // has somewhere else to go.
    auto *inWindow = new TextArea(&window, QStringLiteral("ctrlTextEdit"));
    inWindow->setGeometry(0, 0, 300, 200);
    QList<QKeySequence> menuKeys;
    // The same eight sequences as the rows, in a different order, are handed to the area as the
    // menus' shortcuts.
    for (const char *k : {"Ctrl+N", "Ctrl+O", "Ctrl+S", "Ctrl+A", "Ctrl+Q", "Ctrl+X", "Ctrl+C", "Ctrl+V"})
        menuKeys << QKeySequence(QString::fromLatin1(k));
    inWindow->setMenuShortcuts(menuKeys);
    auto *command = new QAction(&window);
    command->setShortcut(key);
    window.addAction(command);
    QSignalSpy commandRun(command, &QAction::triggered);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    inWindow->setFocus();
    // With "pasted" on the clipboard and "two" selected, a key the area wrongly kept would show up
    // in the text, the selection or the clipboard.
    QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
    set(*inWindow, QStringLiteral("one ^two| three"));

    // If the area accepted the ShortcutOverride, Qt would give the key to the area instead of
    // firing the window's action.
    QKeyEvent override(QEvent::ShortcutOverride, key[0].key(), key[0].keyboardModifiers());
    QApplication::sendEvent(inWindow, &override);
    QVERIFY2(!override.isAccepted(), "the text area claimed a key of the menus");

    QSignalSpy changed(inWindow, &TextArea::textChanged);
    // A real key click must fire the action exactly once and leave the area untouched.
    QTest::keyClick(inWindow, key[0].key(), key[0].keyboardModifiers());
    QCOMPARE(commandRun.count(), 1);
    QCOMPARE(state(*inWindow), QStringLiteral("one ^two| three"));
    QCOMPARE(changed.count(), 0);
    // The clipboard still holds "pasted", so Ctrl+C and Ctrl+X did not copy "two".
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("pasted"));
}

void TestTextAreaKeys::undoAndRedoKeys_data()
{
    // Each row holds one of the two redo bindings; undo is always Ctrl+Z.
    QTest::addColumn<QKeySequence>("redoKey");
    QTest::newRow("ctrl+shift+z") << QKeySequence(Qt::ControlModifier | Qt::ShiftModifier | Qt::Key_Z);
    QTest::newRow("ctrl+y") << QKeySequence(Qt::ControlModifier | Qt::Key_Y);
}

void TestTextAreaKeys::undoAndRedoKeys()
{
    QFETCH(QKeySequence, redoKey);
    const QKeyCombination undoKey = Qt::ControlModifier | Qt::Key_Z;
    QVERIFY(!area->isUndoAvailable());
    // The Left press splits the typing into two steps: "ab", then the "x" typed at offset 1.
    QTest::keyClicks(area.get(), QStringLiteral("ab"));
    press(*area, Qt::Key_Left);
    QTest::keyClicks(area.get(), QStringLiteral("x"));
    QCOMPARE(state(*area), QStringLiteral("ax|b"));

    press(*area, undoKey);
    QCOMPARE(state(*area), QStringLiteral("a|b"));
    press(*area, undoKey);
    // The second undo takes back "ab" and empties the text.
    QCOMPARE(state(*area), QStringLiteral("|"));
    QVERIFY(!area->isUndoAvailable());
    press(*area, undoKey);   // nothing left: nothing happens
    QCOMPARE(state(*area), QStringLiteral("|"));

    // The extra undo with nothing left to undo did not lose the redo history.
    QVERIFY(area->isRedoAvailable());
    // Only the first combination of the row's sequence is pressed.
    press(*area, redoKey[0]);
    QCOMPARE(state(*area), QStringLiteral("ab|"));
    press(*area, redoKey[0]);
    QCOMPARE(state(*area), QStringLiteral("ax|b"));
    QVERIFY(!area->isRedoAvailable());
    // With nothing left to redo, the key leaves the text as it is.
    press(*area, redoKey[0]);
    QCOMPARE(state(*area), QStringLiteral("ax|b"));
}

QTEST_MAIN(TestTextAreaKeys)
#include "tst_textarea_keys.moc"
