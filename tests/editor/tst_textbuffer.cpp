// The document text and its line index, and the undo history, checked against plain
// strings: whatever edits are made, the buffer must read back as the same characters and
// lines as a QString that went through the same edits.
#include "editor/edithistory.h"
#include "editor/textbuffer.h"
#include <QRandomGenerator>
#include <QtTest>

using namespace Qt::StringLiterals;

using editor::EditHistory;
using editor::TextBuffer;
using editor::TextSnapshot;

namespace {

// One edit: remove `removeCount` characters at `position`, then insert `text` there.
struct Edit {
    qsizetype position;
    // Zero means nothing is removed. apply() skips a zero removal and an empty insertion, so an
    // Edit can be a pure insertion, a pure removal or both.
    qsizetype removeCount;
    QString text;
};
using EditList = QList<Edit>;

Edit ins(qsizetype position, const QString &text) { return {position, 0, text}; }
Edit del(qsizetype position, qsizetype count) { return {position, count, QString()}; }

// Applies the same edit to the buffer and to the QString model: removal first, then insertion at
// the same position. So {4, 3, "2\n"} on "one two three" replaces "two" and gives "one 2\n three".
void apply(TextBuffer &buffer, QString &model, const Edit &edit)
{
    if (edit.removeCount > 0) {
        buffer.remove(edit.position, edit.removeCount);
        model.remove(edit.position, edit.removeCount);
    }
    if (!edit.text.isEmpty()) {
        buffer.insert(edit.position, edit.text);
        model.insert(edit.position, edit.text);
    }
}

// Where each line of `text` starts, worked out the slow, obvious way.
QList<qsizetype> naiveLineStarts(const QString &text)
{
    // Starts at 0 because even an empty text has one line. Each LF adds the position after it, so
    // "abc\n" gives {0, 4}, the second being the empty last line.
    QList<qsizetype> starts{0};
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text.at(i) == QLatin1Char('\n'))
            starts << i + 1;
    return starts;
}

// Joins the snapshot's pieces in order. The result equals the text only when the pieces cover it
// with no gap and no overlap.
QString concatenatedPieces(const TextBuffer &buffer)
{
    QString text;
    const TextSnapshot snapshot = buffer.snapshot();
    for (const std::u16string_view piece : snapshot.pieces())
        text += QStringView(piece.data(), qsizetype(piece.size()));
    return text;
}

// Everything the buffer says about its text and lines, against the model. Returns the
// first difference, or an empty text when there is none.
QString difference(const TextBuffer &buffer, const QString &model)
{
    // The cheap checks come first, so a wrong size or text is reported before the slower
    // per-character and per-line checks.
    if (buffer.size() != model.size())
        return QStringLiteral("size %1, expected %2").arg(buffer.size()).arg(model.size());
    if (buffer.toString() != model)
        return QStringLiteral("text \"%1\", expected \"%2\"").arg(buffer.toString().left(200), model.left(200));
    for (qsizetype i = 0; i < model.size(); ++i)
        if (buffer.at(i) != model.at(i))
            return QStringLiteral("at(%1) differs").arg(i);
    if (concatenatedPieces(buffer) != model)
        return QStringLiteral("the pieces do not make up the text");
    const QList<qsizetype> starts = naiveLineStarts(model);
    if (buffer.lineCount() != starts.size())
        return QStringLiteral("lineCount %1, expected %2").arg(buffer.lineCount()).arg(starts.size());
    for (qsizetype line = 0; line < starts.size(); ++line) {
        const qsizetype end = line + 1 < starts.size() ? starts[line + 1] - 1 : model.size();
        if (buffer.lineStart(line) != starts[line] || buffer.lineEnd(line) != end)
            return QStringLiteral("line %1 is [%2, %3), expected [%4, %5)")
                .arg(line).arg(buffer.lineStart(line)).arg(buffer.lineEnd(line)).arg(starts[line]).arg(end);
        if (buffer.line(line) != model.mid(starts[line], end - starts[line]))
            return QStringLiteral("line(%1) is \"%2\"").arg(line).arg(buffer.line(line));
        // Every position of the line, its LF included, lies on it.
        for (qsizetype position = starts[line]; position <= end; ++position)
            if (buffer.lineOf(position) != line)
                return QStringLiteral("lineOf(%1) is %2, expected %3").arg(position).arg(buffer.lineOf(position)).arg(line);
    }
    // Only the range of longestLine is checked here; which line is the longest is checked by the
    // longestLine tests.
    if (buffer.longestLine() < 0 || buffer.longestLine() >= buffer.lineCount())
        return QStringLiteral("longestLine %1 is no line of %2").arg(buffer.longestLine()).arg(buffer.lineCount());
    return QString();
}

} // namespace

// Lets EditList be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(EditList)

class TestTextBuffer : public QObject {
    Q_OBJECT
private slots:
    void emptyTextIsOneEmptyLine();
    void editsReadBackAsTheModel_data();
    void editsReadBackAsTheModel();
    void loadedTextIsIndexedInOnePass_data();
    void loadedTextIsIndexedInOnePass();
    void textIsClampedToTheBuffer();
    void randomEditsAgreeWithAString_data();
    void randomEditsAgreeWithAString();
    void snapshotKeepsTheTextOfItsMoment();
    void longestLine_data();
    void longestLine();
    void longestLineStaysAValidLine();

    void typingMergesIntoOneStep();
    void lineBreakEndsTheStep();
    void sealEndsTheStep();
    void deletingMergesBothWays_data();
    void deletingMergesBothWays();
    void typingAndDeletingAreSeparateSteps();
    void otherEditsNeverMerge();
    void typingOverASelectionUndoesAsOne();
    void redoAfterUndo();
    void newEditAfterUndoDropsRedo();
    void clearForgetsEverything();
};

void TestTextBuffer::emptyTextIsOneEmptyLine()
{
    // The default constructor and an empty QString must both give the same one-line state.
    for (const TextBuffer &buffer : {TextBuffer(), TextBuffer(QString())}) {
        QCOMPARE(buffer.size(), 0);
        QVERIFY(buffer.isEmpty());
        QCOMPARE(buffer.toString(), QString());
        QCOMPARE(buffer.lineCount(), 1);
        QCOMPARE(buffer.lineStart(0), 0);
        QCOMPARE(buffer.lineEnd(0), 0);
        QCOMPARE(buffer.lineLength(0), 0);
        QCOMPARE(buffer.lineOf(0), 0);
        QCOMPARE(buffer.longestLine(), 0);
        QCOMPARE(concatenatedPieces(buffer), QString());
    }
}

void TestTextBuffer::editsReadBackAsTheModel_data()
{
    QTest::addColumn<QString>("initial");
    QTest::addColumn<EditList>("edits");
    QTest::addColumn<QString>("expected");

    const QString abc = QStringLiteral("abc");
    QTest::newRow("insert at start") << abc << EditList{ins(0, u"xy"_s)} << u"xyabc"_s;
    QTest::newRow("insert in the middle") << abc << EditList{ins(1, u"xy"_s)} << u"axybc"_s;
    QTest::newRow("insert at end") << abc << EditList{ins(3, u"xy"_s)} << u"abcxy"_s;
    QTest::newRow("insert into empty") << QString() << EditList{ins(0, u"a"_s)} << u"a"_s;
    QTest::newRow("remove at start") << abc << EditList{del(0, 1)} << "bc";
    QTest::newRow("remove in the middle") << abc << EditList{del(1, 1)} << "ac";
    QTest::newRow("remove at end") << abc << EditList{del(2, 1)} << "ab";
    QTest::newRow("remove everything") << abc << EditList{del(0, 3)} << "";
    QTest::newRow("typing, one character at a time")
        << QString() << EditList{ins(0, u"a"_s), ins(1, u"b"_s), ins(2, u"\n"_s), ins(3, u"c"_s)} << u"ab\nc"_s;
    QTest::newRow("backspacing") << "ab\ncd" << EditList{del(4, 1), del(3, 1), del(2, 1), del(1, 1)} << "a";
    QTest::newRow("line break typed into a line") << abc << EditList{ins(1, u"\n"_s)} << u"a\nbc"_s;
    QTest::newRow("line break at start") << abc << EditList{ins(0, u"\n"_s)} << u"\nabc"_s;
    QTest::newRow("line break at end: empty last line") << abc << EditList{ins(3, u"\n"_s)} << u"abc\n"_s;
    QTest::newRow("several lines inserted") << u"ab\ncd"_s << EditList{ins(4, u"1\n2\n\n3"_s)} << u"ab\nc1\n2\n\n3d"_s;
    QTest::newRow("line break removed: lines join") << "ab\ncd\nef" << EditList{del(2, 1)} << "abcd\nef";
    QTest::newRow("last line break removed") << "ab\n" << EditList{del(2, 1)} << "ab";
    QTest::newRow("removal across several lines") << "ab\ncd\nef\ngh" << EditList{del(1, 8)} << "agh";
    // Removing one LF and inserting one at the front leaves three LFs, so the index must come back
    // to four empty lines.
    QTest::newRow("only line breaks") << u"\n\n\n"_s << EditList{del(1, 1), ins(0, u"\n"_s)} << u"\n\n\n"_s;
    // The six edits apply in turn, each to the text the one before left. Their positions refer to
    // the text at that step, not to the initial one.
    QTest::newRow("edits far apart, forwards and backwards")
        << "0123456789\n0123456789\n0123456789"
        << EditList{ins(32, u"E"_s), ins(0, u"S"_s), del(15, 3), ins(31, u"\nZ"_s), del(0, 2), ins(12, u"M"_s)}
        << "123456789\n01M26789\n0123456789E\nZ";
    QTest::newRow("replacement, removal then insertion") << "one two three"
                                                          << EditList{{4, 3, u"2\n"_s}} << u"one 2\n three"_s;
    // One insertion of 100001 characters goes into the middle of a two-character text.
    QTest::newRow("more than a block holds") << u"ab"_s << EditList{ins(1, QString(100000, u'x') + u"\n"_s)}
                                             << u"a"_s + QString(100000, u'x') + u"\nb"_s;
    // CR is stored and counted as an ordinary character; only LF splits lines.
    QTest::newRow("CR is a character of the line") << u"a\r\nb"_s << EditList{ins(1, u"\r"_s)} << u"a\r\r\nb"_s;
}

void TestTextBuffer::editsReadBackAsTheModel()
{
    QFETCH(QString, initial);
    QFETCH(EditList, edits);
    QFETCH(QString, expected);

    TextBuffer buffer(initial);
    QString model = initial;
    QCOMPARE(difference(buffer, model), QString());
    for (const Edit &edit : edits) {
        // Guards the table rows: each edit must lie within the text left by the edits before it.
        QVERIFY2(edit.position + edit.removeCount <= model.size(), "the table's edit lies outside the text");
        apply(buffer, model, edit);
        // The full comparison runs after every edit, so a failure names the first edit that broke
        // the buffer.
        const QString problem = difference(buffer, model);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }
    QCOMPARE(buffer.toString(), expected);
}

void TestTextBuffer::loadedTextIsIndexedInOnePass_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<qsizetype>>("lineStarts");
    QTest::newRow("one line") << "abc" << QList<qsizetype>{0};
    QTest::newRow("empty last line") << "abc\n" << QList<qsizetype>{0, 4};
    QTest::newRow("empty lines") << "\n\na" << QList<qsizetype>{0, 1, 2};
    QTest::newRow("CR LF: the CR stays on the line") << "ab\r\ncd" << QList<qsizetype>{0, 4};
    // Only LF starts a line, so CR, U+2029, U+2028 and U+000B all stay inside the single line.
    QTest::newRow("no other line separators") << QStringLiteral("a\rb\u2029c\u2028d\u000Be")
                                              << QList<qsizetype>{0};
}

void TestTextBuffer::loadedTextIsIndexedInOnePass()
{
    QFETCH(QString, text);
    QFETCH(QList<qsizetype>, lineStarts);
    // Checks the line index that the constructor builds from loaded text, before any edit.
    const TextBuffer buffer(text);
    QCOMPARE(buffer.lineCount(), lineStarts.size());
    for (qsizetype line = 0; line < lineStarts.size(); ++line)
        QCOMPARE(buffer.lineStart(line), lineStarts[line]);
    QCOMPARE(difference(buffer, text), QString());
}

void TestTextBuffer::textIsClampedToTheBuffer()
{
    const TextBuffer buffer(QStringLiteral("ab\ncd"));
    // text() takes a start and an end position, not a length, so (1, 4) covers positions 1 to 3:
    // "b\nc".
    QCOMPARE(buffer.text(1, 4), QStringLiteral("b\nc"));
    // Out-of-range ends are clamped: a start below 0 becomes 0, and an end past 5 becomes 5.
    QCOMPARE(buffer.text(-3, 2), QStringLiteral("ab"));
    QCOMPARE(buffer.text(3, 100), QStringLiteral("cd"));
    QCOMPARE(buffer.text(-1, 100), QStringLiteral("ab\ncd"));
    // A start at the size, or an empty range, gives an empty string.
    QCOMPARE(buffer.text(5, 9), QString());
    QCOMPARE(buffer.text(2, 2), QString());
}

static QString joined(const TextSnapshot &snapshot)
{
    QString text;
    for (const std::u16string_view piece : snapshot.pieces())
        text += QStringView(piece.data(), qsizetype(piece.size()));
    return text;
}

// A save reads the snapshot on its own thread while the user types on: edits before,
// within and after the gap, and ones that grow the block, leave it as it was taken.
void TestTextBuffer::snapshotKeepsTheTextOfItsMoment()
{
    TextBuffer buffer(QStringLiteral("one\ntwo\nthree"));
    // The snapshot is taken after this edit, so it must hold "one\n2 two\nthree", not the
    // constructor's text.
    buffer.insert(4, u"2 ");
    const QString before = buffer.toString();
    const TextSnapshot snapshot = buffer.snapshot();

    buffer.insert(0, u"x");
    // Removes " tw" at 6 to 8 of "xone\n2 two\nthree", leaving "xone\n2o\nthree".
    buffer.remove(6, 3);
    buffer.insert(buffer.size(), QString(5000, QLatin1Char('y')));
    // Both the pieces and the size still describe the text at the snapshot's moment.
    QCOMPARE(joined(snapshot), before);
    QCOMPARE(snapshot.size(), before.size());
    QCOMPARE(buffer.toString(), QStringLiteral("xone\n2o\nthree") + QString(5000, QLatin1Char('y')));

    // It outlives the buffer it was taken from.
    TextSnapshot survivor;
    {
        TextBuffer gone(QStringLiteral("kept"));
        // The snapshot is assigned from a buffer that is destroyed at the end of this block, so it
        // must keep its text on its own.
        survivor = gone.snapshot();
    }
    QCOMPARE(joined(survivor), QStringLiteral("kept"));
}

// Faults of the blocks and their index show only after particular mixes of edits:
// thousands of random ones, with line breaks, small and large, where the last one went and
// anywhere else. The long text is several blocks, and its large edits cut, join and drop
// whole blocks; snapshots taken along the way must keep their text to the end.
void TestTextBuffer::randomEditsAgreeWithAString_data()
{
    QTest::addColumn<int>("initialLength");
    QTest::addColumn<int>("largestRemoval");
    QTest::addColumn<int>("largestInsertion");
    // The short text takes rare insertions of 200 to 2999 characters, while its removals stay
    // under 40.
    QTest::newRow("short text, typing-sized edits") << 50 << 40 << 3000;
    QTest::newRow("several blocks, edits across their boundaries") << 70000 << 40000 << 40000;
}

void TestTextBuffer::randomEditsAgreeWithAString()
{
    QFETCH(int, initialLength);
    QFETCH(int, largestRemoval);
    QFETCH(int, largestInsertion);
    // A fixed seed makes every run draw the same edits, so a failing step can be replayed.
    QRandomGenerator random(20261212);
    // LF appears twice among six characters, so about a third of the random characters are line
    // breaks; é adds a character outside ASCII.
    const QString alphabet = QStringLiteral("ab \n\n\u00e9");
    auto randomText = [&](qsizetype length) {
        QString text;
        for (qsizetype i = 0; i < length; ++i)
            text += alphabet.at(random.bounded(int(alphabet.size())));
        return text;
    };

    TextBuffer buffer(randomText(initialLength));
    QString model = buffer.toString();
    QList<std::pair<TextSnapshot, QString>> snapshots;
    qsizetype lastPosition = 0;
    for (int step = 0; step < 4000; ++step) {
        Edit edit;
        // The kind picks the edit. From 0 to 34 it types one character, and from 35 to 54 it
        // removes one character before the position as backspace does. From 55 to 79 it inserts 1
        // to 11 characters, from 80 to 94 it removes a run, from 95 to 97 it replaces a few
        // characters, and at 98 and 99 it inserts a large block.
        const int kind = random.bounded(100);
        // Most edits go where the last one did, as typing does; the others anywhere.
        edit.position = kind < 60 ? qMin(lastPosition, model.size()) : random.bounded(int(model.size()) + 1);
        if (kind < 35) {
            edit.text = randomText(1);
        } else if (kind < 55) {
            edit.position = qMax<qsizetype>(0, edit.position - 1);
            // At position 0 this removes the first character rather than one before it. On an
            // empty text the count is 0 and apply() does nothing.
            edit.removeCount = qMin<qsizetype>(1, model.size() - edit.position);
        } else if (kind < 80) {
            edit.text = randomText(random.bounded(1, 12));
        } else if (kind < 95) {
            // Clamped to the characters left, so a removal that starts at the end of the text is
            // empty.
            edit.removeCount = qMin<qsizetype>(random.bounded(1, largestRemoval), model.size() - edit.position);
        } else if (kind < 98) {
            // bounded(0, 5) can give 0, so some of these replacements are plain insertions.
            edit.removeCount = qMin<qsizetype>(random.bounded(0, 5), model.size() - edit.position);
            edit.text = randomText(random.bounded(1, 5));
        } else {
            // The rare large insertion has at least 200 characters; in the second row it can reach
            // 39999.
            edit.text = randomText(random.bounded(200, largestInsertion));
        }
        apply(buffer, model, edit);
        // Works like a caret after typing: the position just after the inserted text, or the
        // edit's own position when nothing was inserted.
        lastPosition = edit.position + edit.text.size();

        // Cheap checks on every step, everything every so often.
        const QString where = QStringLiteral("step %1 (%2 -%3 +%4)")
                                  .arg(step).arg(edit.position).arg(edit.removeCount).arg(edit.text.size());
        QVERIFY2(buffer.size() == model.size(), qPrintable(where));
        // Every LF starts one more line, so the line count is the LF count plus one.
        QVERIFY2(buffer.lineCount() == model.count(QLatin1Char('\n')) + 1, qPrintable(where));
        const qsizetype line = buffer.lineOf(edit.position);
        // The edited position must lie on the line lineOf() returns, with the line's end included.
        QVERIFY2(buffer.lineStart(line) <= edit.position && edit.position <= buffer.lineEnd(line), qPrintable(where));
        QVERIFY2(buffer.line(line) == model.mid(buffer.lineStart(line), buffer.lineLength(line)), qPrintable(where));
        // The full difference() walks every position, so it runs only on every 40th step and on
        // the last one, which keeps the cost of 4000 steps down.
        if (step % 40 == 0 || step == 3999) {
            const QString problem = difference(buffer, model);
            QVERIFY2(problem.isEmpty(), qPrintable(where + QStringLiteral(": ") + problem));
        }
        // Steps 500, 1500, 2500 and 3500 each keep a snapshot together with a copy of the model at
        // that moment.
        if (step % 1000 == 500)
            snapshots.append({buffer.snapshot(), model});
    }
    // The snapshots are checked only after all 4000 steps, so each one has lived through every
    // later edit.
    for (const auto &[snapshot, text] : snapshots)
        QCOMPARE(joined(snapshot), text);
}

void TestTextBuffer::longestLine_data()
{
    QTest::addColumn<QString>("initial");
    QTest::addColumn<EditList>("edits");
    QTest::addColumn<qsizetype>("longest");
    // Each text in these rows has a single longest line, so no row depends on how ties are broken.
    QTest::newRow("loaded: first") << "abcd\nab\nabc" << EditList{} << qsizetype(0);
    QTest::newRow("loaded: middle") << "ab\nabcd\nabc" << EditList{} << qsizetype(1);
    QTest::newRow("loaded: last") << "ab\nabc\nabcd" << EditList{} << qsizetype(2);
    QTest::newRow("loaded: after empty lines") << "\n\nabc\n" << EditList{} << qsizetype(2);
    QTest::newRow("a line typed longer is taken at once") << u"abcd\nab\nabc"_s << EditList{ins(7, u"xyz"_s)}
                                                          << qsizetype(1);
    QTest::newRow("growing character by character")
        << u"abc\nab"_s << EditList{ins(6, u"x"_s), ins(7, u"y"_s), ins(8, u"z"_s)} << qsizetype(1);
    QTest::newRow("a new long line") << u"abc\nab"_s << EditList{ins(3, u"\n0123456789"_s)} << qsizetype(1);
    // Removing the LF at 6 joins "ab" and "ab" into "abab", four characters, which is longer than
    // "abc".
    QTest::newRow("lines joined") << "abc\nab\nab" << EditList{del(6, 1)} << qsizetype(1);
}

void TestTextBuffer::longestLine()
{
    QFETCH(QString, initial);
    QFETCH(EditList, edits);
    QFETCH(qsizetype, longest);
    TextBuffer buffer(initial);
    QString model = initial;
    for (const Edit &edit : edits)
        apply(buffer, model, edit);
    QCOMPARE(buffer.longestLine(), longest);
}

// The text area measures the longest line for its horizontal scroll bar: that line must
// exist, also after the lines around it are gone.
void TestTextBuffer::longestLineStaysAValidLine()
{
    TextBuffer buffer(QStringLiteral("a\nb\n0123456789"));
    QCOMPARE(buffer.longestLine(), 2);
    buffer.remove(1, buffer.size() - 1);
    QCOMPARE(buffer.lineCount(), 1);
    QCOMPARE(buffer.longestLine(), 0);
    buffer.insert(1, QStringLiteral("\n\n"));
    buffer.remove(0, 3);
    QCOMPARE(buffer.toString(), QString());
    QCOMPARE(buffer.longestLine(), 0);
}

// ---- EditHistory
//
// The history only records; the caller applies what undo() and redo() return. The tests
// keep a text the same way and check what each undo gives back.
namespace {
// Plays the part of the text area. It records each change with the text it removes and the
// selection before it, then applies the change and collapses the selection to the end of the
// inserted text.
struct Document {
    EditHistory history;
    QString text;
    qsizetype anchor = 0, caret = 0;

    void replace(qsizetype position, qsizetype count, const QString &inserted, EditHistory::Kind kind)
    {
        // The edit is recorded before the text changes, because the removed text is read from the
        // text.
        history.record({position, text.mid(position, count), inserted, anchor, caret}, kind);
        text.replace(position, count, inserted);
        anchor = caret = position + inserted.size();
    }
    void type(const QString &characters)
    {
        // Each character replaces the current selection. After the first one the selection is
        // empty, so typing over a selection removes it once and then only inserts.
        for (QChar c : characters) {
            const qsizetype from = qMin(anchor, caret), to = qMax(anchor, caret);
            replace(from, to - from, QString(c), EditHistory::Kind::Typing);
        }
    }
    // Both deletions remove one character beside the caret, and both ignore the anchor.
    void backspace() { replace(caret - 1, 1, QString(), EditHistory::Kind::Deleting); }
    void deleteForward() { replace(caret, 1, QString(), EditHistory::Kind::Deleting); }
    void undo()
    {
        // The history returns the edit to reverse. Its inserted text is replaced by its removed
        // text, and the selection goes back to what it was before the edit.
        const EditHistory::Edit &edit = history.undo();
        text.replace(edit.position, edit.inserted.size(), edit.removed);
        anchor = edit.anchorBefore;
        caret = edit.caretBefore;
    }
    void redo()
    {
        // Redo reapplies the edit and leaves the caret after the inserted text, with an empty
        // selection.
        const EditHistory::Edit &edit = history.redo();
        text.replace(edit.position, edit.removed.size(), edit.inserted);
        anchor = caret = edit.position + edit.inserted.size();
    }
    // The texts that undoing step by step goes through, the current one first.
    QStringList undoAll()
    {
        // The list starts with the current text and adds one entry per undo, ending with the text
        // before the first recorded edit.
        QStringList seen{text};
        while (history.canUndo()) {
            undo();
            seen << text;
        }
        return seen;
    }
};
} // namespace

void TestTextBuffer::typingMergesIntoOneStep()
{
    Document doc;
    QVERIFY(!doc.history.canUndo());
    // Five single-character Typing edits merge, so one undo empties the text and puts the caret
    // back at 0.
    doc.type(QStringLiteral("hello"));
    QVERIFY(doc.history.canUndo());
    doc.undo();
    QCOMPARE(doc.text, QString());
    QCOMPARE(doc.caret, 0);
    QVERIFY(!doc.history.canUndo());
}

void TestTextBuffer::lineBreakEndsTheStep()
{
    Document doc;
    doc.type(QStringLiteral("ab\ncd"));
    const QStringList steps = doc.undoAll();
    // "cd" goes back on its own; the line break may be a step of its own or end the first.
    QCOMPARE(steps.first(), QStringLiteral("ab\ncd"));
    QVERIFY2(steps.at(1) == QStringLiteral("ab\n") || steps.at(1) == QStringLiteral("ab"), qPrintable(steps.join(u'|')));
    QVERIFY2(steps.contains(QStringLiteral("ab")), qPrintable(steps.join(u'|')));
    QCOMPARE(steps.last(), QString());
}

void TestTextBuffer::sealEndsTheStep()
{
    Document doc;
    doc.type(QStringLiteral("ab"));
    doc.history.seal();   // the caret went elsewhere and came back
    doc.type(QStringLiteral("cd"));
    // With the seal between them, "cd" and "ab" undo as separate steps.
    QCOMPARE(doc.undoAll(), QStringList({u"abcd"_s, u"ab"_s, u""_s}));
}

void TestTextBuffer::deletingMergesBothWays_data()
{
    QTest::addColumn<bool>("backwards");
    QTest::newRow("backspace") << true;
    QTest::newRow("delete") << false;
}

void TestTextBuffer::deletingMergesBothWays()
{
    QFETCH(bool, backwards);
    Document doc;
    doc.type(QStringLiteral("one two"));
    doc.history.seal();
    // Backspacing starts at 7, the end of "one two", and deleting forward starts at 3, before "
    // two". Either way, four deletions remove " two".
    doc.anchor = doc.caret = backwards ? 7 : 3;
    for (int i = 0; i < 4; ++i)
        backwards ? doc.backspace() : doc.deleteForward();
    QCOMPARE(doc.text, QStringLiteral("one"));
    doc.undo();
    QCOMPARE(doc.text, QStringLiteral("one two"));
    // One undo puts back all four deletions, and the caret returns to where the first deletion
    // started.
    QCOMPARE(doc.caret, backwards ? 7 : 3);
    doc.undo();
    // The second undo removes all of the typing, the space included, in one step.
    QCOMPARE(doc.text, QString());
    QVERIFY(!doc.history.canUndo());
}

void TestTextBuffer::typingAndDeletingAreSeparateSteps()
{
    Document doc;
    doc.type(QStringLiteral("abc"));
    doc.backspace();
    doc.backspace();
    doc.type(QStringLiteral("xy"));
    // There are three steps: the two backspaces merge with each other, but with neither stretch of
    // typing beside them.
    QCOMPARE(doc.undoAll(), QStringList({u"axy"_s, u"a"_s, u"abc"_s, u""_s}));
}

void TestTextBuffer::otherEditsNeverMerge()
{
    Document doc;
    doc.replace(0, 0, QStringLiteral("one"), EditHistory::Kind::Other);
    doc.replace(3, 0, QStringLiteral("two"), EditHistory::Kind::Other);
    doc.type(QStringLiteral("x"));
    doc.replace(7, 0, QStringLiteral("y"), EditHistory::Kind::Other);
    // Each Other edit is a step of its own, and the typed "x" between them merges with neither.
    QCOMPARE(doc.undoAll(), QStringList({u"onetwoxy"_s, u"onetwox"_s, u"onetwo"_s, u"one"_s, u""_s}));
}

void TestTextBuffer::typingOverASelectionUndoesAsOne()
{
    Document doc;
    doc.replace(0, 0, QStringLiteral("one two three"), EditHistory::Kind::Other);
    doc.anchor = 4;
    doc.caret = 7;
    doc.history.seal();
    // The first typed character replaces "two" (4 to 7), and the other two characters merge with
    // it.
    doc.type(QStringLiteral("2nd"));
    QCOMPARE(doc.text, QStringLiteral("one 2nd three"));
    doc.undo();
    QCOMPARE(doc.text, QStringLiteral("one two three"));
    // The selection comes back as it was before the typing.
    QCOMPARE(doc.anchor, 4);
    QCOMPARE(doc.caret, 7);
}

void TestTextBuffer::redoAfterUndo()
{
    Document doc;
    doc.type(QStringLiteral("ab"));
    doc.history.seal();
    doc.type(QStringLiteral("cd"));
    QVERIFY(!doc.history.canRedo());
    doc.undo();
    doc.undo();
    QCOMPARE(doc.text, QString());
    QVERIFY(doc.history.canRedo());
    doc.redo();
    QCOMPARE(doc.text, QStringLiteral("ab"));
    // Redo leaves the caret after the restored text, at 2.
    QCOMPARE(doc.caret, 2);
    doc.redo();
    QCOMPARE(doc.text, QStringLiteral("abcd"));
    QVERIFY(!doc.history.canRedo());
    QVERIFY(doc.history.canUndo());
    doc.undo();
    QCOMPARE(doc.text, QStringLiteral("ab"));
}

void TestTextBuffer::newEditAfterUndoDropsRedo()
{
    Document doc;
    doc.type(QStringLiteral("ab"));
    doc.history.seal();
    doc.type(QStringLiteral("cd"));
    doc.undo();
    QVERIFY(doc.history.canRedo());
    // After "cd" is undone, "x" goes at the end of "ab", and recording it drops the undone step.
    doc.type(QStringLiteral("x"));
    QVERIFY(!doc.history.canRedo());
    QCOMPARE(doc.undoAll(), QStringList({u"abx"_s, u"ab"_s, u""_s}));
}

void TestTextBuffer::clearForgetsEverything()
{
    Document doc;
    doc.type(QStringLiteral("ab"));
    doc.history.seal();
    doc.type(QStringLiteral("cd"));
    doc.undo();
    // clear() empties the history but leaves the text at "ab".
    doc.history.clear();
    QVERIFY(!doc.history.canUndo());
    QVERIFY(!doc.history.canRedo());
    // What is typed after the clear does not merge with what came before it.
    doc.type(QStringLiteral("x"));
    doc.undo();
    // Only "x" is undone; "ab" stays because its steps were cleared.
    QCOMPARE(doc.text, QStringLiteral("ab"));
    QVERIFY(!doc.history.canUndo());
}

// No window is needed, since the buffer and the history are tested on their own.
QTEST_GUILESS_MAIN(TestTextBuffer)
#include "tst_textbuffer.moc"
