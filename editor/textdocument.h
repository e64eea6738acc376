#pragma once
// The editor's document apart from any view of it: the text and its undo history. Every
// edit goes through here and is announced with the stretch it changed, so that a view
// brings up to date only what the edit touched: the layouts of the lines in it, the
// horizontal range, what screen readers are told.
#include "editor/edithistory.h"
#include "editor/textbuffer.h"
#include <QObject>

namespace editor {

// One edit as a view needs to know it. Lines are counted as they were before the edit.
struct TextChange {
    qsizetype position = 0;
    qsizetype removedLength = 0;
    qsizetype insertedLength = 0;
    qsizetype firstLine = 0;          // the line the edit starts in
    int column = 0;                   // and where in that line
    qsizetype lastRemovedLine = 0;    // the line the removed text ends in
    qsizetype linesAdded = 0;         // lines now less lines before; negative when lines went
    bool withinLine = false;          // no line break came or went
};

class TextDocument : public QObject {
    Q_OBJECT
public:
    explicit TextDocument(QObject *parent = nullptr);
    ~TextDocument() override;

    const TextBuffer &text() const { return m_text; }
    // A whole new text, with an undo history of its own that starts empty.
    void setText(TextBuffer text);

    // Replaces [from, to) by `text` as one step to undo (merged with the step before when
    // `kind` says typing or deleting goes on); the selection before it is kept with the step.
    void replace(qsizetype from, qsizetype to, const QString &text, EditHistory::Kind kind,
                 qsizetype anchorBefore, qsizetype caretBefore);
    // Takes back or does again one step and hands it back, for the view to place the selection.
    EditHistory::Edit undo();
    EditHistory::Edit redo();
    bool canUndo() const { return m_history.canUndo(); }
    bool canRedo() const { return m_history.canRedo(); }
    // The next edit is a step of its own (the caret went elsewhere).
    void sealUndoStep() { m_history.seal(); }

signals:
    // Before an edit: the text about to go can still be read.
    void aboutToChange(qsizetype position, qsizetype removedLength);
    void changed(const editor::TextChange &change);

private:
    void edit(qsizetype position, qsizetype removedLength, const QString &inserted);

    TextBuffer m_text;
    EditHistory m_history;
};

} // namespace editor
