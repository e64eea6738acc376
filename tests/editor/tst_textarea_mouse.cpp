// The text area under the mouse: the caret where a click lands, selecting by dragging, by
// words and by lines, and text dragged in and moved within.
#include "textareatestsupport.h"

using namespace textareatest;

namespace {

// Counts every DragMove event that reaches the object it filters, through an int the caller owns;
// the test reads that count to learn that a drag really arrived over the viewport before it lets
// the button go.
class DragMoveCounter : public QObject {
public:
    // Only the pointer is kept, so the int must outlive the filter for as long as it stays
    // installed; in the test both are locals of the same function.
    explicit DragMoveCounter(int *count) : m_count(count) {}

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::DragMove)
            ++*m_count;
        // Returning false passes every event on, so the viewport still handles the drag being
        // counted.
        return false;
    }

private:
    int *m_count;
};

} // namespace

// Each test gets a fresh text area from init() and loses it in cleanup(), so no text, selection or
// scroll position carries from one test to the next.
class TestTextAreaMouse : public QObject {
    Q_OBJECT
    std::unique_ptr<TextArea> area;

private slots:
    void init();
    void cleanup();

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
};

void TestTextAreaMouse::init()
{
    area = newTextArea();
    // The test fails here unless the window becomes active, because the clicks and drags below
    // need a shown, focused window.
    QVERIFY(QTest::qWaitForWindowActive(area.get()));
    area->setFocus();
    QGuiApplication::clipboard()->clear();
}

void TestTextAreaMouse::cleanup()
{
    area.reset();
}

// Walks every caret position, including the one after the final line break, and checks that
// drawing and hit-testing agree: the caret's centre maps back to its own position.
void TestTextAreaMouse::caretGeometryRoundTrip()
{
    // Lines of different lengths, an empty one, and the empty last line.
    area->setPlainText(QStringLiteral("one two\nthree\n\nWide WWW\n"));
    // This starts below any real top, so the first line start always passes the "below the line
    // before" check.
    int previousTop = -1;
    for (qsizetype position = 0; position <= area->text().size(); ++position) {
        area->setCaret(position);
        const QRect caret = area->caretRect();
        QVERIFY2(caretInView(*area), qPrintable(QString::number(position)));
        QCOMPARE(caret.height(), area->lineHeight());
        QCOMPARE(area->positionAt(caret.center()), position);
        const qsizetype line = area->text().lineOf(position);
        if (position == area->text().lineStart(line)) {
            QVERIFY2(caret.top() > previousTop, "each line is drawn below the one before");
            previousTop = caret.top();
        } else {
            QCOMPARE(caret.top(), previousTop);
        }
    }
}

void TestTextAreaMouse::clickPutsTheCaret_data()
{
    QTest::addColumn<qsizetype>("position");
    // The state clicked into has "two" (4 to 7) selected: a click inside a selection, which
    // might have started dragging the text, places the caret as any other click does.
    for (qsizetype position : {0, 2, 4, 5, 6, 7, 8, 13, 14, 15, 18, 19})
        QTest::newRow(qPrintable(QString::number(position))) << position;
}

void TestTextAreaMouse::clickPutsTheCaret()
{
    QFETCH(qsizetype, position);
    set(*area, QStringLiteral("one ^two| three\nfour\n\nfive"));
    const QPoint point = pointOf(*area, position);
    QTest::mouseClick(area->viewport(), Qt::LeftButton, {}, point);
    // Caret and anchor both end at the click, so the click drops the selection rather than
    // extending or dragging it.
    QCOMPARE(area->caret(), position);
    QCOMPARE(area->anchor(), position);
}

void TestTextAreaMouse::clickBesideTheText()
{
    set(*area, QStringLiteral("one two\nthree|"));
    // Right of a line's end: the end of that line.
    QTest::mouseClick(area->viewport(), Qt::LeftButton, {},
                      QPoint(area->viewport()->width() - 3, pointOf(*area, 0).y()));
    QCOMPARE(state(*area), QStringLiteral("one two|\nthree"));
    // Below the last line: on the last line.
    QTest::mouseClick(area->viewport(), Qt::LeftButton, {}, QPoint(pointOf(*area, 0).x(), area->viewport()->height() - 3));
    QCOMPARE(area->text().lineOf(area->caret()), 1);
}

void TestTextAreaMouse::dragSelects_data()
{
    QTest::addColumn<qsizetype>("from");
    QTest::addColumn<qsizetype>("to");
    QTest::newRow("forwards") << qsizetype(4) << qsizetype(7);
    QTest::newRow("backwards") << qsizetype(7) << qsizetype(4);
    // The drag runs from 10, inside "three", to 16, inside "four", so the selection is "ree\nfo"
    // with its line break.
    QTest::newRow("over a line break") << qsizetype(10) << qsizetype(16);
}

void TestTextAreaMouse::dragSelects()
{
    QFETCH(qsizetype, from);
    QFETCH(qsizetype, to);
    area->setPlainText(QStringLiteral("one two three\nfour"));
    drag(*area, pointOf(*area, from), pointOf(*area, to));
    // The anchor stays where the button went down and the caret follows the release, so the
    // backwards row ends with anchor 7 and caret 4.
    QCOMPARE(area->anchor(), from);
    QCOMPARE(area->caret(), to);
    QCOMPARE(area->selectedText(), area->toPlainText().mid(qMin(from, to), qAbs(to - from)));
}

void TestTextAreaMouse::shiftClickExtends()
{
    set(*area, QStringLiteral("one t|wo three\nfour"));
    // Shift keeps the anchor at 5 and moves only the caret, first to 16; the second shift-click at
    // 1 takes the caret across to the other side of the anchor.
    QTest::mouseClick(area->viewport(), Qt::LeftButton, Qt::ShiftModifier, pointOf(*area, 16));
    QCOMPARE(state(*area), QStringLiteral("one t^wo three\nfo|ur"));
    QTest::mouseClick(area->viewport(), Qt::LeftButton, Qt::ShiftModifier, pointOf(*area, 1));
    QCOMPARE(state(*area), QStringLiteral("o|ne t^wo three\nfour"));
}

void TestTextAreaMouse::doubleClickSelectsAWord()
{
    area->setPlainText(QStringLiteral("one two three\nfour"));
    doubleClick(*area, pointOf(*area, 5));
    QCOMPARE(area->selectedText(), QStringLiteral("two"));
    // Position 5 lies inside "two" (4 to 7), and the selection grows to the word's bounds on both
    // sides of the click.
    QCOMPARE(qMin(area->anchor(), area->caret()), 4);

    doubleClick(*area, pointOf(*area, 16));
    QCOMPARE(area->selectedText(), QStringLiteral("four"));

    // Dragging on from a double-click goes by whole words.
    const QPoint start = pointOf(*area, 1);
    QTest::mouseClick(area->viewport(), Qt::LeftButton, {}, start);
    QTest::mouseDClick(area->viewport(), Qt::LeftButton, {}, start);
    // The release lands at 9, inside "three". Word mode extends the selection to that word's end
    // at 13 and keeps the start of "one" at 0.
    QTest::mouseMove(area->viewport(), pointOf(*area, 9));
    QTest::mouseRelease(area->viewport(), Qt::LeftButton, {}, pointOf(*area, 9));
    QCOMPARE(area->selectedText(), QStringLiteral("one two three"));
}

void TestTextAreaMouse::tripleClickSelectsALine()
{
    area->setPlainText(QStringLiteral("ab\ncd ef\ngh"));
    const QPoint point = pointOf(*area, 4);
    doubleClick(*area, point);
    QCOMPARE(area->selectedText(), QStringLiteral("cd"));
    // A single click at the same point, right after the double-click, makes the third click of the
    // series.
    QTest::mouseClick(area->viewport(), Qt::LeftButton, {}, point);
    const QString line = area->selectedText();
    QVERIFY2(line == QStringLiteral("cd ef") || line == QStringLiteral("cd ef\n"), qPrintable(line));
    QCOMPARE(qMin(area->anchor(), area->caret()), 3);

    // The last line has no line break to take.
    const QPoint last = pointOf(*area, 10);
    doubleClick(*area, last);
    QTest::mouseClick(area->viewport(), Qt::LeftButton, {}, last);
    QCOMPARE(area->selectedText(), QStringLiteral("gh"));
}

void TestTextAreaMouse::textDroppedIn()
{
    set(*area, QStringLiteral("one two|"));
    QMimeData text;
    // The dropped text holds CR LF, and only the LF remains in the text after the drop.
    text.setText(QStringLiteral("new\r\nline "));
    const QPoint at = pointOf(*area, 4);
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &text, Qt::LeftButton, {});
    QApplication::sendEvent(area->viewport(), &enter);
    QVERIFY(enter.isAccepted());
    QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, &text, Qt::LeftButton, {});
    QApplication::sendEvent(area->viewport(), &move);
    QVERIFY(move.isAccepted());

    // The spy starts only after enter and move, so it counts just the drop's changes, and exactly
    // one signal is expected.
    QSignalSpy changed(area.get(), &TextArea::textChanged);
    QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &text, Qt::LeftButton, {});
    QApplication::sendEvent(area->viewport(), &drop);
    QVERIFY(drop.isAccepted());
    QCOMPARE(area->toPlainText(), QStringLiteral("one new\nline two"));
    QCOMPARE(area->text().lineCount(), 2);
    // The dropped text, with its line break already converted, stays selected from 4 to 13.
    QCOMPARE(area->selectedText(), QStringLiteral("new\nline "));
    QCOMPARE(changed.count(), 1);
    area->undo();
    QCOMPARE(area->toPlainText(), QStringLiteral("one two"));

    // Nothing but text is taken, and nothing at all while read-only.
    QMimeData picture;
    picture.setImageData(QImage(4, 4, QImage::Format_RGB32));
    QDragEnterEvent notText(at, Qt::CopyAction, &picture, Qt::LeftButton, {});
    QApplication::sendEvent(area->viewport(), &notText);
    QVERIFY(!notText.isAccepted());
    area->setReadOnly(true);
    QDragEnterEvent readOnly(at, Qt::CopyAction, &text, Qt::LeftButton, {});
    QApplication::sendEvent(area->viewport(), &readOnly);
    QVERIFY(!readOnly.isAccepted());
    // This drop is sent without an accepted enter, so it checks that the drop handler itself
    // refuses while the area is read-only.
    QDropEvent refused(at, Qt::CopyAction, &text, Qt::LeftButton, {});
    QApplication::sendEvent(area->viewport(), &refused);
    QCOMPARE(area->toPlainText(), QStringLiteral("one two"));
}

void TestTextAreaMouse::dragMovesTextAsOneStep_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<qsizetype>("pressAt");
    QTest::addColumn<qsizetype>("dropAt");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("modifiers");
    // Pressing at 1, inside the selected "one", starts a text drag. Dropping at 13, the end, moves
    // "one" there and leaves it selected.
    QTest::newRow("forwards") << "^one| two three" << qsizetype(1) << qsizetype(13) << " two three^one|" << 0;
    QTest::newRow("backwards") << "one two ^three|" << qsizetype(10) << qsizetype(0) << "^three|one two " << 0;
    // Ctrl held when the text is let go copies it instead.
    QTest::newRow("ctrl copies") << QStringLiteral("^one| two three") << qsizetype(1) << qsizetype(13)
                                 << QStringLiteral("one two three^one|") << int(Qt::ControlModifier);
}

// Dragging the selection elsewhere in the text is one edit: one undo puts it back.
void TestTextAreaMouse::dragMovesTextAsOneStep()
{
    QFETCH(QString, before);
    QFETCH(qsizetype, pressAt);
    QFETCH(qsizetype, dropAt);
    QFETCH(QString, after);
    QFETCH(int, modifiers);
    // The table keeps the modifiers as an int. They are held only during the moves and the
    // release, not during the press.
    const auto keys = Qt::KeyboardModifiers(modifiers);
    set(*area, before);
    const QPoint from = pointOf(*area, pressAt);
    const QPoint to = pointOf(*area, dropAt);
    int dragMoves = 0;
    DragMoveCounter counter(&dragMoves);
    area->viewport()->installEventFilter(&counter);

    // The drag runs a loop of its own until the button is released: the rest of the
    // gesture is played from inside it, once the text has seen the drag arrive.
    bool dragged = false, gestureOver = false;
    QObject gesture;   // goes first, and takes the queued gesture with it when it never ran
    // The queued call runs only when an event loop turns. The press and move below start that loop
    // by opening the drag's own loop.
    QMetaObject::invokeMethod(&gesture, [&] {
        // gestureOver is set once the press and move have returned, so a call that only runs
        // later, when no drag ever began, does nothing.
        if (gestureOver)
            return;
        dragged = true;
        QTest::mouseEvent(QTest::MouseMove, area->viewport(), Qt::NoButton, keys, (from + to) / 2);
        QTest::mouseEvent(QTest::MouseMove, area->viewport(), Qt::NoButton, keys, to);
        // Waits up to 200 turns of 10 ms, two seconds in all, for the viewport to see a DragMove
        // before the release ends the drag.
        for (int turn = 0; turn < 200 && dragMoves == 0; ++turn)
            QTest::qWait(10);
        QTest::mouseRelease(area->viewport(), Qt::LeftButton, keys, to);
    }, Qt::QueuedConnection);
    QTest::mousePress(area->viewport(), Qt::LeftButton, {}, from);
    // Moving two pixels past the start-drag distance is what turns the press into a drag of the
    // selected text.
    QTest::mouseMove(area->viewport(), from + QPoint(0, QApplication::startDragDistance() + 2));
    gestureOver = true;
    // If the queued call never ran, no drag loop was entered. The button is let go so the area is
    // not left pressed when the test skips.
    if (!dragged) {
        QTest::mouseRelease(area->viewport(), Qt::LeftButton, {}, from);
        QSKIP("this window system does not drag within the program");
    }
    QVERIFY(dragMoves > 0);
    QCOMPARE(state(*area), after);
    area->undo();
    QCOMPARE(state(*area), before);
    area->redo();
    QCOMPARE(area->toPlainText(), parse(after).text);
}

QTEST_MAIN(TestTextAreaMouse)
#include "tst_textarea_mouse.moc"
