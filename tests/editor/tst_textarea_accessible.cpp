// The text area as screen readers see it: its text by characters, words and lines, editing
// through it, and what readers are told as the user types.
#include "textareatestsupport.h"
#ifdef TAVOLIN_TEST_PLATFORM_ACCESSIBILITY
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#endif

using namespace textareatest;

namespace {

// What a screen reader is told, with the text it would read back at that moment.
struct AccessibleNote {
    QAccessible::Event type;
    qsizetype position;
    QString text;        // inserted or removed text
    QString textNow;     // the whole text as the reader finds it when told
};
QList<AccessibleNote> accessibleNotes;

void noteAccessibleEvent(QAccessibleEvent *event)
{
    // Position stays -1 only until the switch fills it; types without a position are dropped
    // before being recorded. textNow is read at the moment the event arrives, so a test can tell
    // whether readers were told before or after the edit.
    AccessibleNote note{event->type(), -1, QString(), QString()};
    if (QAccessibleInterface *iface = event->accessibleInterface())
        if (QAccessibleTextInterface *text = iface->textInterface())
            note.textNow = text->text(0, text->characterCount());
    switch (event->type()) {
    case QAccessible::TextInserted: {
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
        // Events other than insert, remove and caret moves are ignored, so accessibleNotes holds
        // only these three kinds.
        return;
    }
    accessibleNotes << note;
}

// Screen readers are told of changes only while the platform says one is listening; the
// test says so itself, as a reader's arrival would.
bool listenAsScreenReader()
{
#ifdef TAVOLIN_TEST_PLATFORM_ACCESSIBILITY
    // The platform integration may offer no accessibility backend, and then nothing is switched
    // on; QAccessible::isActive() reports the result, and the caller skips when it is false.
    if (QPlatformAccessibility *platform = QGuiApplicationPrivate::platformIntegration()->accessibility())
        platform->setActive(true);
#endif
    return QAccessible::isActive();
}

} // namespace

class TestTextAreaAccessible : public QObject {
    Q_OBJECT
    std::unique_ptr<TextArea> area;

private slots:
    void init();
    void cleanup();

    void accessibleText();
    void accessibleEditing();
    void accessibleEventsOnTyping();
};

void TestTextAreaAccessible::init()
{
    area = newTextArea();
    // Key clicks and focus in the tests only reach a window that is active, so each test starts
    // after the window is activated.
    QVERIFY(QTest::qWaitForWindowActive(area.get()));
    area->setFocus();
    // Each test starts with an empty clipboard, so a cut or copy left over from an earlier test
    // cannot leak in.
    QGuiApplication::clipboard()->clear();
}

void TestTextAreaAccessible::cleanup()
{
    area.reset();
}

void TestTextAreaAccessible::accessibleText()
{
    set(*area, QStringLiteral("ab\nc^d e|f\ngh"));
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(area.get());
    QVERIFY(iface);
    QCOMPARE(iface->role(), QAccessible::EditableText);
    QVERIFY(iface->state().multiLine);
    QVERIFY(iface->state().editable);
    QVERIFY(!iface->state().readOnly);

    QAccessibleTextInterface *text = iface->textInterface();
    QVERIFY(text);
    // "^" marks the anchor and "|" the caret and neither is counted: "ab\n" is 3, "cd ef\n" is 6
    // and "gh" is 2, giving 11, with the anchor at 4 and the caret at 7.
    QCOMPARE(text->characterCount(), 11);
    QCOMPARE(text->text(0, 11), QStringLiteral("ab\ncd ef\ngh"));
    QCOMPARE(text->text(3, 5), QStringLiteral("cd"));
    QCOMPARE(text->cursorPosition(), 7);
    QCOMPARE(text->selectionCount(), 1);
    int start = -1, end = -1;
    text->selection(0, &start, &end);
    QCOMPARE(start, 4);
    QCOMPARE(end, 7);

    const QString line = text->textAtOffset(4, QAccessible::LineBoundary, &start, &end);
    // Offset 4 falls in the middle line starting at 3; the line may be reported with or without
    // its trailing newline, so both are accepted.
    QVERIFY2(line == QStringLiteral("cd ef") || line == QStringLiteral("cd ef\n"), qPrintable(line));
    QCOMPARE(start, 3);
    QCOMPARE(text->textAtOffset(10, QAccessible::LineBoundary, &start, &end), QStringLiteral("gh"));
    QCOMPARE(start, 9);
    QCOMPARE(end, 11);
    // Offset 7 is the "f" of "ef", so the word runs from 6 to 8.
    QCOMPARE(text->textAtOffset(7, QAccessible::WordBoundary, &start, &end), QStringLiteral("ef"));
    QCOMPARE(start, 6);
    QCOMPARE(end, 8);

    // A reader moves the caret and selects as the user would.
    text->setCursorPosition(1);
    QCOMPARE(state(*area), QStringLiteral("a|b\ncd ef\ngh"));
    text->setSelection(0, 9, 11);
    QCOMPARE(area->selectedText(), QStringLiteral("gh"));

    area->setCaret(2);
    // Setting the caret collapses the reader's selection, leaving none to report.
    QCOMPARE(text->selectionCount(), 0);

    area->setReadOnly(true);
    QVERIFY(iface->state().readOnly);
}

void TestTextAreaAccessible::accessibleEditing()
{
    set(*area, QStringLiteral("one two|"));
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(area.get());
    QVERIFY(iface);
    QAccessibleEditableTextInterface *editable = iface->editableTextInterface();
    QVERIFY(editable);
    QSignalSpy changed(area.get(), &TextArea::textChanged);
    // Each of the three edits below changes the text once, and textChanged is expected once per
    // edit: " and" goes in at 3, "one " (0 to 4) is deleted, then "two" (4 to 7) is replaced,
    // giving 14 characters.
    editable->insertText(3, QStringLiteral(" and"));
    QCOMPARE(area->toPlainText(), QStringLiteral("one and two"));
    editable->deleteText(0, 4);
    QCOMPARE(area->toPlainText(), QStringLiteral("and two"));
    editable->replaceText(4, 7, QStringLiteral("three\nfour"));
    QCOMPARE(area->toPlainText(), QStringLiteral("and three\nfour"));
    QCOMPARE(area->text().lineCount(), 2);
    QCOMPARE(changed.count(), 3);
    QCOMPARE(iface->textInterface()->characterCount(), 14);
    // A single undo takes back the whole replace, so replacing counts as one undo step rather than
    // a delete and an insert.
    area->undo();
    QCOMPARE(area->toPlainText(), QStringLiteral("and two"));

    // A reader cannot put the caret between the halves of an emoji.
    set(*area, QStringLiteral("a|\U0001F600b"));
    iface->textInterface()->setCursorPosition(2);
    QCOMPARE(state(*area), QStringLiteral("a|\U0001F600b"));
    iface->textInterface()->setSelection(0, 2, 4);
    QCOMPARE(state(*area), QStringLiteral("a^\U0001F600b|"));
}

void TestTextAreaAccessible::accessibleEventsOnTyping()
{
    if (!listenAsScreenReader())
        QSKIP("no way here to tell the platform that a screen reader listens");
    accessibleNotes.clear();
    // The handler is a plain function pointer, which is why the notes live in a global; the
    // previous handler is restored before any check, so a failing comparison cannot leave this one
    // installed.
    const QAccessible::UpdateHandler previous = QAccessible::installUpdateHandler(noteAccessibleEvent);
    set(*area, QStringLiteral("ab|c"));
    // Notes raised by setting up the text are discarded, so only typing is counted.
    accessibleNotes.clear();

    QTest::keyClicks(area.get(), QStringLiteral("x"));
    press(*area, Qt::Key_Backspace);
    press(*area, Qt::Key_Left);
    QAccessible::installUpdateHandler(previous);

    // nth counts down only on notes of the wanted type, so find(type, 1) returns the second note
    // of that type.
    auto find = [](QAccessible::Event type, int nth = 0) -> const AccessibleNote * {
        for (const AccessibleNote &note : std::as_const(accessibleNotes))
            if (note.type == type && nth-- == 0)
                return &note;
        return nullptr;
    };
    const AccessibleNote *inserted = find(QAccessible::TextInserted);
    QVERIFY(inserted);
    QCOMPARE(inserted->position, 2);
    QCOMPARE(inserted->text, QStringLiteral("x"));
    QCOMPARE(inserted->textNow, QStringLiteral("abxc"));   // told after the change
    const AccessibleNote *removed = find(QAccessible::TextRemoved);
    QVERIFY(removed);
    // Backspace after typing removes the "x" that sits at 2.
    QCOMPARE(removed->position, 2);
    QCOMPARE(removed->text, QStringLiteral("x"));
    QList<qsizetype> caretMoves;
    for (const AccessibleNote &note : std::as_const(accessibleNotes))
        if (note.type == QAccessible::TextCaretMoved)
            caretMoves << note.position;
    // Typing moves the caret to 3, Backspace to 2 and Left to 1; extra moves in between are
    // tolerated, but the first and last must be 3 and 1.
    QVERIFY2(caretMoves.size() >= 3, qPrintable(QString::number(caretMoves.size())));
    QCOMPARE(caretMoves.first(), 3);
    QCOMPARE(caretMoves.last(), 1);
}

QTEST_MAIN(TestTextAreaAccessible)
#include "tst_textarea_accessible.moc"
