#pragma once
// Where the caret goes by characters, words and lines, worked out from the text and the
// layout of one line alone: no widget, so each move can be checked on its own.
//
// Columns and positions follow the text's UTF-16 code units; a character outside the basic
// plane is two of them, and no move stops between the two.
#include <QChar>
#include <QtGlobal>
#include <utility>

namespace editor {

class LineLayout;
class TextBuffer;

inline bool isHighSurrogate(QChar c) { return c.unicode() >= 0xD800 && c.unicode() <= 0xDBFF; }
inline bool isLowSurrogate(QChar c) { return c.unicode() >= 0xDC00 && c.unicode() <= 0xDFFF; }

// A position, kept within the text and moved back to the start of the character it would
// split.
qsizetype wholeCharacterAt(const TextBuffer &text, qsizetype position);
// Where the character before a position starts: Backspace takes a pair of surrogates as one.
qsizetype previousCharacter(const TextBuffer &text, qsizetype position);
// The position after the character at `position` (Delete's reach); at the end of a line, the
// start of the next. `layout` is the layout of the line starting at `lineStart`.
qsizetype nextCharacter(const TextBuffer &text, const LineLayout &layout, qsizetype lineStart, qsizetype position);
// Left and Right go the way the arrow points, through right-to-left text as well: Right in
// Hebrew moves to the character drawn to the right, which comes before in the text. At the
// edge of the line they go on in its reading direction to the start of the next line, or
// back against it to the end of the previous one.
qsizetype besideCharacter(const TextBuffer &text, const LineLayout &layout, qsizetype line, qsizetype position,
                          bool right);
// The next or previous word start (Ctrl+Right, Ctrl+Left); over a line break it goes one
// character, onto the next or previous line. `layout` is the layout of the position's line.
qsizetype wordBoundary(const TextBuffer &text, const LineLayout &layout, qsizetype position, bool forward);
// The word a position is in (a double click), within the line whose layout is given and
// which starts at `lineStart`; an empty range on an empty line.
std::pair<qsizetype, qsizetype> wordAt(const LineLayout &layout, qsizetype lineStart, qsizetype position);
// The line a position is in with its line break (a triple click).
std::pair<qsizetype, qsizetype> lineAt(const TextBuffer &text, qsizetype position);

} // namespace editor
