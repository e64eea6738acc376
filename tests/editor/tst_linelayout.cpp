// A line's layout, whole or in pieces, checked against one QTextLayout of the whole line:
// a long line laid out piece by piece must put the caret, find the column under a point,
// move by characters and words and draw as the whole line would, also after edits. Then
// a long line in the text area, as the user meets it.
#include "editor/linelayout.h"
#include "editor/textarea.h"
#include "editor/textbuffer.h"
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QtTest>
#include <memory>

using editor::CharacterAdvances;
using editor::LineLayout;
using editor::Preedit;
using editor::TextBuffer;

namespace {

QFont areaFont()
{
    QFont font(QStringLiteral("Times New Roman"));
    font.setPointSizeF(11.25);
    return font;
}

std::unique_ptr<QTextLayout> wholeLayout(const QString &text, const QFont &font)
{
    auto layout = std::make_unique<QTextLayout>(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    layout->setTextOption(option);
    layout->beginLayout();
    QTextLine line = layout->createLine();
    line.setLeadingIncluded(true);
    line.setLineWidth(1e7);
    line.setPosition(QPointF(0, 0));
    layout->endLayout();
    return layout;
}

QString words(int length)
{
    QString text;
    while (text.size() < length)
        text += QStringLiteral("Typewriter AVAST, we wait; fox jumps over lazy dogs. ");
    text.truncate(length);
    // Ending in a letter, the line's width is where the caret after it is.
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}

QString digits(int length)
{
    QString text;
    while (text.size() < length)
        text += QStringLiteral("0123456789");
    text.truncate(length);
    return text;
}

// Words with accents written as combining marks and letters outside the basic plane.
QString marksAndSurrogates(int length)
{
    QString text;
    while (text.size() < length)
        text += QStringLiteral("cafe\u0301 \U0001D400\U0001D401bc na\u0308ive ");
    text.truncate(length);
    if (text.back().isHighSurrogate())
        text.chop(1);
    return text;
}

// Columns to look at: every `step`th and the last.
QList<int> sampleColumns(int length, int step)
{
    QList<int> columns;
    for (int c = 0; c < length; c += step)
        columns << c;
    columns << length;
    return columns;
}

// Shapes every piece, so that the widths added up are the shaped ones.
void shapeAll(const LineLayout &layout)
{
    for (int c = 0; c <= layout.length(); c += 500)
        layout.cursorToX(c);
}

enum Check { Positions = 1, Points = 2, Words = 4, AllChecks = 7 };
using Checks = int;

// Where a piece's characters are drawn may drift from the whole line's by a fraction of a
// pixel a piece (the kerning of a space and the letter after it, the rounding of each
// piece's width); a character's advance may not.
bool near(qreal x, qreal expected) { return std::abs(x - expected) <= 1.0 + expected / 10000; }

// The first difference between the layout and the whole line's QTextLayout, or nothing.
QString differenceFromWhole(const LineLayout &layout, const QString &text, const QFont &font, Checks checks = AllChecks)
{
    if (layout.length() != text.size())
        return QStringLiteral("length %1, expected %2").arg(layout.length()).arg(text.size());
    const auto whole = wholeLayout(text, font);
    const QTextLine line = whole->lineAt(0);
    shapeAll(layout);
    for (int c : sampleColumns(int(text.size()), 37)) {
        if (!whole->isValidCursorPosition(c))
            continue;
        if (!near(layout.cursorToX(c), line.cursorToX(c)))
            return QStringLiteral("cursorToX(%1) is %2, expected %3").arg(c).arg(layout.cursorToX(c)).arg(line.cursorToX(c));
        const int next = whole->nextCursorPosition(c);
        if (next > c && std::abs((layout.cursorToX(next) - layout.cursorToX(c)) - (line.cursorToX(next) - line.cursorToX(c))) > 0.5)
            return QStringLiteral("the advance at %1 is %2, expected %3").arg(c)
                .arg(layout.cursorToX(next) - layout.cursorToX(c)).arg(line.cursorToX(next) - line.cursorToX(c));
        // A point a little into the character: its own column.
        const qreal x = layout.cursorToX(c) + 0.25;
        if ((checks & Points) && c < text.size() && layout.xToCursor(x) != c)
            return QStringLiteral("xToCursor(%1) is %2, expected %3").arg(x).arg(layout.xToCursor(x)).arg(c);
        for (const auto mode : {QTextLayout::SkipCharacters, QTextLayout::SkipWords}) {
            if (mode == QTextLayout::SkipWords && !(checks & Words))
                continue;
            if (layout.nextCursorPosition(c, mode) != whole->nextCursorPosition(c, mode))
                return QStringLiteral("nextCursorPosition(%1, %2) is %3, expected %4")
                    .arg(c).arg(int(mode)).arg(layout.nextCursorPosition(c, mode)).arg(whole->nextCursorPosition(c, mode));
            if (layout.previousCursorPosition(c, mode) != whole->previousCursorPosition(c, mode))
                return QStringLiteral("previousCursorPosition(%1, %2) is %3, expected %4")
                    .arg(c).arg(int(mode)).arg(layout.previousCursorPosition(c, mode))
                    .arg(whole->previousCursorPosition(c, mode));
        }
    }
    if (!near(layout.width(), line.cursorToX(int(text.size()))))
        return QStringLiteral("width %1, expected %2").arg(layout.width()).arg(line.cursorToX(int(text.size())));
    return QString();
}

struct LineEdit {
    int column;
    int removed;
    QString inserted;
};

} // namespace

Q_DECLARE_METATYPE(LineEdit)

class TestLineLayout : public QObject {
    Q_OBJECT
private slots:
    void piecesMeasureAsTheWholeLine_data();
    void piecesMeasureAsTheWholeLine();
    void aLongLineDrawsAsTheWholeLine();
    void editsAreFollowed_data();
    void editsAreFollowed();
    void spacesDeletedAroundACut();
    void preeditIsShownInItsPiece();

    void longLineInTheTextArea();
};

void TestLineLayout::piecesMeasureAsTheWholeLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<Checks>("checks");
    QTest::newRow("short: laid out whole") << words(300) << Checks(AllChecks);
    QTest::newRow("words and spaces") << words(30000) << Checks(AllChecks);
    // A word longer than a piece is moved through a piece at a time.
    QTest::newRow("no space to cut after") << digits(12000) << Checks(AllChecks & ~Words);
    // Qt's own QTextLine::xToCursor misplaces points in such a line laid out whole.
    QTest::newRow("combining marks and surrogate pairs") << marksAndSurrogates(12000) << Checks(AllChecks & ~Points);
}

void TestLineLayout::piecesMeasureAsTheWholeLine()
{
    QFETCH(QString, line);
    QFETCH(Checks, checks);
    const QFont font = areaFont();
    const CharacterAdvances advances(font);
    // The line is the second of three, so that it starts somewhere in the text.
    const TextBuffer text(QStringLiteral("first line\n") + line + QStringLiteral("\nlast"));
    const LineLayout layout(text, 1, font, advances, Preedit());
    QCOMPARE(layout.text(), line);
    const QString problem = differenceFromWhole(layout, line, font, checks);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

// Scrolled far into a long line, the text is drawn without a gap where two pieces meet, as
// much of it as the whole line shows, and a selection where the caret positions say.
void TestLineLayout::aLongLineDrawsAsTheWholeLine()
{
    const QFont font = areaFont();
    const CharacterAdvances advances(font);
    const QString line = words(40000);
    const TextBuffer text(line);
    const LineLayout layout(text, 0, font, advances, Preedit());
    shapeAll(layout);
    const auto whole = wholeLayout(line, font);
    QTextCharFormat selected;
    selected.setBackground(QColor(0, 0, 255));
    const QList<QTextLayout::FormatRange> selection{{20100, 30, selected}};
    // 14,000 pixels hold more than a piece.
    const auto drawn = [&](const std::function<void(QPainter &, qreal)> &paint, qreal x) {
        QImage image(14000, 30, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setPen(Qt::black);
        paint(painter, x);
        return image;
    };
    const qreal x = -std::round(layout.cursorToX(20000));
    const QImage pieces = drawn([&](QPainter &p, qreal at) { layout.draw(&p, QPointF(at, 2), selection); }, x);
    const QImage reference = drawn([&](QPainter &p, qreal at) { whole->draw(&p, QPointF(at, 2), selection); },
                                   -std::round(whole->lineAt(0).cursorToX(20000)));
    const auto isInk = [](QRgb pixel) { return qRed(pixel) < 100 && qBlue(pixel) < 100; };
    const auto inkColumns = [&](const QImage &image, int *longestGap) {
        int columns = 0, gap = 0;
        *longestGap = 0;
        for (int column = 0; column < image.width(); ++column) {
            bool ink = false;
            for (int row = 0; row < image.height() && !ink; ++row)
                ink = isInk(image.pixel(column, row));
            columns += ink ? 1 : 0;
            gap = ink ? 0 : gap + 1;
            *longestGap = std::max(*longestGap, gap);
        }
        return columns;
    };
    int piecesGap = 0, referenceGap = 0;
    const int piecesInk = inkColumns(pieces, &piecesGap);
    const int referenceInk = inkColumns(reference, &referenceGap);
    QVERIFY2(piecesGap <= referenceGap + 2, qPrintable(QStringLiteral("a gap of %1 px, the whole line's longest is %2").arg(piecesGap).arg(referenceGap)));
    QVERIFY2(std::abs(piecesInk - referenceInk) <= referenceInk / 100,
             qPrintable(QStringLiteral("%1 columns with ink, the whole line has %2").arg(piecesInk).arg(referenceInk)));
    int firstBlue = -1, lastBlue = -1;
    for (int column = 0; column < pieces.width(); ++column) {
        if (pieces.pixel(column, 15) == qRgb(0, 0, 255)) {
            lastBlue = column;
            if (firstBlue < 0)
                firstBlue = column;
        }
    }
    QVERIFY2(std::abs(firstBlue - (x + layout.cursorToX(20100))) <= 1.5, qPrintable(QString::number(firstBlue)));
    QVERIFY2(std::abs(lastBlue + 1 - (x + layout.cursorToX(20130))) <= 1.5, qPrintable(QString::number(lastBlue)));
}

void TestLineLayout::editsAreFollowed_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<LineEdit>("edit");
    QTest::addColumn<Checks>("checks");
    const QString line = words(20000);
    QTest::newRow("typed at the start") << line << LineEdit{0, 0, QStringLiteral("x")} << Checks(AllChecks);
    QTest::newRow("typed in the middle") << line << LineEdit{10001, 0, QStringLiteral("xyz ")} << Checks(AllChecks);
    QTest::newRow("typed at the end") << line << LineEdit{int(line.size()), 0, QStringLiteral("x")} << Checks(AllChecks);
    QTest::newRow("deleted across many pieces") << line << LineEdit{3000, 9000, QString()} << Checks(AllChecks);
    QTest::newRow("pasted over a stretch") << line << LineEdit{5000, 10, words(7000)} << Checks(AllChecks);
    QTest::newRow("the line becomes short") << line << LineEdit{100, 19000, QString()} << Checks(AllChecks);
    QTest::newRow("no spaces, typed into") << digits(12000) << LineEdit{6000, 0, QStringLiteral(" ab ")} << Checks(AllChecks & ~Words);
}

void TestLineLayout::editsAreFollowed()
{
    QFETCH(QString, line);
    QFETCH(LineEdit, edit);
    QFETCH(Checks, checks);
    const QFont font = areaFont();
    const CharacterAdvances advances(font);
    TextBuffer text(QStringLiteral("above\n") + line + QStringLiteral("\nbelow"));
    LineLayout layout(text, 1, font, advances, Preedit());
    shapeAll(layout);
    const qsizetype at = text.lineStart(1) + edit.column;
    text.remove(at, edit.removed);
    text.insert(at, edit.inserted);
    QString expected = line;
    expected.replace(edit.column, edit.removed, edit.inserted);
    QCOMPARE(text.line(1), expected);
    if (!layout.edited(edit.column, edit.removed, int(edit.inserted.size()))) {
        // Only a line that is short now may ask to be laid out anew.
        QVERIFY2(expected.size() <= 4096, "a long line's layout must follow an edit");
        return;
    }
    const QString problem = differenceFromWhole(layout, expected, font, checks);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

// Long lines are cut after spaces about 2,000 characters apart: every space around the first
// cut is deleted in turn, so that one of them is the space a piece ends with.
void TestLineLayout::spacesDeletedAroundACut()
{
    const QFont font = areaFont();
    const CharacterAdvances advances(font);
    QString expected = words(12000);
    TextBuffer text(expected);
    LineLayout layout(text, 0, font, advances, Preedit());
    shapeAll(layout);
    for (int column = 2400; column >= 1000; --column) {
        if (expected.at(column) != QLatin1Char(' '))
            continue;
        expected.remove(column, 1);
        text.remove(column, 1);
        QVERIFY(layout.edited(column, 1, 0));
        layout.cursorToX(column);
    }
    const QString problem = differenceFromWhole(layout, expected, font);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

// What an input method composes is shown in the piece the caret is in, and the caret
// within it is where the whole line with the pre-edit would have it.
void TestLineLayout::preeditIsShownInItsPiece()
{
    const QFont font = areaFont();
    const CharacterAdvances advances(font);
    const QString line = words(10000);
    const TextBuffer text(line);
    Preedit preedit;
    preedit.position = 7000;
    preedit.text = QStringLiteral("kana");
    const LineLayout layout(text, 0, font, advances, preedit);
    shapeAll(layout);
    auto whole = std::make_unique<QTextLayout>(line, font);
    whole->setPreeditArea(7000, preedit.text);
    whole->beginLayout();
    QTextLine wholeLine = whole->createLine();
    wholeLine.setLineWidth(1e7);
    whole->endLayout();
    for (int c : {6990, 7000, 7002, 7004}) {
        QVERIFY2(std::abs(layout.cursorToX(c) - wholeLine.cursorToX(c)) <= 1.0,
                 qPrintable(QStringLiteral("column %1: %2, expected %3").arg(c).arg(layout.cursorToX(c)).arg(wholeLine.cursorToX(c))));
    }
}

// A line of 200,000 characters in the text area: clicks land where the caret is drawn,
// typing in its middle goes there and shows, End shows the line's end.
void TestLineLayout::longLineInTheTextArea()
{
    editor::TextArea area(nullptr, QStringLiteral("Text1"));
    area.resize(400, 300);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    const QString line = words(200000);
    area.setPlainText(QStringLiteral("short\n") + line);
    area.setFocus();

    const qsizetype lineStart = 6;
    for (const qsizetype column : {qsizetype(0), qsizetype(2049), qsizetype(100000), qsizetype(199999)}) {
        area.setCaret(lineStart + column);
        const QRect caret = area.caretRect();
        QVERIFY2(area.viewport()->rect().contains(caret.center()), qPrintable(QString::number(column)));
        QCOMPARE(area.positionAt(caret.center()), lineStart + column);
    }

    area.setCaret(lineStart + 100000);
    const int before = area.caretRect().x();
    QTest::keyClicks(&area, QStringLiteral("WW"));
    QCOMPARE(area.text().text(lineStart + 99998, lineStart + 100004), line.mid(99998, 2) + QStringLiteral("WW") + line.mid(100000, 2));
    QCOMPARE(area.caret(), lineStart + 100002);
    QVERIFY2(area.caretRect().x() > before + 10, qPrintable(QStringLiteral("%1 -> %2").arg(before).arg(area.caretRect().x())));
    QCOMPARE(area.positionAt(area.caretRect().center()), lineStart + 100002);

    QTest::keyClick(&area, Qt::Key_End);
    QCOMPARE(area.caret(), area.text().size());
    QVERIFY(area.viewport()->rect().contains(area.caretRect().center()));
    QVERIFY(area.horizontalScrollBar()->value() > 0);
    QTest::keyClick(&area, Qt::Key_Backspace);
    QCOMPARE(area.text().size(), lineStart + line.size() + 2 - 1);
    QTest::keyClick(&area, Qt::Key_Home);
    QCOMPARE(area.caret(), lineStart);
    QCOMPARE(area.horizontalScrollBar()->value(), 0);
}

QTEST_MAIN(TestLineLayout)
#include "tst_linelayout.moc"
