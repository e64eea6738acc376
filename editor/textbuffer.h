#pragma once
// The document text as the editor keeps it: the characters in blocks of a few thousand, each
// block with the places of its line breaks, and for every block where it starts and how many
// line breaks come before it. An edit rewrites the one or two blocks it falls in and moves
// the start figures of the blocks after it, so an edit anywhere in a 100 MB text costs
// about what it costs in a short one, the first after a jump included.
//
// A loaded text is indexed in one pass and its blocks point into it, without a copy. Blocks
// are shared and never changed while shared: a snapshot keeps the text of its moment by
// holding on to the blocks, and an edit copies the block it falls in first if anyone else
// holds it. A block is also copied the first time it is edited, out of the loaded text.
//
// Lines are separated by LF; a text of n LFs has n + 1 lines, the last one possibly empty.
// No widget here: the text can be built on any thread and handed to the window whole.
#include "editor/textsnapshot.h"
#include <QString>
#include <QStringView>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <vector>

namespace editor {

class TextBuffer {
public:
    TextBuffer();
    // Takes over the text's memory; the index is built in one pass.
    explicit TextBuffer(QString text);

    qsizetype size() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }
    QChar at(qsizetype position) const;
    // The characters from `from` up to `to` (clamped to the text).
    QString text(qsizetype from, qsizetype to) const;
    QString toString() const { return text(0, size()); }
    // The text as it is now, unchanged by later edits; safe to read on any thread. Taking
    // one copies no characters.
    TextSnapshot snapshot() const;

    void insert(qsizetype position, QStringView text);
    void remove(qsizetype position, qsizetype count);

    qsizetype lineCount() const { return m_breaks + 1; }
    qsizetype lineStart(qsizetype line) const;
    // Where the line's text ends, before its LF.
    qsizetype lineEnd(qsizetype line) const { return line + 1 < lineCount() ? lineStart(line + 1) - 1 : size(); }
    qsizetype lineLength(qsizetype line) const { return lineEnd(line) - lineStart(line); }
    QString line(qsizetype line) const { return text(lineStart(line), lineEnd(line)); }
    // The line a position lies on; the position of an LF belongs to the line it ends.
    qsizetype lineOf(qsizetype position) const;
    // The line with the most characters, as far as edits have shown: a line that grows is
    // taken at once, one that shrinks keeps its place until the text is replaced whole.
    qsizetype longestLine() const { return m_longestLine; }
    // The line with the most characters now, the first of them if several are as long: a
    // pass over the index of every line (a few milliseconds at 1.6 million lines).
    qsizetype measureLongestLine() const;

private:
    struct Block;
    struct Entry {
        std::shared_ptr<Block> block;
        qsizetype start = 0;          // where the block's first character lies in the text
        qsizetype breaksBefore = 0;   // the LFs in the blocks before it
    };

    // New blocks holding the parts one after the other, as even in length as can be.
    static std::vector<Entry> cut(std::initializer_list<std::u16string_view> parts);
    // The block holding the character at `position`; the end of the text is in the last block.
    size_t blockAt(qsizetype position) const;
    // The block, to be changed: copied first if a snapshot holds it or it lies in a loaded text.
    Block &writable(size_t index);
    void renumber(size_t from, size_t unchangedFrom, qsizetype sizeChange, qsizetype breaksChange);
    void mergeSmall(size_t index, size_t &unchangedFrom);
    void noteLineLength(qsizetype line);

    std::vector<Entry> m_blocks;   // never empty; only an empty text has an empty block
    qsizetype m_size = 0;
    qsizetype m_breaks = 0;
    qsizetype m_longestLine = 0;
};

} // namespace editor
