// The editor's text area as its user meets it: keys, mouse, undo, the context menu, the
// clipboard, scrolling, input methods and screen readers, and a document of two million
// lines that must behave like a short one.
//
// States are written as text with the caret as '|' and, when something is selected, the
// anchor as '^': "ab^cd|e" is "abcde" with "cd" selected from left to right.
#include "editor/textarea.h"
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QtTest>
#include <functional>

using namespace Qt::StringLiterals;
#ifdef TAVOLIN_TEST_PLATFORM_ACCESSIBILITY
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#endif

using editor::TextArea;
using editor::TextBuffer;

namespace {

// Holds a state parsed from the notation: the text with both marks taken out, and the anchor and
// caret as offsets into that text. The two offsets are equal when nothing is selected.
struct Notation {
    QString text;
    qsizetype anchor = 0, caret = 0;
};

// Takes the notation by value, so the removals below change only its own copy.
Notation parse(QString notation)
{
    // Each mark's index counts the other mark whenever that mark comes first, so the later one is
    // moved back by one. For "ab^cd|e", '^' is at 2 and '|' is at 5, which gives anchor 2 and
    // caret 4.
    Notation n;
    const qsizetype anchorMark = notation.indexOf(QLatin1Char('^'));
    const qsizetype caretMark = notation.indexOf(QLatin1Char('|'));
    // Every notation must carry a caret mark. Without one, indexOf returns -1 and the assertion
    // stops a debug build.
    Q_ASSERT(caretMark >= 0);
    if (anchorMark < 0) {
        // With no '^' nothing is selected, so the anchor sits on the caret.
        n.anchor = n.caret = caretMark;
    } else {
        n.anchor = anchorMark < caretMark ? anchorMark : anchorMark - 1;
        n.caret = caretMark < anchorMark ? caretMark : caretMark - 1;
    }
    // The offsets are taken before the marks are stripped. remove() drops every '^' and '|', so
    // the text itself must hold neither character.
    n.text = notation.remove(QLatin1Char('^')).remove(QLatin1Char('|'));
    return n;
}

// The reverse of parse: it writes the area's text with its caret and anchor marks. A test can then
// compare one string with the expected notation, and set followed by state gives the same notation
// back.
QString state(const TextArea &area)
{
    QString text = area.toPlainText();
    const qsizetype caret = area.caret(), anchor = area.anchor();
    // With no selection only the caret mark is written.
    if (anchor == caret)
        return text.insert(caret, QLatin1Char('|'));
    // The later mark first, so the earlier position stays where it is.
    if (anchor > caret)
        return text.insert(anchor, QLatin1Char('^')).insert(caret, QLatin1Char('|'));
    // The caret is the later position here. On "abcde" with anchor 2 and caret 4, '|' goes in at 4
    // ("abcd|e") and then '^' goes in at 2 ("ab^cd|e").
    return text.insert(caret, QLatin1Char('|')).insert(anchor, QLatin1Char('^'));
}

// Puts the area into a notation's state. The text comes first because setting the text puts the
// caret back at the start (see settingTheTextStartsAfresh). Only then are the anchor and caret
// selected.
void set(TextArea &area, const QString &notation)
{
    const Notation n = parse(notation);
    area.setPlainText(n.text);
    area.setSelection(n.anchor, n.caret);
}

// Where a position is on screen: the middle of the caret drawn there.
QPoint pointOf(TextArea &area, qsizetype position)
{
    // The selection is saved because moving the caret to measure a position drops it.
    const qsizetype anchor = area.anchor(), caret = area.caret();
    // The caret is moved to the position only so that its rectangle can be read.
    area.setCaret(position);
    const QPoint point = area.caretRect().center();
    // Restores the selection, so asking for a point leaves the state as it was. clickPutsTheCaret
    // relies on this: it clicks into a selection that must still be there.
    area.setSelection(anchor, caret);
    return point;
}

// Asks as an input method does, through the event that the focus widget answers.
QVariant imQuery(TextArea &area, Qt::InputMethodQuery query)
{
    // sendEvent delivers the query at once, so the focus widget's answer is already in the event
    // when the call returns.
    QInputMethodQueryEvent event(query);
    QApplication::sendEvent(&area, &event);
    return event.value(query);
}

bool caretInView(const TextArea &area)
{
    // The whole caret rectangle must lie inside the viewport, not only its centre.
    return area.viewport()->rect().contains(area.caretRect());
}

QString lines(int count)
{
    QStringList all;
    for (int i = 0; i < count; ++i)
        all << QStringLiteral("line %1").arg(i);
    return all.join(QLatin1Char('\n'));
}

void press(TextArea &area, QKeyCombination key)
{
    // One click of a key with its modifiers, taken from a QKeyCombination such as one element of a
    // QKeySequence.
    QTest::keyClick(&area, key.key(), key.keyboardModifiers());
}

// Sends the press and the release with the given text as the key event's text. A key code that
// carries no character of its own, such as Qt::Key_unknown, can still bring a character, as a
// keyboard layout would.
void pressText(TextArea &area, Qt::Key key, const QString &text, Qt::KeyboardModifiers modifiers = {})
{
    QTest::sendKeyEvent(QTest::Press, &area, key, text, modifiers);
    QTest::sendKeyEvent(QTest::Release, &area, key, text, modifiers);
}

void doubleClick(TextArea &area, QPoint point)
{
    // The single click comes before the double-click event, as a real double-click starts. The
    // closing release ends the press, so no drag or word-selection gesture stays open.
    QTest::mouseClick(area.viewport(), Qt::LeftButton, {}, point);
    QTest::mouseDClick(area.viewport(), Qt::LeftButton, {}, point);
    QTest::mouseRelease(area.viewport(), Qt::LeftButton, {}, point);
}

void drag(TextArea &area, QPoint from, QPoint to)
{
    // The press, one move to the midpoint, one move to the end, then the release. The midpoint
    // gives the area a move between the two ends, as a hand would.
    QTest::mousePress(area.viewport(), Qt::LeftButton, {}, from);
    QTest::mouseMove(area.viewport(), (from + to) / 2);
    QTest::mouseMove(area.viewport(), to);
    QTest::mouseRelease(area.viewport(), Qt::LeftButton, {}, to);
}

QString caption(const QAction *action)
{
    // Drops every '&' mnemonic mark and everything from a tab on, where the shortcut text is
    // shown. An action text of "&Copy\tCtrl+C" therefore reads "Copy".
    return action->text().remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0);
}

// Catches the context menu when it is shown and hands it to a function on the next turn of
// the event loop (the menu's own, should it run one), while the menu is up.
class MenuCatcher : public QObject {
public:
    // The filter is installed on the whole application when the catcher is built and removed when
    // it is destroyed. It catches menus only while the catcher is alive, and contextMenu keeps it
    // alive for the length of one call.
    explicit MenuCatcher(std::function<void(QMenu *)> use) : m_use(std::move(use)) { qApp->installEventFilter(this); }
    ~MenuCatcher() override { qApp->removeEventFilter(this); }
    bool used = false;

protected:
    // Only the first QMenu that is shown is taken; m_caught lets every later one pass. The work is
    // queued rather than done here because, at Show time, the menu is not yet up.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *menu = qobject_cast<QMenu *>(watched);
        if (menu && event->type() == QEvent::Show && !m_caught) {
            m_caught = true;
            // The queued call captures the menu pointer. It runs on a later turn of whichever
            // event loop is running, which may be the menu's own.
            QMetaObject::invokeMethod(this, [this, menu] {
                m_use(menu);
                used = true;
                // Clicking an entry normally closes the menu. When no entry was clicked, closing
                // it here ends any loop the menu runs, so the right-click returns to the test.
                if (menu->isVisible())
                    menu->close();
            }, Qt::QueuedConnection);
        }
        // Returning false lets the Show event go on to the menu unchanged.
        return false;
    }

private:
    std::function<void(QMenu *)> m_use;
    // Set as soon as the menu is seen. `used` turns true only after the function has run, and that
    // is what contextMenu waits for.
    bool m_caught = false;
};

// One visible entry of the menu, read while the menu was up.
struct MenuEntry {
    QString caption;
    bool enabled;
};

// Right-clicks the text area, notes what its menu offers and clicks the entry `choice`
// (a caption without its underline mark), or closes the menu when there is none.
QList<MenuEntry> contextMenu(TextArea &area, const QString &choice = QString())
{
    // Filled by the catcher's function through a reference capture. This is valid because the
    // catcher lives only inside this call.
    QList<MenuEntry> entries;
    // Records the non-separator, visible actions in menu order. It clicks the centre of the entry
    // whose caption equals `choice`; when none matches, nothing is clicked and the catcher closes
    // the menu.
    MenuCatcher catcher([&](QMenu *menu) {
        QAction *chosen = nullptr;
        for (QAction *action : menu->actions()) {
            if (action->isSeparator() || !action->isVisible())
                continue;
            entries.append({caption(action), action->isEnabled()});
            if (caption(action) == choice)
                chosen = action;
        }
        if (chosen)
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(chosen).center());
    });
    // The context-menu event is sent straight to the viewport's centre with its global position,
    // as a right mouse click would produce it, without a real button press.
    const QPoint point = area.viewport()->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, point, area.viewport()->mapToGlobal(point));
    QApplication::sendEvent(area.viewport(), &event);
    // When the menu is shown without a loop of its own, these turns run the queued call. When it
    // ran inside the menu's loop, `used` is already true and the waiting ends at once. The 100
    // turns keep the test from hanging.
    for (int turn = 0; turn < 100 && !catcher.used; ++turn)
        QCoreApplication::processEvents();
    // Only a warning. The caller's comparisons then fail on the empty list or the unchanged text.
    if (!catcher.used)
        qWarning("no context menu came up");
    return entries;
}

// Keeps the captions of the enabled entries in menu order, so a test can compare them with one
// list.
QStringList enabledEntries(const QList<MenuEntry> &entries)
{
    QStringList enabled;
    for (const MenuEntry &entry : entries)
        if (entry.enabled)
            enabled << entry.caption;
    return enabled;
}

// What a screen reader is told, with the text it would read back at that moment.
struct AccessibleNote {
    // The event type as delivered. Only text insertions, removals and caret moves are kept.
    QAccessible::Event type;
    // For an insertion or removal this is where the change starts; for a caret move it is the
    // caret's new position.
    qsizetype position;
    QString text;        // inserted or removed text
    QString textNow;     // the whole text as the reader finds it when told
};
// A global list, because the update handler is a plain function pointer with no context of its
// own. accessibleEventsOnTyping clears it before it listens.
QList<AccessibleNote> accessibleNotes;

void noteAccessibleEvent(QAccessibleEvent *event)
{
    // The position starts at -1. Every kind of note that is stored sets it below.
    AccessibleNote note{event->type(), -1, QString(), QString()};
    // The text is read through the event's own interface at the moment the event arrives. textNow
    // therefore shows whether the change had already been made when the reader was told.
    if (QAccessibleInterface *iface = event->accessibleInterface())
        if (QAccessibleTextInterface *text = iface->textInterface())
            note.textNow = text->text(0, text->characterCount());
    switch (event->type()) {
    case QAccessible::TextInserted: {
        // Each cast relies on the event's type, checked by the switch, matching its class.
        auto *inserted = static_cast<QAccessibleTextInsertEvent *>(event);
        note.position = inserted->changePosition();
        note.text = inserted->textInserted();
        break;
    }
    case QAccessible::TextRemoved: {
        auto *removed = static_cast<QAccessibleTextRemoveEvent *>(event);
        note.position = removed->changePosition();
        note.text = removed->textRemoved();
        break;
    }
    case QAccessible::TextCaretMoved:
        note.position = static_cast<QAccessibleTextCursorEvent *>(event)->cursorPosition();
        break;
    default:
        // Other accessibility events, such as focus or state changes, are not recorded.
        return;
    }
    accessibleNotes << note;
}

// Screen readers are told of changes only while the platform says one is listening; the
// test says so itself, as a reader's arrival would.
bool listenAsScreenReader()
{
#ifdef TAVOLIN_TEST_PLATFORM_ACCESSIBILITY
    // Only in builds that define this macro, and through Qt's private platform API, the platform
    // is told that assistive technology is active.
    if (QPlatformAccessibility *platform = QGuiApplicationPrivate::platformIntegration()->accessibility())
        platform->setActive(true);
#endif
    // Elsewhere this only reports whether something else has already made accessibility active. A
    // false result makes the caller skip.
    return QAccessible::isActive();
}

class DragMoveCounter : public QObject {
public:
    // Counts through a pointer into the caller's int. That int must outlive the filter; in
    // dragMovesTextAsOneStep the counter is declared after it, so the counter is destroyed first.
    explicit DragMoveCounter(int *count) : m_count(count) {}

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Every DragMove the watched object receives is counted. Returning false lets the viewport
        // still handle it.
        if (event->type() == QEvent::DragMove)
            ++*m_count;
        return false;
    }

private:
    int *m_count;
};

using Action = std::function<void(TextArea &)>;

} // namespace

// Lets a std::function be a data column, so a test's rows can carry their own setup or action as
// lambdas.
Q_DECLARE_METATYPE(Action)

class TestTextArea : public QObject {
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
    void undoStepsFollowTheTyping();
    void undoBringsTheSelectionBack();
    void newEditAfterUndoDropsRedo();
    void settingTheTextStartsAfresh();

    void contextMenuEntries_data();
    void contextMenuEntries();
    void contextMenuCommands();
    void clipboardRoundTrip();
    void middleClickPastesTheSelection();

    void textChangedForEveryChange_data();
    void textChangedForEveryChange();
    void unicodeLineBreaksBreakLines_data();
    void unicodeLineBreaksBreakLines();

    void caretGeometryRoundTrip();
    void clickPutsTheCaret_data();
    void clickPutsTheCaret();
    void clickBesideTheText();
    void dragSelects_data();
    void dragSelects();
    void shiftClickExtends();
    void doubleClickSelectsAWord();
    void tripleClickSelectsALine();
    void textDroppedIn();
    void dragMovesTextAsOneStep_data();
    void dragMovesTextAsOneStep();

    void linesAreMeasuredAfterEdits();
    void bothScrollBarsAlwaysShown();
    void verticalRangeFollowsTheLines();
    void caretKeptInViewOnALongText();
    void longLineScrollsSideways();
    void sidewaysRangeShrinksWithTheLongestLine();
    void fontChangesTheLineHeight();

    void readOnlyRefusesChanges_data();
    void readOnlyRefusesChanges();
    void readOnlyKeepsNavigationAndCopy();

    void inputMethodPreeditAndCommit();
    void inputMethodQueries();
    void inputMethodSelectsInTheLine();

    void accessibleText();
    void accessibleEditing();
    void accessibleEventsOnTyping();

    void twoMillionLines();
};

// Runs before every test function and every data row, so each one gets a new area, fresh undo
// history and a known size.
void TestTextArea::init()
{
    // The area is built with no parent, so it is a top-level window of its own.
    area = std::make_unique<TextArea>(nullptr, QStringLiteral("ctrlTextEdit"));
    QFont font(QStringLiteral("Times New Roman"));
    font.setPointSizeF(11.25);
    // A fixed font and a 320×200 size keep the line height and the page size the same on every
    // run. Three hundred lines then overflow the view, and 120 'w' characters overflow its width.
    area->setFont(font);
    area->resize(320, 200);
    area->show();
    // Key events and focus need an active window. If the window never becomes active, QVERIFY ends
    // the test here.
    area->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(area.get()));
    area->setFocus();
    // Each test starts with nothing to paste. The context-menu rows rely on Paste being disabled
    // unless they set clipboard text themselves.
    QGuiApplication::clipboard()->clear();
}

void TestTextArea::cleanup()
{
    // Destroys the area after each test, so no window, selection or history carries over.
    area.reset();
}

void TestTextArea::keys_data()
{
    // Each row pairs a starting state and an ending state in the notation, with the keys pressed
    // between them.
    QTest::addColumn<QString>("before");
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QString>("after");
    const auto ctrl = Qt::ControlModifier, shift = Qt::ShiftModifier;

    // Editing
    QTest::newRow("typing at the caret") << "ab|c" << QKeySequence(Qt::Key_X) << "abx|c";
    // The selection "bc" is replaced by the typed letter, and the caret ends after it.
    QTest::newRow("typing over a selection") << "a^bc|d" << QKeySequence(Qt::Key_X) << "ax|d";
    QTest::newRow("backspace") << "ab|c" << QKeySequence(Qt::Key_Backspace) << "a|c";
    // Backspace at the very start has nothing to take, so the state stays as it was.
    QTest::newRow("backspace at the start") << "|abc" << QKeySequence(Qt::Key_Backspace) << "|abc";
    QTest::newRow("backspace joins lines") << "ab\n|cd" << QKeySequence(Qt::Key_Backspace) << "ab|cd";
    QTest::newRow("backspace takes the selection") << "a^bc|d" << QKeySequence(Qt::Key_Backspace) << "a|d";
    // The selection is taken whichever way it runs: here the caret is before the anchor.
    QTest::newRow("backspace takes a backward selection") << "a|bc^d" << QKeySequence(Qt::Key_Backspace) << "a|d";
    QTest::newRow("delete") << "a|bc" << QKeySequence(Qt::Key_Delete) << "a|c";
    QTest::newRow("delete at the end") << "abc|" << QKeySequence(Qt::Key_Delete) << "abc|";
    QTest::newRow("delete joins lines") << "ab|\ncd" << QKeySequence(Qt::Key_Delete) << "ab|cd";
    QTest::newRow("delete takes the selection") << "a|bc^d" << QKeySequence(Qt::Key_Delete) << "a|d";
    QTest::newRow("return splits the line") << "ab|cd" << QKeySequence(Qt::Key_Return) << "ab\n|cd";
    // Enter on the keypad comes with KeypadModifier and acts as Return does.
    QTest::newRow("enter on the keypad") << "ab|cd" << QKeySequence(Qt::KeypadModifier | Qt::Key_Enter) << "ab\n|cd";
    QTest::newRow("return replaces the selection") << "a^bc|d" << QKeySequence(Qt::Key_Return) << "a\n|d";
    // A break at the end leaves an empty last line, and the caret sits on it.
    QTest::newRow("return at the end: empty last line") << "ab|" << QKeySequence(Qt::Key_Return) << "ab\n|";
    QTest::newRow("tab is typed") << "a|b" << QKeySequence(Qt::Key_Tab) << "a\t|b";
    // Escape neither clears the selection nor changes the text.
    QTest::newRow("escape changes nothing") << "a^bc|d" << QKeySequence(Qt::Key_Escape) << "a^bc|d";
    // Deletes "two" back to its start and leaves the space before it.
    QTest::newRow("ctrl+backspace deletes back to the word start")
        << "one two|" << QKeySequence(ctrl | Qt::Key_Backspace) << "one |";
    // Deletes "one " up to the start of the next word, space included.
    QTest::newRow("ctrl+delete deletes to the next word")
        << "|one two" << QKeySequence(ctrl | Qt::Key_Delete) << "|two";
    // Ctrl+K deletes to the end of the line where the desktop binds it so (X11).
    if (QKeySequence::keyBindings(QKeySequence::DeleteEndOfLine).contains(QKeySequence(ctrl | Qt::Key_K))) {
        // These rows exist only where the platform binds Ctrl+K to DeleteEndOfLine; elsewhere the
        // key would mean something else.
        QTest::newRow("ctrl+k deletes to the end of the line")
            << QStringLiteral("ab|cd\nef") << QKeySequence(ctrl | Qt::Key_K) << QStringLiteral("ab|\nef");
        // At the end of a line Ctrl+K does not join the next line.
        QTest::newRow("ctrl+k at the end of the line")
            << QStringLiteral("abcd|\nef") << QKeySequence(ctrl | Qt::Key_K) << QStringLiteral("abcd|\nef");
    }
    // A character outside the basic plane is two UTF-16 units; no key splits it.
    const QString emoji = QStringLiteral("\U0001F600");
    // The emoji takes units 1 and 2, so the caret starts at 3. One backspace takes both units and
    // leaves the caret at 1.
    QTest::newRow("backspace takes a whole emoji") << u"a"_s + emoji + u"|b"_s << QKeySequence(Qt::Key_Backspace) << u"a|b"_s;
    QTest::newRow("delete takes a whole emoji") << u"a|"_s + emoji + u"b"_s << QKeySequence(Qt::Key_Delete) << u"a|b"_s;
    // Left goes from 3 to 1 in one press; the caret never stops between the two units.
    QTest::newRow("left steps over a whole emoji") << u"a"_s + emoji + u"|b"_s << QKeySequence(Qt::Key_Left)
                                                   << u"a|"_s + emoji + u"b"_s;
    // The selection covers both units: anchor 1, caret 3.
    QTest::newRow("shift+right selects a whole emoji") << u"a|"_s + emoji + u"b"_s << QKeySequence(shift | Qt::Key_Right)
                                                       << u"a^"_s + emoji + u"|b"_s;

    // Characters and lines
    QTest::newRow("left") << "ab|c" << QKeySequence(Qt::Key_Left) << "a|bc";
    // Left at the start stays put and does not wrap.
    QTest::newRow("left at the start") << "|ab" << QKeySequence(Qt::Key_Left) << "|ab";
    // Left before a line's first character goes to the end of the line above.
    QTest::newRow("left over a line break") << "ab\n|cd" << QKeySequence(Qt::Key_Left) << "ab|\ncd";
    QTest::newRow("right over a line break") << "ab|\ncd" << QKeySequence(Qt::Key_Right) << "ab\n|cd";
    // Right at the end stays put.
    QTest::newRow("right at the end") << "ab|" << QKeySequence(Qt::Key_Right) << "ab|";
    // Right-to-left text (Hebrew alef, bet, gimel, drawn from right to left): the arrows
    // move the way they point, as the caret is drawn.
    QTest::newRow("right in hebrew goes back in the text")
        << QStringLiteral("\u05D0\u05D1|\u05D2") << QKeySequence(Qt::Key_Right) << QStringLiteral("\u05D0|\u05D1\u05D2");
    // In right-to-left text Left moves forward in the text, from offset 1 to 2.
    QTest::newRow("left in hebrew goes on in the text")
        << QStringLiteral("\u05D0|\u05D1\u05D2") << QKeySequence(Qt::Key_Left) << QStringLiteral("\u05D0\u05D1|\u05D2");
    // The caret is at the logical end of the Hebrew line, drawn at its left edge. Left therefore
    // leaves the line for the start of the next one.
    QTest::newRow("left off the end of a hebrew line: the next line")
        << QStringLiteral("\u05D0\u05D1\u05D2|\nabc") << QKeySequence(Qt::Key_Left)
        << QStringLiteral("\u05D0\u05D1\u05D2\n|abc");
    // The caret is at the logical start of the Hebrew line, drawn at its right edge. Right
    // therefore goes to the end of the line above.
    QTest::newRow("right off the start of a hebrew line: the line before")
        << QStringLiteral("abc\n|\u05D0\u05D1\u05D2") << QKeySequence(Qt::Key_Right)
        << QStringLiteral("abc|\n\u05D0\u05D1\u05D2");
    // Shift+Left in right-to-left text selects forward in the text: anchor 0, caret 1.
    QTest::newRow("shift+left in hebrew selects on") << QStringLiteral("|\u05D0\u05D1\u05D2")
                                                     << QKeySequence(shift | Qt::Key_Left)
                                                     << QStringLiteral("^\u05D0|\u05D1\u05D2");
    // The anchor stays where the caret was, at 2, and the caret moves to 1.
    QTest::newRow("shift+left selects") << "ab|c" << QKeySequence(shift | Qt::Key_Left) << "a|b^c";
    // The anchor stays and the selection grows by one character.
    QTest::newRow("shift+right extends") << "a^b|cd" << QKeySequence(shift | Qt::Key_Right) << "a^bc|d";
    // Moving the caret back toward the anchor shrinks the selection.
    QTest::newRow("shift+left shrinks") << "a^bc|d" << QKeySequence(shift | Qt::Key_Left) << "a^b|cd";
    // Three presses go from 1 to 2, then past the line break to 3... more precisely to 3 and 4:
    // the line break counts as one step.
    QTest::newRow("shift+right across a line break")
        << "a|b\ncd" << QKeySequence(shift | Qt::Key_Right, shift | Qt::Key_Right, shift | Qt::Key_Right) << "a^b\nc|d";
    // The caret is in column 2 of the second line, and Up keeps column 2 in the first.
    QTest::newRow("up keeps the column") << "xxx\nxx|x" << QKeySequence(Qt::Key_Up) << "xx|x\nxxx";
    QTest::newRow("down keeps the column") << "xx|x\nxxx" << QKeySequence(Qt::Key_Down) << "xxx\nxx|x";
    // The shorter line has only two characters, so the caret lands at its end, column 2.
    QTest::newRow("down to a shorter line: its end") << "xxxx|x\nxx" << QKeySequence(Qt::Key_Down) << "xxxxx\nxx|";
    // Column 4 is remembered through the two-character line. The second Down brings the caret back
    // to column 4 on the long line.
    QTest::newRow("the column survives a shorter line")
        << "xxxx|x\nxx\nxxxxx" << QKeySequence(Qt::Key_Down, Qt::Key_Down) << "xxxxx\nxx\nxxxx|x";
    // A text ending in a break has an empty last line that Down can reach.
    QTest::newRow("down onto the empty last line") << "ab|c\n" << QKeySequence(Qt::Key_Down) << "abc\n|";
    // The anchor stays at 2 and the caret moves to column 2 of the next line.
    QTest::newRow("shift+down selects") << "xx|x\nxxx" << QKeySequence(shift | Qt::Key_Down) << "xx^x\nxx|x";
    // Home goes to the start of the caret's line, not to the start of the text.
    QTest::newRow("home") << "ab\ncd|ef" << QKeySequence(Qt::Key_Home) << "ab\n|cdef";
    // End stops before the line's break.
    QTest::newRow("end") << "ab\nc|def\ngh" << QKeySequence(Qt::Key_End) << "ab\ncdef|\ngh";
    // Shift+Home keeps the anchor at 5 and puts the caret at the line start, 3.
    QTest::newRow("shift+home") << "ab\ncd|ef" << QKeySequence(shift | Qt::Key_Home) << "ab\n|cd^ef";
    QTest::newRow("shift+end") << "ab\nc|def\ngh" << QKeySequence(shift | Qt::Key_End) << "ab\nc^def|\ngh";
    // The Ctrl variants go to the start or end of the whole text.
    QTest::newRow("ctrl+home") << "ab\ncd|ef" << QKeySequence(ctrl | Qt::Key_Home) << "|ab\ncdef";
    QTest::newRow("ctrl+end") << "a|b\ncd" << QKeySequence(ctrl | Qt::Key_End) << "ab\ncd|";
    QTest::newRow("ctrl+shift+home") << "ab\nc|d" << QKeySequence(ctrl | shift | Qt::Key_Home) << "|ab\nc^d";
    QTest::newRow("ctrl+shift+end") << "a|b\ncd" << QKeySequence(ctrl | shift | Qt::Key_End) << "a^b\ncd|";

    // Words
    QTest::newRow("ctrl+left: start of the word") << "one tw|o three" << QKeySequence(ctrl | Qt::Key_Left)
                                                  << "one |two three";
    // From a word's start, Ctrl+Left goes to the start of the word before.
    QTest::newRow("ctrl+left: the word before") << "one |two" << QKeySequence(ctrl | Qt::Key_Left) << "|one two";
    // Ctrl+Right passes the end of the word and its space and stops at the next word's start, 4.
    QTest::newRow("ctrl+right: start of the next word") << "o|ne two" << QKeySequence(ctrl | Qt::Key_Right)
                                                        << "one |two";
    // With no word after it, Ctrl+Right stops at the end of the text.
    QTest::newRow("ctrl+right at the last word") << "one t|wo" << QKeySequence(ctrl | Qt::Key_Right) << "one two|";
    // Two presses go from 0 to 4 and then to 8. The selection takes each word's trailing space
    // with it.
    QTest::newRow("ctrl+shift+right selects words")
        << "|one two three" << QKeySequence(ctrl | shift | Qt::Key_Right, ctrl | shift | Qt::Key_Right)
        << "^one two |three";
    // The caret goes back to 4, and the anchor stays at 7.
    QTest::newRow("ctrl+shift+left selects a word") << "one two|" << QKeySequence(ctrl | shift | Qt::Key_Left)
                                                    << "one |two^";
}

void TestTextArea::keys()
{
    QFETCH(QString, before);
    QFETCH(QKeySequence, keys);
    QFETCH(QString, after);
    set(*area, before);
    // Checks the starting state first. A failure here points at set or state rather than at the
    // keys.
    QCOMPARE(state(*area), before);
    // Each combination in the sequence is pressed in turn. A QKeySequence holds at most four.
    for (int i = 0; i < keys.count(); ++i)
        press(*area, keys[i]);
    QCOMPARE(state(*area), after);
}

void TestTextArea::pageKeysMoveByTheView()
{
    // Three hundred lines are far more than the view shows.
    area->setPlainText(lines(300));
    // How many whole lines fit in the view, rounded down.
    const int linesInView = area->viewport()->height() / area->lineHeight();
    // More than three lines are needed for the tolerance band below to mean anything.
    QVERIFY(linesInView > 3);

    press(*area, Qt::Key_PageDown);
    const qsizetype pageLine = area->text().lineOf(area->caret());
    // A page may be the lines in view with an overlap, or with a partial line added. With 10 lines
    // in view, any move of 8 to 11 lines passes.
    QVERIFY2(pageLine >= linesInView - 2 && pageLine <= linesInView + 1,
             qPrintable(QStringLiteral("moved %1 lines, %2 in view").arg(pageLine).arg(linesInView)));
    QVERIFY(!area->hasSelection());
    press(*area, Qt::Key_PageDown);
    // A second page moves by exactly the same number of lines again, so the page size does not
    // depend on the position.
    QCOMPARE(area->text().lineOf(area->caret()), 2 * pageLine);
    QVERIFY(caretInView(*area));
    // Paging past the view's bottom scrolled the view.
    QVERIFY(area->firstVisibleLine() > 0);

    press(*area, Qt::Key_PageUp);
    press(*area, Qt::Key_PageUp);
    QCOMPARE(area->caret(), 0);
    QCOMPARE(area->firstVisibleLine(), 0);

    // With Shift held the caret moves by the same page, and the anchor stays at 0.
    press(*area, Qt::ShiftModifier | Qt::Key_PageDown);
    QCOMPARE(area->anchor(), 0);
    QCOMPARE(area->text().lineOf(area->caret()), pageLine);
}

void TestTextArea::keyPressCarriesTheCharacterCode_data()
{
    // Each row has a key code, the text the key event carries, its modifiers, and the number the
    // area's keyPress signal should give.
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("code");
    QTest::newRow("letter") << int(Qt::Key_A) << "a" << 0 << 97;
    QTest::newRow("capital") << int(Qt::Key_A) << "A" << int(Qt::ShiftModifier) << 65;
    // Control keys carry their control character: Escape is 27, Backspace 8, Return 13, Tab 9.
    QTest::newRow("escape") << int(Qt::Key_Escape) << "\x1b" << 0 << 27;
    QTest::newRow("backspace") << int(Qt::Key_Backspace) << "\b" << 0 << 8;
    QTest::newRow("return") << int(Qt::Key_Return) << "\r" << 0 << 13;
    QTest::newRow("tab") << int(Qt::Key_Tab) << "\t" << 0 << 9;
    // Ctrl+B carries control character 2, and 2 is the expected number.
    QTest::newRow("ctrl+b") << int(Qt::Key_B) << "\x02" << int(Qt::ControlModifier) << 2;
    QTest::newRow("accented letter") << int(Qt::Key_Eacute) << QStringLiteral("\u00e9") << 0 << 233;
    // The number is the character's UTF-16 value, so the euro sign gives 8364, well above 127. The
    // key code is unknown, so only the text decides.
    QTest::newRow("euro sign") << int(Qt::Key_unknown) << QStringLiteral("\u20ac") << 0 << 8364;
}

void TestTextArea::keyPressCarriesTheCharacterCode()
{
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(int, modifiers);
    QFETCH(int, code);
    set(*area, QStringLiteral("xy|"));
    QList<int> codes;
    QStringList textWhenTold;
    // The lambda records each number and also the text at the moment of the signal. The connection
    // goes away with the area when cleanup destroys it.
    connect(area.get(), &TextArea::keyPress, this, [&](int keyAscii) {
        codes << keyAscii;
        textWhenTold << area->toPlainText();
    });
    // The press and the release carry the same text.
    pressText(*area, Qt::Key(key), text, Qt::KeyboardModifiers(modifiers));
    // Exactly one signal for the press and release together.
    QCOMPARE(codes, QList<int>{code});
    // Told before the key does anything.
    QCOMPARE(textWhenTold, QStringList{QStringLiteral("xy")});
}

void TestTextArea::keyTextIsTyped_data()
{
    // Each row has the text a layout key brings, the modifiers held, and the notation expected
    // after typing it at the end of "x".
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("after");
    const int shift = Qt::ShiftModifier, ctrl = Qt::ControlModifier, alt = Qt::AltModifier;
    // Characters outside the basic plane arrive as two UTF-16 units and are inserted whole.
    QTest::newRow("emoji") << QStringLiteral("\U0001F600") << 0 << QStringLiteral("x\U0001F600|");
    QTest::newRow("gothic letter hwair") << QStringLiteral("\U00010348") << 0 << QStringLiteral("x\U00010348|");
    // Zero-width and formatting characters are typed like any other, even with Shift held.
    QTest::newRow("zero-width non-joiner (Shift+Space, Persian)") << QStringLiteral("\u200C") << shift
                                                                  << QStringLiteral("x\u200C|");
    QTest::newRow("soft hyphen") << QStringLiteral("\u00AD") << 0 << QStringLiteral("x\u00AD|");
    QTest::newRow("left-to-right mark") << QStringLiteral("\u200E") << 0 << QStringLiteral("x\u200E|");
    QTest::newRow("right-to-left mark with Ctrl+Shift") << QStringLiteral("\u200F") << ctrl + shift
                                                        << QStringLiteral("x\u200F|");
    QTest::newRow("private use") << QStringLiteral("\uE000") << 0 << QStringLiteral("x\uE000|");
    // Text that arrives with Ctrl+Alt, as AltGr reports, is still typed.
    QTest::newRow("AltGr as Ctrl+Alt") << QStringLiteral("@") << ctrl + alt << QStringLiteral("x@|");
    // With Ctrl+Shift and a plain letter the key is taken as a command, and nothing is typed.
    QTest::newRow("Ctrl+Shift with a letter types nothing") << QStringLiteral("Q") << ctrl + shift << QStringLiteral("x|");
    // A control character in the key's text is never inserted.
    QTest::newRow("a control character types nothing") << QStringLiteral("\x02") << ctrl << QStringLiteral("x|");
}

// Characters a keyboard layout gives without an input method are typed, as in Qt's own
// text widgets.
void TestTextArea::keyTextIsTyped()
{
    QFETCH(QString, text);
    QFETCH(int, modifiers);
    QFETCH(QString, after);
    set(*area, QStringLiteral("x|"));
    // The key code is unknown, so only the text and the modifiers decide what happens.
    pressText(*area, Qt::Key_unknown, text, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(state(*area), after);
}

void TestTextArea::menuShortcutsAreLeftToTheMenus_data()
{
    QTest::addColumn<QKeySequence>("key");
    // One row for each key in the menu set given to the area below.
    for (const char *key : {"Ctrl+A", "Ctrl+C", "Ctrl+V", "Ctrl+X", "Ctrl+N", "Ctrl+O", "Ctrl+S", "Ctrl+Q"})
        QTest::newRow(key) << QKeySequence(QString::fromLatin1(key));
}

void TestTextArea::menuShortcutsAreLeftToTheMenus()
{
    QFETCH(QKeySequence, key);
    // A separate window on the stack. The area created in init plays no part here.
    QWidget window;
    // Parented to the window, so it is deleted along with it.
    auto *inWindow = new TextArea(&window, QStringLiteral("ctrlTextEdit"));
    inWindow->setGeometry(0, 0, 300, 200);
    QList<QKeySequence> menuKeys;
    for (const char *k : {"Ctrl+N", "Ctrl+O", "Ctrl+S", "Ctrl+A", "Ctrl+Q", "Ctrl+X", "Ctrl+C", "Ctrl+V"})
        menuKeys << QKeySequence(QString::fromLatin1(k));
    // Tells the area which keys belong to the menus, so it does not handle them itself.
    inWindow->setMenuShortcuts(menuKeys);
    // An action on the window with the row's key, as a menu command is bound.
    auto *command = new QAction(&window);
    command->setShortcut(key);
    window.addAction(command);
    // Counts how often the command runs.
    QSignalSpy commandRun(command, &QAction::triggered);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    inWindow->setFocus();
    // Something on the clipboard, so that a paste, cut or copy by the area would show.
    QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
    set(*inWindow, QStringLiteral("one ^two| three"));

    // In Qt's shortcut handling, a widget that accepts a ShortcutOverride event claims the key for
    // itself, and the shortcut then does not fire.
    QKeyEvent override(QEvent::ShortcutOverride, key[0].key(), key[0].keyboardModifiers());
    QApplication::sendEvent(inWindow, &override);
    // Not accepted: the key is left to the window's shortcut.
    QVERIFY2(!override.isAccepted(), "the text area claimed a key of the menus");

    QSignalSpy changed(inWindow, &TextArea::textChanged);
    // A real key click goes through the shortcut machinery.
    QTest::keyClick(inWindow, key[0].key(), key[0].keyboardModifiers());
    // The command runs once.
    QCOMPARE(commandRun.count(), 1);
    // The text, the selection and the clipboard are all unchanged. So Ctrl+A did not select
    // everything, Ctrl+X and Ctrl+V did not edit, and Ctrl+C did not copy.
    QCOMPARE(state(*inWindow), QStringLiteral("one ^two| three"));
    QCOMPARE(changed.count(), 0);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("pasted"));
}

void TestTextArea::undoAndRedoKeys_data()
{
    // Undo is always Ctrl+Z; each row names one redo binding.
    QTest::addColumn<QKeySequence>("redoKey");
    QTest::newRow("ctrl+shift+z") << QKeySequence(Qt::ControlModifier | Qt::ShiftModifier | Qt::Key_Z);
    QTest::newRow("ctrl+y") << QKeySequence(Qt::ControlModifier | Qt::Key_Y);
}

void TestTextArea::undoAndRedoKeys()
{
    QFETCH(QKeySequence, redoKey);
    const QKeyCombination undoKey = Qt::ControlModifier | Qt::Key_Z;
    // A new area has no history.
    QVERIFY(!area->isUndoAvailable());
    // The moved caret splits the typing into two undo steps: "ab", then "x".
    QTest::keyClicks(area.get(), QStringLiteral("ab"));
    press(*area, Qt::Key_Left);
    QTest::keyClicks(area.get(), QStringLiteral("x"));
    QCOMPARE(state(*area), QStringLiteral("ax|b"));

    // The first undo takes "x" and leaves the caret where it was typed.
    press(*area, undoKey);
    QCOMPARE(state(*area), QStringLiteral("a|b"));
    // The second undo takes "ab" at once, because a run of typing is one step.
    press(*area, undoKey);
    QCOMPARE(state(*area), QStringLiteral("|"));
    QVERIFY(!area->isUndoAvailable());
    press(*area, undoKey);   // nothing left: nothing happens
    QCOMPARE(state(*area), QStringLiteral("|"));

    // Both steps can now be redone.
    QVERIFY(area->isRedoAvailable());
    // redoKey[0] is the sequence's first, and only, combination.
    press(*area, redoKey[0]);
    // Redoing "ab" puts the caret after the text that came back.
    QCOMPARE(state(*area), QStringLiteral("ab|"));
    press(*area, redoKey[0]);
    QCOMPARE(state(*area), QStringLiteral("ax|b"));
    // With both steps redone, there is nothing left to redo, and a further redo changes nothing.
    QVERIFY(!area->isRedoAvailable());
    press(*area, redoKey[0]);
    QCOMPARE(state(*area), QStringLiteral("ax|b"));
}

void TestTextArea::undoStepsFollowTheTyping()
{
    // A line break ends the step: what was typed after it goes back on its own.
    QTest::keyClicks(area.get(), QStringLiteral("ab"));
    press(*area, Qt::Key_Return);
    QTest::keyClicks(area.get(), QStringLiteral("cd"));
    // The three steps so far are "ab", the break and "cd", though the break may share a step.
    QCOMPARE(area->toPlainText(), QStringLiteral("ab\ncd"));
    area->undo();
    // Either text is accepted: the break may belong to the undone step or to the one before it.
    QVERIFY2(area->toPlainText() == QStringLiteral("ab\n") || area->toPlainText() == QStringLiteral("ab"),
             qPrintable(area->toPlainText()));
    // Undoes until "ab" is left. The isUndoAvailable check ends the loop if the history runs out
    // first.
    while (area->isUndoAvailable() && area->toPlainText() != QStringLiteral("ab"))
        area->undo();
    QCOMPARE(area->toPlainText(), QStringLiteral("ab"));

    // A run of backspaces is one step.
    set(*area, QStringLiteral("one two|"));
    // Four backspaces take "two" and the space before it.
    for (int i = 0; i < 4; ++i)
        press(*area, Qt::Key_Backspace);
    QCOMPARE(state(*area), QStringLiteral("one|"));
    area->undo();
    QCOMPARE(state(*area), QStringLiteral("one two|"));
    // A single undo empties the history. set started it afresh with setPlainText, so the
    // backspaces were its only step.
    QVERIFY(!area->isUndoAvailable());

    // So is a run of deletes.
    set(*area, QStringLiteral("one| two"));
    // Four deletes take the space and "two".
    for (int i = 0; i < 4; ++i)
        press(*area, Qt::Key_Delete);
    QCOMPARE(state(*area), QStringLiteral("one|"));
    area->undo();
    // One undo brings all four characters back, and the caret returns to where the deleting
    // started.
    QCOMPARE(state(*area), QStringLiteral("one| two"));

    // The caret going away and coming back ends the step, by keys or by a click.
    area->clear();
    QTest::keyClicks(area.get(), QStringLiteral("ab"));
    // Left and then Right bring the caret back to the same place, yet the step still ends.
    press(*area, Qt::Key_Left);
    press(*area, Qt::Key_Right);
    QTest::keyClicks(area.get(), QStringLiteral("cd"));
    // The click lands at 4, where the caret already is, and it ends the step all the same.
    QTest::mouseClick(area->viewport(), Qt::LeftButton, {}, pointOf(*area, 4));
    QTest::keyClicks(area.get(), QStringLiteral("ef"));
    QCOMPARE(state(*area), QStringLiteral("abcdef|"));
    // Three steps: "ab", "cd" and "ef". Two undos take "ef" and then "cd".
    area->undo();
    QCOMPARE(area->toPlainText(), QStringLiteral("abcd"));
    area->undo();
    QCOMPARE(area->toPlainText(), QStringLiteral("ab"));
}

void TestTextArea::undoBringsTheSelectionBack()
{
    set(*area, QStringLiteral("one ^two| three"));
    // Typing over a selection removes it and inserts, in one step.
    QTest::keyClicks(area.get(), QStringLiteral("2nd"));
    QCOMPARE(state(*area), QStringLiteral("one 2nd| three"));
    area->undo();
    // Undo brings back the text and also the selection, with the anchor and the caret in the same
    // order.
    QCOMPARE(state(*area), QStringLiteral("one ^two| three"));
    area->redo();
    // Redo puts the caret after the retyped text, not a selection.
    QCOMPARE(state(*area), QStringLiteral("one 2nd| three"));
}

void TestTextArea::newEditAfterUndoDropsRedo()
{
    QTest::keyClicks(area.get(), QStringLiteral("ab"));
    // Undo empties the text and makes "ab" available to redo.
    area->undo();
    QVERIFY(area->isRedoAvailable());
    QTest::keyClicks(area.get(), QStringLiteral("x"));
    // A new edit after undo throws away what could have been redone.
    QVERIFY(!area->isRedoAvailable());
    // So Ctrl+Y then changes nothing.
    press(*area, Qt::ControlModifier | Qt::Key_Y);
    QCOMPARE(state(*area), QStringLiteral("x|"));
}

void TestTextArea::settingTheTextStartsAfresh()
{
    area->setPlainText(lines(300));
    // Moves to the end, so the view is scrolled down, and types to leave history behind.
    press(*area, Qt::ControlModifier | Qt::Key_End);
    QTest::keyClicks(area.get(), QStringLiteral("abc"));
    QVERIFY(area->firstVisibleLine() > 0);
    QVERIFY(area->isUndoAvailable());

    QSignalSpy changed(area.get(), &TextArea::textChanged);
    area->setPlainText(QStringLiteral("new\ntext"));
    // Replacing the text is a single change.
    QCOMPARE(changed.count(), 1);
    // A new text starts with the caret at 0 and nothing selected.
    QCOMPARE(state(*area), QStringLiteral("|new\ntext"));
    // The old history is gone both ways.
    QVERIFY(!area->isUndoAvailable());
    QVERIFY(!area->isRedoAvailable());
    // The view and the scroll bar go back to the top.
    QCOMPARE(area->firstVisibleLine(), 0);
    QCOMPARE(area->verticalScrollBar()->value(), 0);

    // The "!" typed here counts as change 2. Handing over a TextBuffer is change 3.
    press(*area, Qt::ControlModifier | Qt::Key_End);
    QTest::keyClicks(area.get(), QStringLiteral("!"));
    area->setText(TextBuffer(QStringLiteral("handed\nover")));
    QCOMPARE(changed.count(), 3);
    QCOMPARE(state(*area), QStringLiteral("|handed\nover"));
    QVERIFY(!area->isUndoAvailable());
    // The handed-over buffer's lines are what the area now shows.
    QCOMPARE(area->text().lineCount(), 2);

    area->clear();
    // Clearing is change 4 and leaves an empty text.
    QCOMPARE(changed.count(), 4);
    QVERIFY(area->isEmpty());
    QCOMPARE(state(*area), QStringLiteral("|"));
}

void TestTextArea::contextMenuEntries_data()
{
    // Each row prepares the area and names the entries that must be enabled, in menu order.
    QTest::addColumn<Action>("setup");
    QTest::addColumn<QStringList>("enabled");
    // The clipboard was cleared in init, and nothing is selected, so only Select All applies.
    QTest::newRow("nothing selected, nothing to paste")
        << Action([](TextArea &a) { set(a, QStringLiteral("one |two")); })
        << QStringList{u"Select All"_s};
    // With no text, even Select All has nothing to select.
    QTest::newRow("empty text")
        << Action([](TextArea &a) { a.clear(); }) << QStringList{};
    // A selection enables Cut, Copy and Delete; text on the clipboard enables Paste.
    QTest::newRow("a selection and text to paste") << Action([](TextArea &a) {
        set(a, QStringLiteral("one ^two|"));
        QGuiApplication::clipboard()->setText(QStringLiteral("x"));
    }) << QStringList{u"Cut"_s, u"Copy"_s, u"Paste"_s, u"Delete"_s, u"Select All"_s};
    // After typing, Undo is enabled; Paste stays disabled because the clipboard is empty.
    QTest::newRow("after an edit") << Action([](TextArea &a) {
        set(a, QStringLiteral("one |two"));
        QTest::keyClicks(&a, QStringLiteral("x"));
    }) << QStringList{u"Undo"_s, u"Select All"_s};
    // After undoing the only step, Redo is enabled and Undo is not.
    QTest::newRow("after an undo") << Action([](TextArea &a) {
        set(a, QStringLiteral("one |two"));
        QTest::keyClicks(&a, QStringLiteral("x"));
        a.undo();
    }) << QStringList{u"Redo"_s, u"Select All"_s};
    // Read-only turns off everything that would change the text, whatever is selected, on the
    // clipboard or in the history. Copy and Select All remain.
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

void TestTextArea::contextMenuEntries()
{
    QFETCH(Action, setup);
    QFETCH(QStringList, enabled);
    setup(*area);
    const QList<MenuEntry> entries = contextMenu(*area);
    QStringList captions;
    for (const MenuEntry &entry : entries)
        captions << entry.caption;
    // All seven entries are always listed in this order; only their enabled state varies.
    QCOMPARE(captions, QStringList({u"Undo"_s, u"Redo"_s, u"Cut"_s, u"Copy"_s, u"Paste"_s, u"Delete"_s, u"Select All"_s}));
    QCOMPARE(enabledEntries(entries), enabled);
}

void TestTextArea::contextMenuCommands()
{
    set(*area, QStringLiteral("one two| three"));
    // Something to undo.
    QTest::keyClicks(area.get(), QStringLiteral("!"));
    // Undo and redo through the menu act as the keys do, caret included.
    contextMenu(*area, QStringLiteral("Undo"));
    QCOMPARE(state(*area), QStringLiteral("one two| three"));
    contextMenu(*area, QStringLiteral("Redo"));
    QCOMPARE(state(*area), QStringLiteral("one two!| three"));

    // In "one two! three" offsets 4 to 8 cover "two!".
    area->setSelection(4, 8);
    contextMenu(*area, QStringLiteral("Delete"));
    QCOMPARE(state(*area), QStringLiteral("one | three"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QString());   // deleting is not cutting
    contextMenu(*area, QStringLiteral("Undo"));
    QCOMPARE(area->toPlainText(), QStringLiteral("one two! three"));

    // Select All covers all 14 characters. The min and max leave open which end holds the caret.
    contextMenu(*area, QStringLiteral("Select All"));
    QCOMPARE(area->selectedText(), QStringLiteral("one two! three"));
    QCOMPARE(qMin(area->anchor(), area->caret()), 0);
    QCOMPARE(qMax(area->anchor(), area->caret()), 14);
}

void TestTextArea::clipboardRoundTrip()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    set(*area, QStringLiteral("one ^two| three"));
    // Copying leaves both the text and the selection as they were.
    contextMenu(*area, QStringLiteral("Copy"));
    QCOMPARE(clipboard->text(), QStringLiteral("two"));
    QCOMPARE(state(*area), QStringLiteral("one ^two| three"));

    // Moving the caret to the end drops the selection, so the paste goes in at the end.
    area->setCaret(area->text().size());
    contextMenu(*area, QStringLiteral("Paste"));
    QCOMPARE(state(*area), QStringLiteral("one two threetwo|"));

    // Offsets 0 to 4 cover "one ".
    area->setSelection(0, 4);
    contextMenu(*area, QStringLiteral("Cut"));
    QCOMPARE(clipboard->text(), QStringLiteral("one "));
    // A cut leaves the caret where the cut text started.
    QCOMPARE(state(*area), QStringLiteral("|two threetwo"));

    // Several lines come and go whole.
    clipboard->setText(QStringLiteral("a\nb\n"));
    // Both breaks are inserted, and the caret ends after the second one.
    contextMenu(*area, QStringLiteral("Paste"));
    QCOMPARE(state(*area), QStringLiteral("a\nb\n|two threetwo"));
    // Two breaks inserted into one line make three lines.
    QCOMPARE(area->text().lineCount(), 3);
    // A single undo takes the whole multi-line paste away.
    area->undo();
    QCOMPARE(state(*area), QStringLiteral("|two threetwo"));
}

void TestTextArea::middleClickPastesTheSelection()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    // Only window systems whose clipboard has a selection mode can run this test.
    if (!clipboard->supportsSelection())
        QSKIP("this window system has no selection to paste");
    set(*area, QStringLiteral("one two| three"));
    // Selecting with the mouse offers the text as the selection.
    drag(*area, pointOf(*area, 4), pointOf(*area, 7));
    // The selection clipboard may update later than the drag, so QTRY_COMPARE retries until it
    // matches or times out.
    QTRY_COMPARE(clipboard->text(QClipboard::Selection), QStringLiteral("two"));

    // Something else now owns the selection clipboard, with "X".
    clipboard->setText(QStringLiteral("X"), QClipboard::Selection);
    QTRY_COMPARE(clipboard->text(QClipboard::Selection), QStringLiteral("X"));
    // The middle click inserts at the clicked point, 3, rather than at the caret.
    QTest::mouseClick(area->viewport(), Qt::MiddleButton, {}, pointOf(*area, 3));
    QCOMPARE(area->toPlainText(), QStringLiteral("oneX two three"));
    // The paste is one undo step.
    area->undo();
    QCOMPARE(area->toPlainText(), QStringLiteral("one two three"));

    area->setReadOnly(true);
    // In read-only mode the middle click pastes nothing.
    QTest::mouseClick(area->viewport(), Qt::MiddleButton, {}, pointOf(*area, 3));
    QCOMPARE(area->toPlainText(), QStringLiteral("one two three"));
}

void TestTextArea::textChangedForEveryChange_data()
{
    // Each row is an action and the number of textChanged signals it must give. The test first
    // selects "two" and puts "pasted" on the clipboard.
    QTest::addColumn<Action>("action");
    QTest::addColumn<int>("changes");
    // Wraps one key press into an Action.
    auto key = [](QKeyCombination k) { return Action([k](TextArea &a) { press(a, k); }); };

    // Two typed characters give two signals, even though they form a single undo step.
    QTest::newRow("typing") << Action([](TextArea &a) { QTest::keyClicks(&a, QStringLiteral("xy")); }) << 2;
    // Backspace, Delete and Return each act on the selected "two". Return both removes the
    // selection and inserts a break, yet gives a single signal.
    QTest::newRow("backspace") << key(Qt::Key_Backspace) << 1;
    QTest::newRow("delete") << key(Qt::Key_Delete) << 1;
    QTest::newRow("return") << key(Qt::Key_Return) << 1;
    // Undoes the "!" typed during setup.
    QTest::newRow("undo") << key(Qt::ControlModifier | Qt::Key_Z) << 1;
    QTest::newRow("undo and redo") << Action([](TextArea &a) {
        a.undo();
        a.redo();
    }) << 2;
    // Cut, paste and delete through the menu act on the selection and give one signal each.
    QTest::newRow("cut from the menu") << Action([](TextArea &a) { contextMenu(a, QStringLiteral("Cut")); }) << 1;
    QTest::newRow("paste from the menu") << Action([](TextArea &a) { contextMenu(a, QStringLiteral("Paste")); }) << 1;
    QTest::newRow("delete from the menu") << Action([](TextArea &a) { contextMenu(a, QStringLiteral("Delete")); }) << 1;
    QTest::newRow("insertPlainText") << Action([](TextArea &a) { a.insertPlainText(QStringLiteral("x")); }) << 1;
    QTest::newRow("setPlainText") << Action([](TextArea &a) { a.setPlainText(QStringLiteral("x")); }) << 1;
    QTest::newRow("setText") << Action([](TextArea &a) { a.setText(TextBuffer(QStringLiteral("x"))); }) << 1;
    QTest::newRow("clear") << Action([](TextArea &a) { a.clear(); }) << 1;
    QTest::newRow("input method commit") << Action([](TextArea &a) {
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("\u00fc"));
        QApplication::sendEvent(&a, &commit);
    }) << 1;

    // Moving the caret and changing the selection never change the text.
    QTest::newRow("moving and selecting") << Action([](TextArea &a) {
        for (QKeyCombination k : {QKeyCombination(Qt::Key_Left), Qt::ShiftModifier | Qt::Key_End,
                                  Qt::ControlModifier | Qt::Key_Home, QKeyCombination(Qt::Key_PageDown)})
            press(a, k);
        a.setSelection(1, 5);
        a.selectAll();
    }) << 0;
    QTest::newRow("copy from the menu") << Action([](TextArea &a) { contextMenu(a, QStringLiteral("Copy")); }) << 0;
    QTest::newRow("escape") << key(Qt::Key_Escape) << 0;
    // With the caret at 0, the selection is dropped and Backspace has nothing to take.
    QTest::newRow("backspace at the start") << Action([](TextArea &a) {
        a.setCaret(0);
        press(a, Qt::Key_Backspace);
    }) << 0;
    // At the end there is nothing for Delete to take.
    QTest::newRow("delete at the end") << Action([](TextArea &a) {
        a.setCaret(a.text().size());
        press(a, Qt::Key_Delete);
    }) << 0;
    // A pre-edit is only shown. It changes nothing until it is committed.
    QTest::newRow("an input method's preedit") << Action([](TextArea &a) {
        QInputMethodEvent preedit(QStringLiteral("ka"), {});
        QApplication::sendEvent(&a, &preedit);
    }) << 0;
}

void TestTextArea::textChangedForEveryChange()
{
    QFETCH(Action, action);
    QFETCH(int, changes);
    set(*area, QStringLiteral("one two three|"));
    // A known step to undo: undo takes "!" back off the end.
    QTest::keyClicks(area.get(), QStringLiteral("!"));   // something to undo
    // Offsets 4 to 7 select "two".
    area->setSelection(4, 7);
    QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
    // Taken after setup, so only the action's own changes are counted.
    const QString before = area->toPlainText();
    // The spy starts after setup, so its count covers only the action.
    QSignalSpy changed(area.get(), &TextArea::textChanged);
    action(*area);
    QCOMPARE(changed.count(), changes);
    // A row expecting no signal must also leave the text unchanged, so a silent change cannot
    // pass.
    if (changes == 0)
        QCOMPARE(area->toPlainText(), before);
}

void TestTextArea::unicodeLineBreaksBreakLines_data()
{
    QTest::addColumn<QString>("way");
    // The same text arrives through four routes. Each row names one of them.
    for (const char *way : {"paste", "drop", "input method", "screen reader"})
        QTest::newRow(way) << QString::fromLatin1(way);
}

// A line or paragraph separator coming in becomes a line break, whichever way it comes:
// the text shows as many lines as the file will hold.
void TestTextArea::unicodeLineBreaksBreakLines()
{
    QFETCH(QString, way);
    // A line separator, U+2028, and a paragraph separator, U+2029, between three words.
    const QString incoming = QStringLiteral("one\u2028two\u2029three");
    set(*area, QStringLiteral("[|]"));
    if (way == QLatin1String("paste")) {
        QGuiApplication::clipboard()->setText(incoming);
        // A paste by its key.
        press(*area, Qt::ControlModifier | Qt::Key_V);
    } else if (way == QLatin1String("drop")) {
        QMimeData data;
        data.setText(incoming);
        // Drops at offset 1, between the brackets, as a copy.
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
        // An input method commits the text.
        QApplication::sendEvent(area.get(), &commit);
    } else {
        // A screen reader inserts the text at offset 1.
        QAccessible::queryAccessibleInterface(area.get())->editableTextInterface()->insertText(1, incoming);
    }
    // Each separator became a plain line break.
    QCOMPARE(area->toPlainText(), QStringLiteral("[one\ntwo\nthree]"));
    QCOMPARE(area->text().lineCount(), 3);
    QCOMPARE(area->text().line(1), QStringLiteral("two"));
}

void TestTextArea::caretGeometryRoundTrip()
{
    // Lines of different lengths, an empty one, and the empty last line.
    area->setPlainText(QStringLiteral("one two\nthree\n\nWide WWW\n"));
    // Starts below any real top, so the first line always passes the comparison.
    int previousTop = -1;
    // Goes up to and including the size, which is the empty line after the last break.
    for (qsizetype position = 0; position <= area->text().size(); ++position) {
        area->setCaret(position);
        const QRect caret = area->caretRect();
        QVERIFY2(caretInView(*area), qPrintable(QString::number(position)));
        // The caret is as tall as a line.
        QCOMPARE(caret.height(), area->lineHeight());
        // The centre of the caret maps back to the same position.
        QCOMPARE(area->positionAt(caret.center()), position);
        const qsizetype line = area->text().lineOf(position);
        // At a line's start the caret must be on a new, lower row. Any other position in the line
        // shares the row of its start, because nothing wraps. An empty line is only its start.
        if (position == area->text().lineStart(line)) {
            QVERIFY2(caret.top() > previousTop, "each line is drawn below the one before");
            previousTop = caret.top();
        } else {
            QCOMPARE(caret.top(), previousTop);
        }
    }
}

void TestTextArea::clickPutsTheCaret_data()
{
    // In "one two three\nfour\n\nfive": 13 is the end of the first line, 14 and 15 are in "four",
    // 18 is the end of "four", and 19 is the empty line.
    QTest::addColumn<qsizetype>("position");
    // The state clicked into has "two" (4 to 7) selected: a click inside a selection, which
    // might have started dragging the text, places the caret as any other click does.
    for (qsizetype position : {0, 2, 4, 5, 6, 7, 8, 13, 14, 15, 18, 19})
        QTest::newRow(qPrintable(QString::number(position))) << position;
}

void TestTextArea::clickPutsTheCaret()
{
    QFETCH(qsizetype, position);
    set(*area, QStringLiteral("one ^two| three\nfour\n\nfive"));
    // pointOf leaves the selection of "two" in place, so some clicks land inside it.
    const QPoint point = pointOf(*area, position);
    QTest::mouseClick(area->viewport(), Qt::LeftButton, {}, point);
    // The caret goes where the click is, and the anchor with it, so the selection is dropped.
    QCOMPARE(area->caret(), position);
    QCOMPARE(area->anchor(), position);
}

void TestTextArea::clickBesideTheText()
{
    set(*area, QStringLiteral("one two\nthree|"));
    // Right of a line's end: the end of that line.
    QTest::mouseClick(area->viewport(), Qt::LeftButton, {},
                      QPoint(area->viewport()->width() - 3, pointOf(*area, 0).y()));
    // Clicking to the right of "one two" puts the caret at that line's end, 7.
    QCOMPARE(state(*area), QStringLiteral("one two|\nthree"));
    // Below the last line: on the last line.
    QTest::mouseClick(area->viewport(), Qt::LeftButton, {}, QPoint(pointOf(*area, 0).x(), area->viewport()->height() - 3));
    QCOMPARE(area->text().lineOf(area->caret()), 1);
}

void TestTextArea::dragSelects_data()
{
    // Each row gives the offsets where the press and the release happen.
    QTest::addColumn<qsizetype>("from");
    QTest::addColumn<qsizetype>("to");
    QTest::newRow("forwards") << qsizetype(4) << qsizetype(7);
    QTest::newRow("backwards") << qsizetype(7) << qsizetype(4);
    // Offsets 10 to 16 cover "ree\nfo": from inside "three", across the break, into "four".
    QTest::newRow("over a line break") << qsizetype(10) << qsizetype(16);
}

void TestTextArea::dragSelects()
{
    QFETCH(qsizetype, from);
    QFETCH(qsizetype, to);
    area->setPlainText(QStringLiteral("one two three\nfour"));
    drag(*area, pointOf(*area, from), pointOf(*area, to));
    // The press sets the anchor and the release sets the caret, even when the drag goes backwards.
    QCOMPARE(area->anchor(), from);
    QCOMPARE(area->caret(), to);
    // The selected text is exactly the span between the two offsets.
    QCOMPARE(area->selectedText(), area->toPlainText().mid(qMin(from, to), qAbs(to - from)));
}

void TestTextArea::shiftClickExtends()
{
    set(*area, QStringLiteral("one t|wo three\nfour"));
    // Shift+click moves only the caret; the anchor stays at 5.
    QTest::mouseClick(area->viewport(), Qt::LeftButton, Qt::ShiftModifier, pointOf(*area, 16));
    QCOMPARE(state(*area), QStringLiteral("one t^wo three\nfo|ur"));
    // Shift+clicking before the anchor turns the selection around, while the anchor stays at 5.
    QTest::mouseClick(area->viewport(), Qt::LeftButton, Qt::ShiftModifier, pointOf(*area, 1));
    QCOMPARE(state(*area), QStringLiteral("o|ne t^wo three\nfour"));
}

void TestTextArea::doubleClickSelectsAWord()
{
    area->setPlainText(QStringLiteral("one two three\nfour"));
    // Offset 5 is inside "two", so the word from 4 to 7 is selected.
    doubleClick(*area, pointOf(*area, 5));
    QCOMPARE(area->selectedText(), QStringLiteral("two"));
    QCOMPARE(qMin(area->anchor(), area->caret()), 4);

    // Offset 16 is in "four" on the second line.
    doubleClick(*area, pointOf(*area, 16));
    QCOMPARE(area->selectedText(), QStringLiteral("four"));

    // Dragging on from a double-click goes by whole words.
    const QPoint start = pointOf(*area, 1);
    // A single click and a double-click by hand, without doubleClick's release, so the button
    // stays down while the mouse moves.
    QTest::mouseClick(area->viewport(), Qt::LeftButton, {}, start);
    QTest::mouseDClick(area->viewport(), Qt::LeftButton, {}, start);
    // Offset 9 is inside "three". The selection reaches whole words, from the start of "one" to
    // the end of "three".
    QTest::mouseMove(area->viewport(), pointOf(*area, 9));
    QTest::mouseRelease(area->viewport(), Qt::LeftButton, {}, pointOf(*area, 9));
    QCOMPARE(area->selectedText(), QStringLiteral("one two three"));
}

void TestTextArea::tripleClickSelectsALine()
{
    area->setPlainText(QStringLiteral("ab\ncd ef\ngh"));
    // Offset 4 is inside "cd" on the middle line.
    const QPoint point = pointOf(*area, 4);
    doubleClick(*area, point);
    QCOMPARE(area->selectedText(), QStringLiteral("cd"));
    // A third click at the same point, straight after the double-click, selects the line.
    QTest::mouseClick(area->viewport(), Qt::LeftButton, {}, point);
    const QString line = area->selectedText();
    // The line is accepted with or without its break.
    QVERIFY2(line == QStringLiteral("cd ef") || line == QStringLiteral("cd ef\n"), qPrintable(line));
    // The line starts at offset 3.
    QCOMPARE(qMin(area->anchor(), area->caret()), 3);

    // The last line has no line break to take.
    const QPoint last = pointOf(*area, 10);
    // Offset 10 is inside "gh", the last line.
    doubleClick(*area, last);
    QTest::mouseClick(area->viewport(), Qt::LeftButton, {}, last);
    QCOMPARE(area->selectedText(), QStringLiteral("gh"));
}

void TestTextArea::textDroppedIn()
{
    set(*area, QStringLiteral("one two|"));
    QMimeData text;
    // A Windows-style break, "\r\n", in the dropped text.
    text.setText(QStringLiteral("new\r\nline "));
    // Offset 4 is the start of "two".
    const QPoint at = pointOf(*area, 4);
    // Both enter and move must be accepted; otherwise a real drag would not offer the drop.
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &text, Qt::LeftButton, {});
    QApplication::sendEvent(area->viewport(), &enter);
    QVERIFY(enter.isAccepted());
    QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, &text, Qt::LeftButton, {});
    QApplication::sendEvent(area->viewport(), &move);
    QVERIFY(move.isAccepted());

    QSignalSpy changed(area.get(), &TextArea::textChanged);
    QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &text, Qt::LeftButton, {});
    // Copy and move are both offered, and the drop comes from outside the area.
    QApplication::sendEvent(area->viewport(), &drop);
    QVERIFY(drop.isAccepted());
    // "\r\n" arrived as a single "\n", inserted at 4.
    QCOMPARE(area->toPlainText(), QStringLiteral("one new\nline two"));
    QCOMPARE(area->text().lineCount(), 2);
    // The dropped text is left selected, already converted.
    QCOMPARE(area->selectedText(), QStringLiteral("new\nline "));
    // One drop is one change, and one undo takes it back.
    QCOMPARE(changed.count(), 1);
    area->undo();
    QCOMPARE(area->toPlainText(), QStringLiteral("one two"));

    // Nothing but text is taken, and nothing at all while read-only.
    QMimeData picture;
    // Data with an image and no text.
    picture.setImageData(QImage(4, 4, QImage::Format_RGB32));
    QDragEnterEvent notText(at, Qt::CopyAction, &picture, Qt::LeftButton, {});
    QApplication::sendEvent(area->viewport(), &notText);
    // Data without text is refused at the enter.
    QVERIFY(!notText.isAccepted());
    // In read-only mode even text is refused at the enter.
    area->setReadOnly(true);
    QDragEnterEvent readOnly(at, Qt::CopyAction, &text, Qt::LeftButton, {});
    QApplication::sendEvent(area->viewport(), &readOnly);
    QVERIFY(!readOnly.isAccepted());
    // A drop sent without an accepted enter still changes nothing.
    QDropEvent refused(at, Qt::CopyAction, &text, Qt::LeftButton, {});
    QApplication::sendEvent(area->viewport(), &refused);
    QCOMPARE(area->toPlainText(), QStringLiteral("one two"));
}

void TestTextArea::dragMovesTextAsOneStep_data()
{
    // Each row has a state with a selection, the offsets of the press and the drop, the expected
    // state, and the modifiers held while dragging.
    QTest::addColumn<QString>("before");
    QTest::addColumn<qsizetype>("pressAt");
    QTest::addColumn<qsizetype>("dropAt");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("modifiers");
    // The press at 1 is inside the selected "one". The drop at 13 counts in the text before the
    // move; once the 3 moved characters leave, the drop point is 10, the end. The moved text ends
    // up selected there.
    QTest::newRow("forwards") << "^one| two three" << qsizetype(1) << qsizetype(13) << " two three^one|" << 0;
    // The press at 10 is inside the selected "three", which moves to the start.
    QTest::newRow("backwards") << "one two ^three|" << qsizetype(10) << qsizetype(0) << "^three|one two " << 0;
    // Ctrl held when the text is let go copies it instead.
    QTest::newRow("ctrl copies") << QStringLiteral("^one| two three") << qsizetype(1) << qsizetype(13)
                                 << QStringLiteral("one two three^one|") << int(Qt::ControlModifier);
}

// Dragging the selection elsewhere in the text is one edit: one undo puts it back.
void TestTextArea::dragMovesTextAsOneStep()
{
    QFETCH(QString, before);
    QFETCH(qsizetype, pressAt);
    QFETCH(qsizetype, dropAt);
    QFETCH(QString, after);
    QFETCH(int, modifiers);
    // Held only during the moves and the release, not at the press.
    const auto keys = Qt::KeyboardModifiers(modifiers);
    set(*area, before);
    // Both points are measured before dragging, while the selection is still in place.
    const QPoint from = pointOf(*area, pressAt);
    const QPoint to = pointOf(*area, dropAt);
    int dragMoves = 0;
    DragMoveCounter counter(&dragMoves);
    // Counts the drag moves the viewport receives during the drag.
    area->viewport()->installEventFilter(&counter);

    // The drag runs a loop of its own until the button is released: the rest of the
    // gesture is played from inside it, once the text has seen the drag arrive.
    bool dragged = false, gestureOver = false;
    QObject gesture;   // goes first, and takes the queued gesture with it when it never ran
    // If this runs only after the press and move below have returned, no drag loop ran, and it
    // does nothing.
    QMetaObject::invokeMethod(&gesture, [&] {
        if (gestureOver)
            return;
        // Marks that the rest of the gesture ran inside the drag.
        dragged = true;
        // The moves go through the midpoint to the drop point, with the row's modifiers.
        QTest::mouseEvent(QTest::MouseMove, area->viewport(), Qt::NoButton, keys, (from + to) / 2);
        QTest::mouseEvent(QTest::MouseMove, area->viewport(), Qt::NoButton, keys, to);
        // Waits up to 200 turns of 10 ms for the viewport to see a drag move, so the release drops
        // on a drag the area has taken in.
        for (int turn = 0; turn < 200 && dragMoves == 0; ++turn)
            QTest::qWait(10);
        // The release ends the drag. The modifiers held then decide between moving and copying.
        QTest::mouseRelease(area->viewport(), Qt::LeftButton, keys, to);
    }, Qt::QueuedConnection);
    // The press lands inside the selection, and the move past the start distance then starts a
    // drag.
    QTest::mousePress(area->viewport(), Qt::LeftButton, {}, from);
    // The move goes two pixels beyond the drag start distance. When a drag loop runs, this call
    // returns only after the release has ended it.
    QTest::mouseMove(area->viewport(), from + QPoint(0, QApplication::startDragDistance() + 2));
    // Anything still queued from now on does nothing.
    gestureOver = true;
    if (!dragged) {
        // Without a drag loop the press is released here, before skipping, so the button is not
        // left down.
        QTest::mouseRelease(area->viewport(), Qt::LeftButton, {}, from);
        QSKIP("this window system does not drag within the program");
    }
    QVERIFY(dragMoves > 0);
    QCOMPARE(state(*area), after);
    // One undo puts the whole move back, selection included.
    area->undo();
    QCOMPARE(state(*area), before);
    area->redo();
    // Redo brings the moved text back.
    QCOMPARE(area->toPlainText(), parse(after).text);
}

// After any edit every line is drawn and measured as its new text, however much of the
// text was laid out before: the caret's span over a line is the width of that line's text.
void TestTextArea::linesAreMeasuredAfterEdits()
{
    // Lines of different lengths, with wide W letters in the last one.
    area->setPlainText(QStringLiteral("one\ntwo two\nthree\nWW"));
    // Returns the first line whose caret span does not match, or an empty string when every line
    // matches.
    auto check = [this](const char *after) {
        area->grab();   // draws, and so lays out, every line in view
        // The reference is the width the font gives to each line's text.
        const QFontMetricsF metrics(area->font());
        // Puts the caret at the line's start and end and reads its x each time.
        for (qsizetype line = 0; line < area->text().lineCount(); ++line) {
            area->setCaret(area->text().lineStart(line));
            const int start = area->caretRect().x();
            area->setCaret(area->text().lineEnd(line));
            const int end = area->caretRect().x();
            const qreal width = metrics.horizontalAdvance(area->text().line(line));
            // caretRect is whole pixels, so 1.5 px of difference is allowed.
            if (qAbs(end - start - width) > 1.5)
                return QStringLiteral("after %1, line %2 \"%3\" spans %4 px, its text %5 px")
                    .arg(QLatin1String(after)).arg(line).arg(area->text().line(line)).arg(end - start).arg(width);
        }
        return QString();
    };
    QCOMPARE(check("loading"), QString());
    // Offset 3 is the end of "one", so typing gives "oneWWW".
    area->setCaret(3);
    QTest::keyClicks(area.get(), QStringLiteral("WWW"));
    QCOMPARE(check("typing at the end of a line"), QString());
    // Backspace at the start of "three" joins it to "two two".
    area->setCaret(area->text().lineStart(2));
    press(*area, Qt::Key_Backspace);
    QCOMPARE(check("joining two lines"), QString());
    // A break at 2 splits "oneWWW" into "on" and "eWWW".
    area->setCaret(2);
    press(*area, Qt::Key_Return);
    QCOMPARE(check("splitting a line"), QString());
    area->undo();
    QCOMPARE(check("undoing the split"), QString());
    area->undo();
    QCOMPARE(check("undoing the join"), QString());
    // Deleting everything except the first and last characters leaves one line of two characters.
    area->setSelection(1, area->text().size() - 1);
    press(*area, Qt::Key_Delete);
    QCOMPARE(check("deleting across lines"), QString());
}

void TestTextArea::bothScrollBarsAlwaysShown()
{
    // A text that fits in the view both ways.
    area->setPlainText(QStringLiteral("short"));
    QCOMPARE(area->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(area->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QVERIFY(area->verticalScrollBar()->isVisible());
    QVERIFY(area->horizontalScrollBar()->isVisible());
    // Both bars are shown even when there is nothing to scroll; their range is 0.
    QCOMPARE(area->verticalScrollBar()->maximum(), 0);
    QCOMPARE(area->horizontalScrollBar()->maximum(), 0);
}

void TestTextArea::verticalRangeFollowsTheLines()
{
    QScrollBar *bar = area->verticalScrollBar();
    area->setPlainText(lines(3));
    // Three lines fit in the view, so there is no range.
    QCOMPARE(bar->maximum(), 0);

    area->setPlainText(lines(100));
    // More lines give more range.
    const int hundred = bar->maximum();
    QVERIFY(hundred > 0);
    area->setPlainText(lines(200));
    const int twoHundred = bar->maximum();
    QVERIFY(twoHundred > hundred);

    // At the bottom of the range the last line is in view.
    bar->setValue(bar->maximum());
    // A point two pixels inside the viewport's bottom-left corner.
    const QPoint bottomLeft(2, area->viewport()->height() - 2);
    QVERIFY(area->firstVisibleLine() > 100);
    // At the bottom of the range, the line at the view's bottom is 198 or 199. This allows for a
    // partly shown row.
    QVERIFY(area->text().lineOf(area->positionAt(bottomLeft)) >= 198);

    // A taller view needs less range, and the last line stays the last one reached.
    area->resize(area->width(), area->height() + 10 * area->lineHeight());
    // A view ten lines taller needs less range.
    QVERIFY(bar->maximum() < twoHundred);
    bar->setValue(bar->maximum());
    // Even then, the last line, 199, is the one at the bottom.
    QCOMPARE(area->text().lineOf(area->positionAt(QPoint(2, area->viewport()->height() - 2))), 199);
    area->resize(area->width(), area->height() - 10 * area->lineHeight());
    // Back at the old height, the range is what it was. It depends only on the lines and the
    // view's height.
    QCOMPARE(bar->maximum(), twoHundred);

    // Lines typed and deleted move the range with them.
    area->setCaret(area->text().size());
    // Twenty breaks at the end add twenty lines.
    for (int i = 0; i < 20; ++i)
        press(*area, Qt::Key_Return);
    QVERIFY(bar->maximum() > twoHundred);
    area->setSelection(area->text().lineStart(10), area->text().size());
    press(*area, Qt::Key_Backspace);
    QCOMPARE(area->text().lineCount(), 11);
    QVERIFY(bar->maximum() < hundred);
    // The value was clamped into the smaller range, and the caret was kept in view.
    QVERIFY(bar->value() <= bar->maximum());
    QVERIFY(caretInView(*area));
}

void TestTextArea::caretKeptInViewOnALongText()
{
    area->setPlainText(lines(500));
    press(*area, Qt::ControlModifier | Qt::Key_End);
    QCOMPARE(area->text().lineOf(area->caret()), 499);
    QVERIFY(caretInView(*area));
    // The view scrolled to near the end.
    QVERIFY(area->firstVisibleLine() > 400);

    press(*area, Qt::Key_Up);
    QVERIFY(caretInView(*area));
    press(*area, Qt::ControlModifier | Qt::Key_Home);
    // Ctrl+Home scrolls back to the top.
    QCOMPARE(area->firstVisibleLine(), 0);
    QVERIFY(caretInView(*area));

    // Typing a line break at the bottom of the view scrolls it along.
    area->setCaret(0);
    // Lines in view, rounded down.
    const int linesInView = area->viewport()->height() / area->lineHeight();
    // Going down past the view's bottom scrolls at each step. Every position is checked.
    for (int i = 0; i < linesInView + 5; ++i) {
        press(*area, Qt::Key_Down);
        QVERIFY2(caretInView(*area), qPrintable(QString::number(i)));
    }
    // A break typed on that low line keeps the caret in view.
    press(*area, Qt::Key_Return);
    QVERIFY(caretInView(*area));
}

void TestTextArea::longLineScrollsSideways()
{
    // Four hundred characters, much wider than the 320-px area.
    const QString longLine(400, QLatin1Char('x'));
    area->setPlainText(QStringLiteral("short\n") + longLine + QStringLiteral("\nshort"));
    QScrollBar *bar = area->horizontalScrollBar();
    QVERIFY(bar->maximum() > 0);
    QCOMPARE(area->text().lineCount(), 3);

    area->setCaret(area->text().lineStart(1));
    // The row of the long line, read at its start.
    const int rowTop = area->caretRect().top();
    press(*area, Qt::Key_End);
    // No wrap: the end of the long line is on the same row, scrolled into view.
    QCOMPARE(area->caretRect().top(), rowTop);
    QVERIFY(caretInView(*area));
    // Reaching the end scrolled sideways.
    QVERIFY(bar->value() > 0);
    press(*area, Qt::Key_Home);
    // Home scrolls all the way back.
    QCOMPARE(bar->value(), 0);
    QVERIFY(caretInView(*area));

    // A line typed longer than the view gives the bar its range at once.
    area->setPlainText(QStringLiteral("short"));
    QCOMPARE(bar->maximum(), 0);
    area->setCaret(5);
    // A hundred and twenty 'w' characters, typed into the area, are wider than the view.
    QTest::keyClicks(area.get(), QString(120, QLatin1Char('w')));
    // The range appears while typing, not only when a new text is set.
    QVERIFY(bar->maximum() > 0);
    QVERIFY(caretInView(*area));
}

// Deleting the long line gives the horizontal range back; so does undoing the typing that
// made a line long.
void TestTextArea::sidewaysRangeShrinksWithTheLongestLine()
{
    QScrollBar *bar = area->horizontalScrollBar();
    area->setPlainText(QStringLiteral("short\n") + QString(400, QLatin1Char('x')) + QStringLiteral("\nshort"));
    QVERIFY(bar->maximum() > 0);
    // "short\n" takes offsets 0 to 5. The long line takes 6 to 405, and its break is at 406, so
    // 407 ends just past it.
    area->setSelection(6, 407);   // the long line with its line break
    press(*area, Qt::Key_Delete);
    QCOMPARE(area->toPlainText(), QStringLiteral("short\nshort"));
    // With the long line gone, nothing is wider than the view.
    QCOMPARE(bar->maximum(), 0);

    area->setCaret(5);
    QTest::keyClicks(area.get(), QString(120, QLatin1Char('w')));
    QVERIFY(bar->maximum() > 0);
    // Undoing the typing removes the long line, and the range goes back to 0.
    area->undo();
    QCOMPARE(area->toPlainText(), QStringLiteral("short\nshort"));
    QCOMPARE(bar->maximum(), 0);

    // A line break typed into the long line halves it.
    area->setPlainText(QString(150, QLatin1Char('y')) + QString(150, QLatin1Char('z')));
    // One line of 300 characters.
    const int whole = bar->maximum();
    QVERIFY(whole > 0);
    area->setCaret(150);
    // A break in the middle leaves two lines of 150 characters each. The longest line is halved,
    // so the range must shrink.
    press(*area, Qt::Key_Return);
    QVERIFY2(bar->maximum() < whole, qPrintable(QStringLiteral("%1, was %2").arg(bar->maximum()).arg(whole)));
}

void TestTextArea::fontChangesTheLineHeight()
{
    area->setPlainText(QStringLiteral("one\ntwo"));
    QFont small = area->font();
    // Sizes in pixels, so the two heights compare directly.
    small.setPixelSize(10);
    area->setFont(small);
    const int smallHeight = area->lineHeight();
    QFont large = area->font();
    large.setPixelSize(30);
    area->setFont(large);
    // Tripling the size more than doubles the line height.
    QVERIFY(area->lineHeight() > smallHeight * 2);
    area->setCaret(5);
    // The caret's height follows the new line height.
    QCOMPARE(area->caretRect().height(), area->lineHeight());
    // Offset 5 is between 't' and 'w' on the second line, and the new metrics still map the
    // caret's centre back to it.
    QCOMPARE(area->positionAt(area->caretRect().center()), 5);
}

void TestTextArea::readOnlyRefusesChanges_data()
{
    // Each row is an action that would change the text in an editable area.
    QTest::addColumn<Action>("action");
    auto key = [](QKeyCombination k) { return Action([k](TextArea &a) { press(a, k); }); };
    QTest::newRow("typing") << Action([](TextArea &a) { QTest::keyClicks(&a, QStringLiteral("xy")); });
    QTest::newRow("backspace") << key(Qt::Key_Backspace);
    QTest::newRow("delete") << key(Qt::Key_Delete);
    QTest::newRow("return") << key(Qt::Key_Return);
    // Tab is not typed either.
    QTest::newRow("tab") << key(Qt::Key_Tab);
    // Undo is refused as an edit, so the history stays.
    QTest::newRow("ctrl+z") << key(Qt::ControlModifier | Qt::Key_Z);
    QTest::newRow("paste from the menu") << Action([](TextArea &a) { contextMenu(a, QStringLiteral("Paste")); });
    QTest::newRow("cut from the menu") << Action([](TextArea &a) { contextMenu(a, QStringLiteral("Cut")); });
    QTest::newRow("delete from the menu") << Action([](TextArea &a) { contextMenu(a, QStringLiteral("Delete")); });
    QTest::newRow("undo from the menu") << Action([](TextArea &a) { contextMenu(a, QStringLiteral("Undo")); });
    // An input method's commit is refused as well.
    QTest::newRow("input method commit") << Action([](TextArea &a) {
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("\u00fc"));
        QApplication::sendEvent(&a, &commit);
    });
}

void TestTextArea::readOnlyRefusesChanges()
{
    QFETCH(Action, action);
    set(*area, QStringLiteral("one two three|"));
    // Prepares an edit to undo, a selection of "two" and text on the clipboard, before turning
    // read-only, so that every action has something to act on.
    QTest::keyClicks(area.get(), QStringLiteral("!"));
    area->setSelection(4, 7);
    QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
    area->setReadOnly(true);
    QVERIFY(area->isReadOnly());
    QSignalSpy changed(area.get(), &TextArea::textChanged);
    action(*area);
    // The text is unchanged.
    QCOMPARE(area->toPlainText(), QStringLiteral("one two three!"));
    // No signal.
    QCOMPARE(changed.count(), 0);
    // The clipboard is unchanged, so Cut did not copy either.
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("pasted"));

    // Editable again, the area takes edits again, and undo still has the edit made before.
    area->setReadOnly(false);
    // The history made before read-only mode is still there.
    QVERIFY(area->isUndoAvailable());
    area->setCaret(area->text().size());
    QTest::keyClicks(area.get(), QStringLiteral("?"));
    QCOMPARE(area->toPlainText(), QStringLiteral("one two three!?"));
}

void TestTextArea::readOnlyKeepsNavigationAndCopy()
{
    set(*area, QStringLiteral("one two\nthree|"));
    area->setReadOnly(true);
    // Home still moves the caret, to the start of "three", offset 8.
    press(*area, Qt::Key_Home);
    QCOMPARE(state(*area), QStringLiteral("one two\n|three"));
    press(*area, Qt::Key_Up);
    // Shift+End and Shift+Left select "one tw", from 0 to 6.
    press(*area, Qt::ShiftModifier | Qt::Key_End);
    press(*area, Qt::ShiftModifier | Qt::Key_Left);
    QCOMPARE(state(*area), QStringLiteral("^one tw|o\nthree"));
    // Copy still works in read-only mode.
    contextMenu(*area, QStringLiteral("Copy"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("one tw"));
    // Double-click still selects a word: offset 10 is inside "three".
    doubleClick(*area, pointOf(*area, 10));
    QCOMPARE(area->selectedText(), QStringLiteral("three"));
}

void TestTextArea::inputMethodPreeditAndCommit()
{
    // Without this attribute, input methods would not address the area.
    QVERIFY(area->testAttribute(Qt::WA_InputMethodEnabled));
    set(*area, QStringLiteral("one ^two| three"));
    QSignalSpy changed(area.get(), &TextArea::textChanged);

    // A pre-edit with no attributes. It is shown but not yet in the text.
    QInputMethodEvent preedit(QStringLiteral("ni"), {});
    QApplication::sendEvent(area.get(), &preedit);
    QCOMPARE(area->toPlainText(), QStringLiteral("one two three"));
    QCOMPARE(changed.count(), 0);

    QInputMethodEvent commit;
    // The commit replaces the selected "two".
    commit.setCommitString(QStringLiteral("\u4f60"));
    QApplication::sendEvent(area.get(), &commit);
    QCOMPARE(state(*area), QStringLiteral("one \u4f60| three"));
    // Only the commit changes the text.
    QCOMPARE(changed.count(), 1);

    // A commit goes back as one step.
    area->undo();
    // Undo also brings back the selection that the commit replaced.
    QCOMPARE(state(*area), QStringLiteral("one ^two| three"));
}

void TestTextArea::inputMethodQueries()
{
    set(*area, QStringLiteral("ab\nc^d e|f\ngh"));
    // The area reports that it takes input.
    QCOMPARE(imQuery(*area, Qt::ImEnabled).toBool(), true);
    // caretRect is in viewport coordinates. The query answers in the area's own coordinates,
    // offset by the viewport's position.
    QCOMPARE(imQuery(*area, Qt::ImCursorRectangle).toRectF().toRect(), area->caretRect().translated(area->viewport()->pos()));
    // The text is "ab\ncd ef\ngh" with the anchor at 4 and the caret at 7. Only the caret's line,
    // "cd ef", is reported.
    QCOMPARE(imQuery(*area, Qt::ImSurroundingText).toString(), QStringLiteral("cd ef"));
    // Positions count from that line's start, 3: the caret is at 7 - 3 = 4 and the anchor at 4 - 3
    // = 1.
    QCOMPARE(imQuery(*area, Qt::ImCursorPosition).toInt(), 4);
    QCOMPARE(imQuery(*area, Qt::ImAnchorPosition).toInt(), 1);
    QCOMPARE(imQuery(*area, Qt::ImCurrentSelection).toString(), QStringLiteral("d e"));

    // The caret is at the end, on the last line, "gh", with nothing selected.
    area->setCaret(area->text().size());
    QCOMPARE(imQuery(*area, Qt::ImSurroundingText).toString(), QStringLiteral("gh"));
    QCOMPARE(imQuery(*area, Qt::ImCursorPosition).toInt(), 2);
    // With no selection, the current selection is empty.
    QCOMPARE(imQuery(*area, Qt::ImCurrentSelection).toString(), QString());
    QCOMPARE(imQuery(*area, Qt::ImCursorRectangle).toRectF().toRect(), area->caretRect().translated(area->viewport()->pos()));
}

// An input method's selection counts from the start of the line it was told of.
void TestTextArea::inputMethodSelectsInTheLine()
{
    set(*area, QStringLiteral("first line\nsecond|"));
    // Only the caret's line is reported, so the input method counts from its start.
    QCOMPARE(imQuery(*area, Qt::ImSurroundingText).toString(), QStringLiteral("second"));
    // A selection attribute starting at 0 with length 3.
    QInputMethodEvent select(QString(), {{QInputMethodEvent::Selection, 0, 3, QVariant()}});
    QApplication::sendEvent(area.get(), &select);
    // It maps onto the line starting at 11, after "first line\n": the anchor is at 11 and the
    // caret at 14.
    QCOMPARE(state(*area), QStringLiteral("first line\n^sec|ond"));
}

void TestTextArea::accessibleText()
{
    set(*area, QStringLiteral("ab\nc^d e|f\ngh"));
    // The area's interface for screen readers.
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(area.get());
    QVERIFY(iface);
    QCOMPARE(iface->role(), QAccessible::EditableText);
    QVERIFY(iface->state().multiLine);
    QVERIFY(iface->state().editable);
    QVERIFY(!iface->state().readOnly);

    QAccessibleTextInterface *text = iface->textInterface();
    QVERIFY(text);
    // Eleven characters, counting the two line breaks.
    QCOMPARE(text->characterCount(), 11);
    QCOMPARE(text->text(0, 11), QStringLiteral("ab\ncd ef\ngh"));
    // text() takes a start and an end, with the end excluded.
    QCOMPARE(text->text(3, 5), QStringLiteral("cd"));
    QCOMPARE(text->cursorPosition(), 7);
    QCOMPARE(text->selectionCount(), 1);
    int start = -1, end = -1;
    // The selection is reported as an ordered start and end, whichever way it was made.
    text->selection(0, &start, &end);
    QCOMPARE(start, 4);
    QCOMPARE(end, 7);

    // The line at offset 4 starts at 3, and it is accepted with or without its break.
    const QString line = text->textAtOffset(4, QAccessible::LineBoundary, &start, &end);
    QVERIFY2(line == QStringLiteral("cd ef") || line == QStringLiteral("cd ef\n"), qPrintable(line));
    QCOMPARE(start, 3);
    // The last line, "gh", runs from 9 to the end of the text, 11.
    QCOMPARE(text->textAtOffset(10, QAccessible::LineBoundary, &start, &end), QStringLiteral("gh"));
    QCOMPARE(start, 9);
    QCOMPARE(end, 11);
    // Offset 7 is inside "ef", which runs from 6 to 8.
    QCOMPARE(text->textAtOffset(7, QAccessible::WordBoundary, &start, &end), QStringLiteral("ef"));
    QCOMPARE(start, 6);
    QCOMPARE(end, 8);

    // A reader moves the caret and selects as the user would.
    text->setCursorPosition(1);
    // Moving the caret through the interface drops the selection.
    QCOMPARE(state(*area), QStringLiteral("a|b\ncd ef\ngh"));
    // Selection 0 is set to offsets 9 to 11.
    text->setSelection(0, 9, 11);
    QCOMPARE(area->selectedText(), QStringLiteral("gh"));

    area->setCaret(2);
    // Once the caret moves, there is no selection left to report.
    QCOMPARE(text->selectionCount(), 0);

    area->setReadOnly(true);
    // The state reported to readers follows read-only mode.
    QVERIFY(iface->state().readOnly);
}

void TestTextArea::accessibleEditing()
{
    set(*area, QStringLiteral("one two|"));
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(area.get());
    QVERIFY(iface);
    QAccessibleEditableTextInterface *editable = iface->editableTextInterface();
    QVERIFY(editable);
    QSignalSpy changed(area.get(), &TextArea::textChanged);
    // Inserting " and" at 3 gives "one and two".
    editable->insertText(3, QStringLiteral(" and"));
    QCOMPARE(area->toPlainText(), QStringLiteral("one and two"));
    // Deleting 0 to 4 takes "one ".
    editable->deleteText(0, 4);
    QCOMPARE(area->toPlainText(), QStringLiteral("and two"));
    // Offsets 4 to 7 are "two". It is replaced by two lines.
    editable->replaceText(4, 7, QStringLiteral("three\nfour"));
    QCOMPARE(area->toPlainText(), QStringLiteral("and three\nfour"));
    QCOMPARE(area->text().lineCount(), 2);
    // One change for each call.
    QCOMPARE(changed.count(), 3);
    // "and three\nfour" is 3 + 1 + 5 + 1 + 4 = 14 characters.
    QCOMPARE(iface->textInterface()->characterCount(), 14);
    // One undo takes back only the last edit, the replacement.
    area->undo();
    QCOMPARE(area->toPlainText(), QStringLiteral("and two"));

    // A reader cannot put the caret between the halves of an emoji.
    set(*area, QStringLiteral("a|\U0001F600b"));
    // Offset 2 is between the emoji's two units, so the caret stays at 1.
    iface->textInterface()->setCursorPosition(2);
    QCOMPARE(state(*area), QStringLiteral("a|\U0001F600b"));
    // A start of 2, inside the emoji, becomes 1, the emoji's first unit. The selection then runs
    // from 1 to 4.
    iface->textInterface()->setSelection(0, 2, 4);
    QCOMPARE(state(*area), QStringLiteral("a^\U0001F600b|"));
}

void TestTextArea::accessibleEventsOnTyping()
{
    // Without an active accessibility layer no events are sent, so the test cannot run.
    if (!listenAsScreenReader())
        QSKIP("no way here to tell the platform that a screen reader listens");
    // Clears anything left from earlier tests.
    accessibleNotes.clear();
    // The previous handler is kept so it can be put back.
    const QAccessible::UpdateHandler previous = QAccessible::installUpdateHandler(noteAccessibleEvent);
    set(*area, QStringLiteral("ab|c"));
    // Cleared again, so only the key presses below are counted, not what set caused.
    accessibleNotes.clear();

    // Types "x" at 2, takes it out with Backspace, then moves from 2 to 1.
    QTest::keyClicks(area.get(), QStringLiteral("x"));
    press(*area, Qt::Key_Backspace);
    press(*area, Qt::Key_Left);
    // Restored before any check, so a failing check cannot leave this handler installed.
    QAccessible::installUpdateHandler(previous);

    // Finds the nth note of a type, or null; `nth` counts down only on notes of that type.
    auto find = [](QAccessible::Event type, int nth = 0) -> const AccessibleNote * {
        for (const AccessibleNote &note : std::as_const(accessibleNotes))
            if (note.type == type && nth-- == 0)
                return &note;
        return nullptr;
    };
    const AccessibleNote *inserted = find(QAccessible::TextInserted);
    QVERIFY(inserted);
    // The insertion is told at offset 2.
    QCOMPARE(inserted->position, 2);
    QCOMPARE(inserted->text, QStringLiteral("x"));
    QCOMPARE(inserted->textNow, QStringLiteral("abxc"));   // told after the change
    const AccessibleNote *removed = find(QAccessible::TextRemoved);
    QVERIFY(removed);
    // The removal is of the same "x" at the same offset.
    QCOMPARE(removed->position, 2);
    QCOMPARE(removed->text, QStringLiteral("x"));
    QList<qsizetype> caretMoves;
    for (const AccessibleNote &note : std::as_const(accessibleNotes))
        if (note.type == QAccessible::TextCaretMoved)
            caretMoves << note.position;
    // At least one caret move each for the typing, the backspace and the Left.
    QVERIFY2(caretMoves.size() >= 3, qPrintable(QString::number(caretMoves.size())));
    // The first move follows the typing, to 3. The last follows Left, to 1.
    QCOMPARE(caretMoves.first(), 3);
    QCOMPARE(caretMoves.last(), 1);
}

void TestTextArea::twoMillionLines()
{
    // Two million lines.
    const qsizetype lineCount = 2'000'000;
    QString big;
    // Three characters per line, to fit all of "ab\n" without growing.
    big.reserve(lineCount * 3);
    // 1,999,999 lines of "ab\n", then "end" with no break: exactly 2,000,000 lines, 6,000,000
    // characters.
    for (qsizetype i = 0; i < lineCount - 1; ++i)
        big += QLatin1String("ab\n");
    big += QLatin1String("end");
    const qsizetype size = big.size();
    // The string is moved into the buffer.
    area->setText(TextBuffer(std::move(big)));
    QCOMPARE(area->text().lineCount(), lineCount);
    QCOMPARE(area->text().size(), size);
    QCOMPARE(area->caret(), 0);
    // The area can scroll this far.
    QVERIFY(area->verticalScrollBar()->maximum() > 0);

    press(*area, Qt::ControlModifier | Qt::Key_End);
    QCOMPARE(area->caret(), size);
    QCOMPARE(area->text().lineOf(area->caret()), lineCount - 1);
    QVERIFY(caretInView(*area));
    // The view is scrolled into the last hundred lines.
    QVERIFY(area->firstVisibleLine() > lineCount - 100);

    QTest::keyClicks(area.get(), QStringLiteral("z"));
    QCOMPARE(area->text().size(), size + 1);
    // The typed letter lands at the end of the last line.
    QCOMPARE(area->text().line(lineCount - 1), QStringLiteral("endz"));
    QVERIFY(caretInView(*area));

    press(*area, Qt::ControlModifier | Qt::Key_Z);
    QCOMPARE(area->text().line(lineCount - 1), QStringLiteral("end"));
    QCOMPARE(area->text().size(), size);
    // setText started the history afresh, so the undone letter was its only step.
    QVERIFY(!area->isUndoAvailable());

    press(*area, Qt::Key_PageUp);
    // Page Up leaves the last line.
    QVERIFY(area->text().lineOf(area->caret()) < lineCount - 1);
    QVERIFY(caretInView(*area));
    press(*area, Qt::ControlModifier | Qt::Key_Home);
    QCOMPARE(area->caret(), 0);
    // Ctrl+Home brings back both the caret and the view to the top.
    QCOMPARE(area->firstVisibleLine(), 0);
}

// Builds the application object and runs every private slot as a test, with init before each one
// and cleanup after it.
QTEST_MAIN(TestTextArea)
#include "tst_textarea.moc"
