// The text area and input methods: the text being composed, the answers to their queries,
// and the selection they make within the line.
#include "textareatestsupport.h"

using namespace textareatest;

// Each test gets a new, focused text area and an empty clipboard; cleanup destroys the area.
class TestTextAreaInputMethod : public QObject {
    Q_OBJECT
    std::unique_ptr<TextArea> area;

private slots:
    void init();
    void cleanup();

    void inputMethodPreeditAndCommit();
    void inputMethodQueries();
    void inputMethodSelectsInTheLine();
};

void TestTextAreaInputMethod::init()
{
    area = newTextArea();
    QVERIFY(QTest::qWaitForWindowActive(area.get()));
    area->setFocus();
    QGuiApplication::clipboard()->clear();
}

void TestTextAreaInputMethod::cleanup()
{
    area.reset();
}

void TestTextAreaInputMethod::inputMethodPreeditAndCommit()
{
    // Without this attribute, Qt sends the widget no input method events and no queries.
    QVERIFY(area->testAttribute(Qt::WA_InputMethodEnabled));
    set(*area, QStringLiteral("one ^two| three"));
    QSignalSpy changed(area.get(), &TextArea::textChanged);

    // A preedit with no attributes only shows the text being composed, so neither the content nor
    // the signal changes.
    QInputMethodEvent preedit(QStringLiteral("ni"), {});
    QApplication::sendEvent(area.get(), &preedit);
    QCOMPARE(area->toPlainText(), QStringLiteral("one two three"));
    QCOMPARE(changed.count(), 0);

    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("\u4f60"));
    // The committed character replaces the selected "two", and the caret stands after it.
    QApplication::sendEvent(area.get(), &commit);
    QCOMPARE(state(*area), QStringLiteral("one \u4f60| three"));
    QCOMPARE(changed.count(), 1);

    // A commit goes back as one step.
    area->undo();
    // One undo takes back the commit and brings the selection back.
    QCOMPARE(state(*area), QStringLiteral("one ^two| three"));
}

void TestTextAreaInputMethod::inputMethodQueries()
{
    set(*area, QStringLiteral("ab\nc^d e|f\ngh"));
    QCOMPARE(imQuery(*area, Qt::ImEnabled).toBool(), true);
    // caretRect is given in viewport coordinates, so adding the viewport's offset gives the area's
    // own coordinates that the query reports.
    QCOMPARE(imQuery(*area, Qt::ImCursorRectangle).toRectF().toRect(), area->caretRect().translated(area->viewport()->pos()));
    QCOMPARE(imQuery(*area, Qt::ImSurroundingText).toString(), QStringLiteral("cd ef"));
    QCOMPARE(imQuery(*area, Qt::ImCursorPosition).toInt(), 4);
    QCOMPARE(imQuery(*area, Qt::ImAnchorPosition).toInt(), 1);
    QCOMPARE(imQuery(*area, Qt::ImCurrentSelection).toString(), QStringLiteral("d e"));

    // At the end of "gh" the caret is at column 2 of the last line, and there is no selection.
    area->setCaret(area->text().size());
    QCOMPARE(imQuery(*area, Qt::ImSurroundingText).toString(), QStringLiteral("gh"));
    QCOMPARE(imQuery(*area, Qt::ImCursorPosition).toInt(), 2);
    QCOMPARE(imQuery(*area, Qt::ImCurrentSelection).toString(), QString());
    QCOMPARE(imQuery(*area, Qt::ImCursorRectangle).toRectF().toRect(), area->caretRect().translated(area->viewport()->pos()));
}

// An input method's selection counts from the start of the line it was told of.
void TestTextAreaInputMethod::inputMethodSelectsInTheLine()
{
    set(*area, QStringLiteral("first line\nsecond|"));
    // The surrounding text is only the caret's line, "second", at document offsets 11 to 17.
    QCOMPARE(imQuery(*area, Qt::ImSurroundingText).toString(), QStringLiteral("second"));
    // A Selection attribute with start 0 and length 3 picks "sec" at document offsets 11 to 14,
    // not offsets 0 to 3 of the whole text.
    QInputMethodEvent select(QString(), {{QInputMethodEvent::Selection, 0, 3, QVariant()}});
    QApplication::sendEvent(area.get(), &select);
    QCOMPARE(state(*area), QStringLiteral("first line\n^sec|ond"));
}

QTEST_MAIN(TestTextAreaInputMethod)
#include "tst_textarea_inputmethod.moc"
