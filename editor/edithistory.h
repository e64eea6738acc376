#pragma once
// The undo history of the editor's text, apart from the text itself: the text area records
// each edit here and applies what undo and redo hand back.
#include <QString>
#include <vector>

namespace editor {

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
