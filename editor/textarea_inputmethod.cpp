// What the text area tells input methods and takes from them: the text being composed is
// shown at the caret until it is committed.
#include "editor/textarea.h"
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>

namespace editor {

void TextArea::inputMethodEvent(QInputMethodEvent *event)
{
    // A read-only text area takes nothing from input methods, composed or committed.
    if (m_readOnly) {
        event->ignore();
        return;
    }
    // Committed text replaces the selection, or is inserted at the caret, as one Typing undo step.
    if (!event->commitString().isEmpty() || event->replacementLength() > 0) {
        qsizetype from = std::min(m_anchor, m_caret);
        qsizetype to = std::max(m_anchor, m_caret);
        // A replacement is given relative to the caret and clamped to the text. For example, caret
        // 10, start −3 and length 3 replace [7, 10). The end is never before `from`.
        if (event->replacementLength() > 0 || event->replacementStart() != 0) {
            from = std::clamp<qsizetype>(m_caret + event->replacementStart(), 0, m_document.text().size());
            to = std::clamp<qsizetype>(from + event->replacementLength(), from, m_document.text().size());
        }
        replace(from, to, event->commitString(), EditKind::Typing);
    }
    m_preedit = event->preeditString();
    m_preeditAttributes.clear();
    // The caret within the composed text defaults to its end unless a Cursor attribute sets it.
    m_preeditCaret = int(m_preedit.size());
    for (const QInputMethodEvent::Attribute &a : event->attributes()) {
        if (a.type == QInputMethodEvent::Cursor)
            m_preeditCaret = a.start;
        else if (a.type == QInputMethodEvent::TextFormat)
            m_preeditAttributes << a;
        else if (a.type == QInputMethodEvent::Selection) {
            // Positions in the line the input method sees (ImSurroundingText), not in the text.
            const qsizetype lineStart = m_document.text().lineStart(m_document.text().lineOf(m_caret));
            setSelection(lineStart + a.start, lineStart + a.start + a.length);
        }
    }
    // Every cached layout is dropped because the caret's line is laid out with the composed text
    // in it.
    forgetLayouts();
    viewport()->update();
    event->accept();
}

QVariant TextArea::inputMethodQuery(Qt::InputMethodQuery query) const
{
    // Positions are reported within the caret's line, because `ImSurroundingText` gives only that
    // line.
    const qsizetype line = m_document.text().lineOf(m_caret);
    const qsizetype lineStart = m_document.text().lineStart(line);
    switch (query) {
    case Qt::ImEnabled:
        return !m_readOnly;
    case Qt::ImCursorRectangle:
        return caretRect().translated(viewport()->pos());
    case Qt::ImFont:
        return font();
    case Qt::ImCursorPosition:
        return int(m_caret - lineStart);
    case Qt::ImAnchorPosition:
        // An anchor on another line is clamped to this line: one on an earlier line reports 0, and
        // one on a later line reports the line's length.
        return int(std::clamp<qsizetype>(m_anchor - lineStart, 0, m_document.text().lineLength(line)));
    case Qt::ImSurroundingText:
        return m_document.text().line(line);
    case Qt::ImCurrentSelection:
        return selectedText();
    case Qt::ImTextBeforeCursor:
        return m_document.text().text(lineStart, m_caret);
    case Qt::ImTextAfterCursor:
        return m_document.text().text(m_caret, m_document.text().lineEnd(line));
    case Qt::ImAbsolutePosition:
        return m_caret;
    case Qt::ImHints:
        return int(inputMethodHints());
    case Qt::ImReadOnly:
        return m_readOnly;
    case Qt::ImMaximumTextLength:
        // No length limit is given to input methods.
        return QVariant();
    default:
        return QAbstractScrollArea::inputMethodQuery(query);
    }
}

} // namespace editor
