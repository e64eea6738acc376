#pragma once
// The document text as the editor keeps it: the characters in one block with a gap at the
// place of the last edit, and an index of where each line starts. Typing costs the same at
// the end of a 100 MB text as in an empty one, and a loaded text is indexed in one pass
// without copying it. Lines are separated by LF; a text of n LFs has n + 1 lines, the last
// one possibly empty.
//
// No widget here: the text can be built on any thread and handed to the window whole.
#include "editor/textsnapshot.h"
#include <QString>
#include <QStringView>
#include <string_view>
#include <utility>
#include <vector>

namespace editor {

class TextBuffer {
public:
    TextBuffer();
    // Takes over the text's memory; the index is built in one pass.
    explicit TextBuffer(QString text);

    qsizetype size() const { return m_data.size() - gapLength(); }
    bool isEmpty() const { return size() == 0; }
    QChar at(qsizetype position) const
    {
        return m_data.at(position < m_gapStart ? position : position + gapLength());
    }
    // The characters from `from` up to `to` (clamped to the text).
    QString text(qsizetype from, qsizetype to) const;
    QString toString() const { return text(0, size()); }
    // The text as two pieces, before and after the gap; their concatenation is the text.
    std::pair<std::u16string_view, std::u16string_view> pieces() const;
    // The text as it is now, unchanged by later edits; safe to read on any thread.
    TextSnapshot snapshot() const;

    void insert(qsizetype position, QStringView text);
    void remove(qsizetype position, qsizetype count);

    qsizetype lineCount() const { return qsizetype(m_lineStarts.size()); }
    qsizetype lineStart(qsizetype line) const { return m_lineStarts[size_t(line)]; }
    // Where the line's text ends, before its LF.
    qsizetype lineEnd(qsizetype line) const
    {
        return line + 1 < lineCount() ? m_lineStarts[size_t(line) + 1] - 1 : size();
    }
    qsizetype lineLength(qsizetype line) const { return lineEnd(line) - lineStart(line); }
    QString line(qsizetype line) const { return text(lineStart(line), lineEnd(line)); }
    // The line a position lies on; the position of an LF belongs to the line it ends.
    qsizetype lineOf(qsizetype position) const;
    // The line with the most characters, as far as edits have shown: a line that grows is
    // taken at once, one that shrinks keeps its place until the text is replaced whole.
    qsizetype longestLine() const { return m_longestLine; }

private:
    qsizetype gapLength() const { return m_gapEnd - m_gapStart; }
    void moveGapTo(qsizetype position);
    void reserveGap(qsizetype length);
    void indexLines();
    void noteLineLength(qsizetype line);

    QString m_data;   // the text with the gap in it: m_data.size() is the capacity
    qsizetype m_gapStart = 0;
    qsizetype m_gapEnd = 0;
    std::vector<qsizetype> m_lineStarts;
    qsizetype m_longestLine = 0;
};

// What the user can undo: each edit is a replacement of some text at a position by other
// text. Typing character after character at the place the last one went, and deleting
// character after character backwards or forwards, make one step each, until the caret
// goes elsewhere or a line break is typed.
class EditHistory {
public:
    struct Edit {
        qsizetype position = 0;
        QString removed;
        QString inserted;
        // The selection before the edit, to restore on undo (anchor, caret).
        qsizetype anchorBefore = 0, caretBefore = 0;
    };
    enum class Kind { Typing, Deleting, Other };

    void record(Edit edit, Kind kind);
    // Ends the current merge, so that the next edit is a step of its own.
    void seal() { m_mergeOpen = false; }
    void clear();
    bool canUndo() const { return m_done > 0; }
    bool canRedo() const { return m_done < qsizetype(m_edits.size()); }
    // The edit to take back or to do again; the caller applies it to the text.
    const Edit &undo();
    const Edit &redo();

private:
    std::vector<Edit> m_edits;
    qsizetype m_done = 0;   // edits [0, m_done) are in the text
    Kind m_lastKind = Kind::Other;
    bool m_mergeOpen = false;
};

} // namespace editor
