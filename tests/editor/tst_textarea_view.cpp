// What the text area shows: lines measured after edits, the scroll bars and their ranges,
// the caret kept in view, and the line height of the font.
#include "textareatestsupport.h"

using namespace textareatest;

class TestTextAreaView : public QObject {
    Q_OBJECT
    std::unique_ptr<TextArea> area;

private slots:
    void init();
    void cleanup();

    void linesAreMeasuredAfterEdits();
    void bothScrollBarsAlwaysShown();
    void verticalRangeFollowsTheLines();
    void caretKeptInViewOnALongText();
    void longLineScrollsSideways();
    void sidewaysRangeShrinksWithTheLongestLine();
    void fontChangesTheLineHeight();
};

void TestTextAreaView::init()
{
    area = newTextArea();
    QVERIFY(QTest::qWaitForWindowActive(area.get()));
    area->setFocus();
    QGuiApplication::clipboard()->clear();
}

void TestTextAreaView::cleanup()
{
    area.reset();
}

// After any edit every line is drawn and measured as its new text, however much of the
// text was laid out before: the caret's span over a line is the width of that line's text.
void TestTextAreaView::linesAreMeasuredAfterEdits()
{
    area->setPlainText(QStringLiteral("one\ntwo two\nthree\nWW"));
    auto check = [this](const char *after) {
        area->grab();   // draws, and so lays out, every line in view
        const QFontMetricsF metrics(area->font());
        for (qsizetype line = 0; line < area->text().lineCount(); ++line) {
            area->setCaret(area->text().lineStart(line));
            const int start = area->caretRect().x();
            area->setCaret(area->text().lineEnd(line));
            const int end = area->caretRect().x();
            const qreal width = metrics.horizontalAdvance(area->text().line(line));
            if (qAbs(end - start - width) > 1.5)
                return QStringLiteral("after %1, line %2 \"%3\" spans %4 px, its text %5 px")
                    .arg(QLatin1String(after)).arg(line).arg(area->text().line(line)).arg(end - start).arg(width);
        }
        return QString();
    };
    QCOMPARE(check("loading"), QString());
    area->setCaret(3);
    QTest::keyClicks(area.get(), QStringLiteral("WWW"));
    QCOMPARE(check("typing at the end of a line"), QString());
    area->setCaret(area->text().lineStart(2));
    press(*area, Qt::Key_Backspace);
    QCOMPARE(check("joining two lines"), QString());
    area->setCaret(2);
    press(*area, Qt::Key_Return);
    QCOMPARE(check("splitting a line"), QString());
    area->undo();
    QCOMPARE(check("undoing the split"), QString());
    area->undo();
    QCOMPARE(check("undoing the join"), QString());
    area->setSelection(1, area->text().size() - 1);
    press(*area, Qt::Key_Delete);
    QCOMPARE(check("deleting across lines"), QString());
}

void TestTextAreaView::bothScrollBarsAlwaysShown()
{
    area->setPlainText(QStringLiteral("short"));
    QCOMPARE(area->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(area->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QVERIFY(area->verticalScrollBar()->isVisible());
    QVERIFY(area->horizontalScrollBar()->isVisible());
    QCOMPARE(area->verticalScrollBar()->maximum(), 0);
    QCOMPARE(area->horizontalScrollBar()->maximum(), 0);
}

void TestTextAreaView::verticalRangeFollowsTheLines()
{
    QScrollBar *bar = area->verticalScrollBar();
    area->setPlainText(lines(3));
    QCOMPARE(bar->maximum(), 0);

    area->setPlainText(lines(100));
    const int hundred = bar->maximum();
    QVERIFY(hundred > 0);
    area->setPlainText(lines(200));
    const int twoHundred = bar->maximum();
    QVERIFY(twoHundred > hundred);

    // At the bottom of the range the last line is in view.
    bar->setValue(bar->maximum());
    const QPoint bottomLeft(2, area->viewport()->height() - 2);
    QVERIFY(area->firstVisibleLine() > 100);
    QVERIFY(area->text().lineOf(area->positionAt(bottomLeft)) >= 198);

    // A taller view needs less range, and the last line stays the last one reached.
    area->resize(area->width(), area->height() + 10 * area->lineHeight());
    QVERIFY(bar->maximum() < twoHundred);
    bar->setValue(bar->maximum());
    QCOMPARE(area->text().lineOf(area->positionAt(QPoint(2, area->viewport()->height() - 2))), 199);
    area->resize(area->width(), area->height() - 10 * area->lineHeight());
    QCOMPARE(bar->maximum(), twoHundred);

    // Lines typed and deleted move the range with them.
    area->setCaret(area->text().size());
    for (int i = 0; i < 20; ++i)
        press(*area, Qt::Key_Return);
    QVERIFY(bar->maximum() > twoHundred);
    area->setSelection(area->text().lineStart(10), area->text().size());
    press(*area, Qt::Key_Backspace);
    QCOMPARE(area->text().lineCount(), 11);
    QVERIFY(bar->maximum() < hundred);
    QVERIFY(bar->value() <= bar->maximum());
    QVERIFY(caretInView(*area));
}

void TestTextAreaView::caretKeptInViewOnALongText()
{
    area->setPlainText(lines(500));
    press(*area, Qt::ControlModifier | Qt::Key_End);
    QCOMPARE(area->text().lineOf(area->caret()), 499);
    QVERIFY(caretInView(*area));
    QVERIFY(area->firstVisibleLine() > 400);

    press(*area, Qt::Key_Up);
    QVERIFY(caretInView(*area));
    press(*area, Qt::ControlModifier | Qt::Key_Home);
    QCOMPARE(area->firstVisibleLine(), 0);
    QVERIFY(caretInView(*area));

    // Typing a line break at the bottom of the view scrolls it along.
    area->setCaret(0);
    const int linesInView = area->viewport()->height() / area->lineHeight();
    for (int i = 0; i < linesInView + 5; ++i) {
        press(*area, Qt::Key_Down);
        QVERIFY2(caretInView(*area), qPrintable(QString::number(i)));
    }
    press(*area, Qt::Key_Return);
    QVERIFY(caretInView(*area));
}

void TestTextAreaView::longLineScrollsSideways()
{
    const QString longLine(400, QLatin1Char('x'));
    area->setPlainText(QStringLiteral("short\n") + longLine + QStringLiteral("\nshort"));
    QScrollBar *bar = area->horizontalScrollBar();
    QVERIFY(bar->maximum() > 0);
    QCOMPARE(area->text().lineCount(), 3);

    area->setCaret(area->text().lineStart(1));
    const int rowTop = area->caretRect().top();
    press(*area, Qt::Key_End);
    // No wrap: the end of the long line is on the same row, scrolled into view.
    QCOMPARE(area->caretRect().top(), rowTop);
    QVERIFY(caretInView(*area));
    QVERIFY(bar->value() > 0);
    press(*area, Qt::Key_Home);
    QCOMPARE(bar->value(), 0);
    QVERIFY(caretInView(*area));

    // A line typed longer than the view gives the bar its range at once.
    area->setPlainText(QStringLiteral("short"));
    QCOMPARE(bar->maximum(), 0);
    area->setCaret(5);
    QTest::keyClicks(area.get(), QString(120, QLatin1Char('w')));
    QVERIFY(bar->maximum() > 0);
    QVERIFY(caretInView(*area));
}

// Deleting the long line gives the horizontal range back; so does undoing the typing that
// made a line long.
void TestTextAreaView::sidewaysRangeShrinksWithTheLongestLine()
{
    QScrollBar *bar = area->horizontalScrollBar();
    area->setPlainText(QStringLiteral("short\n") + QString(400, QLatin1Char('x')) + QStringLiteral("\nshort"));
    QVERIFY(bar->maximum() > 0);
    area->setSelection(6, 407);   // the long line with its line break
    press(*area, Qt::Key_Delete);
    QCOMPARE(area->toPlainText(), QStringLiteral("short\nshort"));
    QCOMPARE(bar->maximum(), 0);

    area->setCaret(5);
    QTest::keyClicks(area.get(), QString(120, QLatin1Char('w')));
    QVERIFY(bar->maximum() > 0);
    area->undo();
    QCOMPARE(area->toPlainText(), QStringLiteral("short\nshort"));
    QCOMPARE(bar->maximum(), 0);

    // A line break typed into the long line halves it.
    area->setPlainText(QString(150, QLatin1Char('y')) + QString(150, QLatin1Char('z')));
    const int whole = bar->maximum();
    QVERIFY(whole > 0);
    area->setCaret(150);
    press(*area, Qt::Key_Return);
    QVERIFY2(bar->maximum() < whole, qPrintable(QStringLiteral("%1, was %2").arg(bar->maximum()).arg(whole)));
}

void TestTextAreaView::fontChangesTheLineHeight()
{
    area->setPlainText(QStringLiteral("one\ntwo"));
    QFont small = area->font();
    small.setPixelSize(10);
    area->setFont(small);
    const int smallHeight = area->lineHeight();
    QFont large = area->font();
    large.setPixelSize(30);
    area->setFont(large);
    QVERIFY(area->lineHeight() > smallHeight * 2);
    area->setCaret(5);
    QCOMPARE(area->caretRect().height(), area->lineHeight());
    QCOMPARE(area->positionAt(area->caretRect().center()), 5);
}

QTEST_MAIN(TestTextAreaView)
#include "tst_textarea_view.moc"
