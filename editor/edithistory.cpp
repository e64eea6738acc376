/*
 * Keeps the undo list as a vector in which m_done counts the applied edits; record drops any redo
 * tail and either extends the last edit or appends a new one, and undo and redo move m_done and,
 * like seal, end merging.
 */
#include "editor/edithistory.h"

namespace editor {

void EditHistory::record(Edit edit, Kind kind)
{
    // A new edit after some undos discards the edits that could have been redone.
    m_edits.resize(size_t(m_done));
    if (m_mergeOpen && kind != Kind::Other && kind == m_lastKind && !m_edits.empty()) {
        Edit &last = m_edits.back();
        // Example: "a" typed at 5, then "b" at 6 (5 + 1), merge into one edit inserting "ab" at 5.
        if (kind == Kind::Typing && edit.removed.isEmpty() && edit.position == last.position + last.inserted.size()
            && !edit.inserted.contains(QLatin1Char('\n'))) {
            last.inserted += edit.inserted;
            return;
        }
        if (kind == Kind::Deleting && edit.inserted.isEmpty() && last.inserted.isEmpty()) {
            // Example: last removal at 5, new one-character removal at 4: 4 + 1 = 5, so it is
            // prepended and the edit moves to 4.
            if (edit.position + edit.removed.size() == last.position) {   // backwards
                last.removed.prepend(edit.removed);
                last.position = edit.position;
                return;
            }
            if (edit.position == last.position) {   // forwards
                last.removed += edit.removed;
                return;
            }
        }
    }
    // A line break ends a run of typing: the next word is a step of its own.
    m_mergeOpen = kind != Kind::Other && !edit.inserted.contains(QLatin1Char('\n'));
    m_lastKind = kind;
    m_edits.push_back(std::move(edit));
    m_done = qsizetype(m_edits.size());
}

void EditHistory::clear()
{
    m_edits.clear();
    m_done = 0;
    m_mergeOpen = false;
}

const EditHistory::Edit &EditHistory::undo()
{
    m_mergeOpen = false;
    // Precondition canUndo(): m_done is decremented and used as an index unchecked.
    return m_edits[size_t(--m_done)];
}

const EditHistory::Edit &EditHistory::redo()
{
    m_mergeOpen = false;
    return m_edits[size_t(m_done++)];
}

} // namespace editor
