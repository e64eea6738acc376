/*
 * Works out caret targets from a TextBuffer and the LineLayout of one line. Positions are absolute
 * offsets in the buffer; each function turns one into a column within its line, asks the layout
 * for moves inside that line, and handles the line's edges itself. Callers pass the layout of the
 * line that holds the position.
 */
#include "editor/caretmoves.h"
#include "editor/linelayout.h"
#include "editor/textbuffer.h"
#include <QTextBoundaryFinder>
#include <algorithm>

namespace editor {

qsizetype wholeCharacterAt(const TextBuffer &text, qsizetype position)
{
    // Clamping first keeps the at() calls below in range.
    position = std::clamp<qsizetype>(position, 0, text.size());
    // A position on a low surrogate just after a high one splits a pair, so it steps back: high at
    // 4, low at 5, position 5 gives 4.
    if (position > 0 && position < text.size() && isLowSurrogate(text.at(position))
        && isHighSurrogate(text.at(position - 1)))
        --position;
    return position;
}

qsizetype previousCharacter(const TextBuffer &text, qsizetype position)
{
    // At position 0 this returns -1, because the from > 0 test skips the surrogate check.
    qsizetype from = position - 1;
    if (from > 0 && isLowSurrogate(text.at(from)) && isHighSurrogate(text.at(from - 1)))
        --from;
    return from;
}

qsizetype nextCharacter(const TextBuffer &text, const LineLayout &layout, qsizetype lineStart, qsizetype position)
{
    const int column = int(position - lineStart);
    // At or past the layout's end the position is on the line break, so it steps one unit onto the
    // next line, capped at the text's size.
    if (column >= layout.length())
        return std::min(position + 1, text.size());
    return lineStart + layout.nextCursorPosition(column);
}

qsizetype besideCharacter(const TextBuffer &text, const LineLayout &layout, qsizetype line, qsizetype position,
                          bool right)
{
    const qsizetype lineStart = text.lineStart(line);
    const int column = int(position - lineStart);
    const int moved = right ? layout.rightCursorPosition(column) : layout.leftCursorPosition(column);
    // The layout returns the same column when the move would leave the line.
    if (moved != column)
        return lineStart + moved;
    // Forward is Right in left-to-right text or Left in right-to-left text; at the first or last
    // line the position stays.
    const bool forward = right != layout.text().isRightToLeft();
    if (forward)
        return line + 1 < text.lineCount() ? text.lineStart(line + 1) : position;
    return line > 0 ? text.lineEnd(line - 1) : position;
}

qsizetype wordBoundary(const TextBuffer &text, const LineLayout &layout, qsizetype position, bool forward)
{
    const qsizetype line = text.lineOf(position);
    const qsizetype start = text.lineStart(line);
    const int column = int(position - start);
    if (forward) {
        if (column >= text.lineLength(line))
            return std::min(position + 1, text.size());
        return start + layout.nextCursorPosition(column, QTextLayout::SkipWords);
    }
    if (column == 0)
        return std::max<qsizetype>(0, position - 1);
    return start + layout.previousCursorPosition(column, QTextLayout::SkipWords);
}

std::pair<qsizetype, qsizetype> wordAt(const LineLayout &layout, qsizetype lineStart, qsizetype position)
{
    const int column = int(position - lineStart);
    const QString lineText = layout.text();
    if (lineText.isEmpty())
        return {position, position};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, lineText);
    finder.setPosition(column);
    // A column already at a word's start is kept; otherwise it goes back to the previous boundary,
    // which is -1 when there is none.
    qsizetype wordStart = finder.isAtBoundary() && (finder.boundaryReasons() & QTextBoundaryFinder::StartOfItem)
                              ? column
                              : finder.toPreviousBoundary();
    if (wordStart < 0)
        wordStart = 0;
    finder.setPosition(int(wordStart));
    qsizetype wordEnd = finder.toNextBoundary();
    if (wordEnd < 0)
        wordEnd = lineText.size();
    return {lineStart + wordStart, lineStart + wordEnd};
}

std::pair<qsizetype, qsizetype> lineAt(const TextBuffer &text, qsizetype position)
{
    const qsizetype line = text.lineOf(position);
    const qsizetype end = text.lineEnd(line);
    // The line break is included unless the line ends the text: for "ab\ncd" at position 1 this
    // gives {0, 3}.
    return {text.lineStart(line), end < text.size() ? end + 1 : end};
}

} // namespace editor
