/*
 * Carries out every edit to the document and keeps the undo history in step with it. replace
 * records the step with the text it removes and then changes the text; undo and redo play a
 * recorded step backwards or forwards. All three go through edit, which signals before the text
 * changes and again after. setText swaps in a whole new text and empties the history.
 */
#include "editor/textdocument.h"
#include <QThreadPool>
#include <memory>

namespace editor {

namespace {
// Giving back the memory of a long text takes tens of milliseconds; a pool thread does it.
constexpr qsizetype ReleaseAwayLimit = 1 << 20;
} // namespace

TextDocument::TextDocument(QObject *parent) : QObject(parent) {}

TextDocument::~TextDocument() = default;

void TextDocument::setText(TextBuffer text)
{
    // After the swap, `text` holds the old buffer, and it is given up when this method returns.
    std::swap(m_text, text);
    // A buffer over 1 << 20 characters is moved into a shared pointer whose last holder is the
    // pool task, so its memory is given back there.
    if (text.size() > ReleaseAwayLimit) {
        auto doomed = std::make_shared<TextBuffer>(std::move(text));
        QThreadPool::globalInstance()->start([doomed]() mutable { doomed.reset(); });
    }
    m_history.clear();
}

void TextDocument::replace(qsizetype from, qsizetype to, const QString &text, EditHistory::Kind kind,
                           qsizetype anchorBefore, qsizetype caretBefore)
{
    EditHistory::Edit step;
    step.position = from;
    // Read before the edit, so that undo can put these characters back.
    step.removed = m_text.text(from, to);
    step.inserted = text;
    step.anchorBefore = anchorBefore;
    step.caretBefore = caretBefore;
    m_history.record(step, kind);
    edit(from, to - from, text);
}

EditHistory::Edit TextDocument::undo()
{
    const EditHistory::Edit step = m_history.undo();
    // Undo takes out what the step inserted and puts back what it removed; redo does the opposite.
    edit(step.position, step.inserted.size(), step.removed);
    return step;
}

EditHistory::Edit TextDocument::redo()
{
    const EditHistory::Edit step = m_history.redo();
    edit(step.position, step.removed.size(), step.inserted);
    return step;
}

void TextDocument::edit(qsizetype position, qsizetype removedLength, const QString &inserted)
{
    emit aboutToChange(position, removedLength);
    TextChange change;
    change.position = position;
    change.removedLength = removedLength;
    change.insertedLength = inserted.size();
    // The lines are worked out before the text changes, so they count as they were before the
    // edit.
    change.firstLine = m_text.lineOf(position);
    change.column = int(position - m_text.lineStart(change.firstLine));
    change.lastRemovedLine = m_text.lineOf(position + removedLength);
    change.withinLine = change.lastRemovedLine == change.firstLine && !inserted.contains(QLatin1Char('\n'));
    const qsizetype linesBefore = m_text.lineCount();
    m_text.remove(position, removedLength);
    m_text.insert(position, inserted);
    // Removing "a\nb" and inserting "x" takes one LF away, so linesAdded is -1.
    change.linesAdded = m_text.lineCount() - linesBefore;
    emit changed(change);
}

} // namespace editor
