// Where the caret goes by characters, words and lines, from the text and one line's layout
// alone, with no text area around them.
//
// States are written as text with the caret as '|'; a range found (a word, a line) is written
// with its start as '^' and its end as '|'.
#include "editor/caretmoves.h"
#include "editor/linelayout.h"
#include "editor/textbuffer.h"
#include <QtTest>

using namespace editor;

namespace {

// Each case picks which caret function moves() calls: Right and Left share besideCharacter,
// NextWord and PreviousWord share wordBoundary with a direction flag, and WordAt and LineAt give a
// range written with '^' and '|' instead of one caret.
enum class Move { Right, Left, NextWord, PreviousWord, DeleteReach, BackspaceReach, WordAt, LineAt };

// The text and the caret of a state written with '|'.
std::pair<QString, qsizetype> parse(QString notation)
{
    // Only the first '|' counts. Because that mark is removed, its index is the caret's offset in
    // the plain text: "a|bc" gives ("abc", 1).
    const qsizetype caret = notation.indexOf(QLatin1Char('|'));
    // notation is taken by value, so remove() changes only this copy.
    return {notation.remove(caret, 1), caret};
}

// Undoes parse(): ("abc", 1) gives "a|bc" again.
QString withCaret(QString text, qsizetype caret) { return text.insert(caret, QLatin1Char('|')); }

QString withRange(QString text, std::pair<qsizetype, qsizetype> range)
{
    // The end mark goes in first so the start offset still points at the same character, while
    // inserting '^' first would shift the end by one. ("one two", {4, 7}) becomes "one two|" and
    // then "one ^two|".
    return text.insert(range.second, QLatin1Char('|')).insert(range.first, QLatin1Char('^'));
}

} // namespace

// Lets Move serve as a QTest data column in addColumn<Move> and QFETCH.
Q_DECLARE_METATYPE(Move)

class TestCaretMoves : public QObject {
    Q_OBJECT
private slots:
    void moves_data();
    void moves();
    void positionsKeepCharactersWhole();
};

void TestCaretMoves::moves_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<Move>("move");
    QTest::addColumn<QString>("after");

    QTest::newRow("right within a line") << QStringLiteral("a|bc") << Move::Right << QStringLiteral("ab|c");
    QTest::newRow("right at a line's end goes to the next") << QStringLiteral("ab|\ncd") << Move::Right << QStringLiteral("ab\n|cd");
    QTest::newRow("right at the text's end stays") << QStringLiteral("ab|") << Move::Right << QStringLiteral("ab|");
    // The face is two UTF-16 units, so the caret jumps from offset 1 to 3, never to 2 between the
    // halves.
    QTest::newRow("right over a character outside the basic plane")
        << QStringLiteral("a|\U0001F600b") << Move::Right << QStringLiteral("a\U0001F600|b");
    QTest::newRow("left at a line's start goes to the previous end") << QStringLiteral("ab\n|cd") << Move::Left << QStringLiteral("ab|\ncd");
    QTest::newRow("left at the text's start stays") << QStringLiteral("|ab") << Move::Left << QStringLiteral("|ab");
    // In a right-to-left line, Right goes to the lower offset: from 2 to 1.
    QTest::newRow("right in Hebrew goes back in the text")
        << QStringLiteral("\u05D0\u05D1|\u05D2") << Move::Right << QStringLiteral("\u05D0|\u05D1\u05D2");
    // The lines' own directions decide the crossing: Right at the start of a Hebrew line goes back
    // to the end of the Latin line before it.
    QTest::newRow("right at a Hebrew line's start goes to the previous line")
        << QStringLiteral("ab\n|\u05D0\u05D1") << Move::Right << QStringLiteral("ab|\n\u05D0\u05D1");
    QTest::newRow("left at a Hebrew line's end goes to the next line")
        << QStringLiteral("\u05D0\u05D1|\nab") << Move::Left << QStringLiteral("\u05D0\u05D1\n|ab");

    QTest::newRow("next word") << QStringLiteral("|one two") << Move::NextWord << QStringLiteral("one |two");
    // A line end is a stop of its own, so the caret stops after the break and does not skip on to
    // a word past it.
    QTest::newRow("next word at a line's end") << QStringLiteral("one|\ntwo") << Move::NextWord << QStringLiteral("one\n|two");
    QTest::newRow("previous word") << QStringLiteral("one two|") << Move::PreviousWord << QStringLiteral("one |two");
    QTest::newRow("previous word from within one") << QStringLiteral("one tw|o") << Move::PreviousWord << QStringLiteral("one |two");
    QTest::newRow("previous word at a line's start") << QStringLiteral("one\n|two") << Move::PreviousWord << QStringLiteral("one|\ntwo");
    QTest::newRow("previous word at the text's start") << QStringLiteral("|one") << Move::PreviousWord << QStringLiteral("|one");

    // The accent is a second code unit joined to the e, so one delete reaches from 0 to 2.
    QTest::newRow("delete takes a letter with its accent")
        << QStringLiteral("|e\u0301x") << Move::DeleteReach << QStringLiteral("e\u0301|x");
    QTest::newRow("delete takes a pair of surrogates")
        << QStringLiteral("a|\U0001F600b") << Move::DeleteReach << QStringLiteral("a\U0001F600|b");
    QTest::newRow("delete at a line's end takes the break") << QStringLiteral("ab|\ncd") << Move::DeleteReach << QStringLiteral("ab\n|cd");
    QTest::newRow("backspace takes a pair of surrogates")
        << QStringLiteral("a\U0001F600|b") << Move::BackspaceReach << QStringLiteral("a|\U0001F600b");
    // Backspace goes back by one code point, not by a whole letter: from 2 to 1, leaving the e. A
    // surrogate pair still goes back two units (3 to 1).
    QTest::newRow("backspace takes an accent alone")
        << QStringLiteral("e\u0301|x") << Move::BackspaceReach << QStringLiteral("e|\u0301x");

    QTest::newRow("the word a position is in") << QStringLiteral("one t|wo three") << Move::WordAt << QStringLiteral("one ^two| three");
    QTest::newRow("the word a position starts") << QStringLiteral("one |two") << Move::WordAt << QStringLiteral("one ^two|");
    // On an empty line the range is empty, with start and end both at the line's offset 2.
    QTest::newRow("no word on an empty line") << QStringLiteral("a\n|\nb") << Move::WordAt << QStringLiteral("a\n^|\nb");
    // The range ends after the line's break: start 4, end 8.
    QTest::newRow("a line with its break") << QStringLiteral("one\nt|wo\nthree") << Move::LineAt << QStringLiteral("one\n^two\n|three");
    // The last line has no break, so its range ends at the text's end.
    QTest::newRow("the last line") << QStringLiteral("one\ntw|o") << Move::LineAt << QStringLiteral("one\n^two|");
}

void TestCaretMoves::moves()
{
    QFETCH(QString, before);
    QFETCH(Move, move);
    QFETCH(QString, after);

    const auto [plain, caret] = parse(before);
    const TextBuffer text(plain);
    // Only the caret's line is laid out; moves that leave that line must find the neighbouring one
    // from the text.
    const qsizetype line = text.lineOf(caret);
    const qsizetype lineStart = text.lineStart(line);
    // The layout is measured with this font, so which way the caret goes in mixed-direction text
    // comes from a real shaped line.
    const QFont font(QStringLiteral("DejaVu Sans"));
    const CharacterAdvances advances(font);
    const LineLayout layout(text, line, font, advances, Preedit());

    QString result;
    switch (move) {
    case Move::Right:
    case Move::Left:
        // The flag is true for Right, so one call covers both directions.
        result = withCaret(plain, besideCharacter(text, layout, line, caret, move == Move::Right));
        break;
    case Move::NextWord:
    case Move::PreviousWord:
        result = withCaret(plain, wordBoundary(text, layout, caret, move == Move::NextWord));
        break;
    case Move::DeleteReach:
        // The delete reach uses the line's layout and start, while the backspace reach below works
        // from the text alone, which is why the two treat an accent differently.
        result = withCaret(plain, nextCharacter(text, layout, lineStart, caret));
        break;
    case Move::BackspaceReach:
        result = withCaret(plain, previousCharacter(text, caret));
        break;
    case Move::WordAt:
        // A word is found from the line's layout, with lineStart turning the caret's text offset
        // into one within the line.
        result = withRange(plain, wordAt(layout, lineStart, caret));
        break;
    case Move::LineAt:
        result = withRange(plain, lineAt(text, caret));
        break;
    }
    QCOMPARE(result, after);
}

void TestCaretMoves::positionsKeepCharactersWhole()
{
    const TextBuffer text(QStringLiteral("a\U0001F600b"));
    // The text is a, the two halves of the face, then b. Offset 2 falls inside the pair and snaps
    // back to 1, the pair's start.
    QCOMPARE(wholeCharacterAt(text, 2), 1);   // between the two halves of the face
    QCOMPARE(wholeCharacterAt(text, 3), 3);
    // Offsets below the text clamp to 0.
    QCOMPARE(wholeCharacterAt(text, -5), 0);
    // Offsets past the end clamp to the text's length, 4 units.
    QCOMPARE(wholeCharacterAt(text, 99), 4);
}

QTEST_MAIN(TestCaretMoves)
#include "tst_caretmoves.moc"
