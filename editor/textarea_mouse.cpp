// The text area under the mouse: placing the caret, selecting by characters, words and
// lines, the X selection, and dragging text out, within and in.
#include "editor/textarea.h"
#include "editor/linebreaks.h"
#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QGuiApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <tuple>

namespace editor {

// A left press starts one of three things: a line selection when it follows a double-click closely
// in time and place, a possible drag of the selected text when it lands strictly inside the
// selection without Shift, or a caret placement or Shift extension that later moves stretch
// character by character.
void TextArea::mousePressEvent(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    // The middle button pastes the X selection at the clicked position; where the platform has no
    // selection clipboard, or the area is read-only, the press does nothing at all.
    if (event->button() == Qt::MiddleButton) {
        QClipboard *clipboard = QGuiApplication::clipboard();
        if (clipboard->supportsSelection() && !m_readOnly) {
            setCaret(positionAt(point));
            insertPlainText(clipboard->text(QClipboard::Selection));
        }
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    const qsizetype position = positionAt(point);
    m_dragging = true;
    // m_tripleClick runs for one double-click interval after mouseDoubleClickEvent, so a third
    // press soon after and within the drag distance of the double-click point selects the whole
    // line, and later moves extend by lines.
    if (m_tripleClick.isActive()
        && (point - m_tripleClickPoint).manhattanLength() < QApplication::startDragDistance()) {
        m_tripleClick.stop();
        m_dragUnit = Unit::Line;
        std::tie(m_dragOriginStart, m_dragOriginEnd) = unitAt(position, Unit::Line);
        setSelection(m_dragOriginStart, m_dragOriginEnd);
        return;
    }
    m_dragUnit = Unit::Character;
    // The bounds are strict, so a press exactly at either end of the selection places the caret
    // instead of arming a text drag.
    const bool insideSelection = hasSelection() && position > std::min(m_anchor, m_caret)
                                 && position < std::max(m_anchor, m_caret);
    if (insideSelection && !(event->modifiers() & Qt::ShiftModifier)) {
        // Perhaps the start of dragging the text away; a click without moving places the caret.
        m_dragging = false;
        m_mayDragText = true;
        m_pressPoint = point;
        return;
    }
    if (event->modifiers() & Qt::ShiftModifier) {
        setSelection(m_anchor, position);
    } else {
        setCaret(position);
    }
    // Character drags in dragTo extend from m_anchor directly; the origin is set to it so that no
    // range is left over from an earlier word or line selection.
    m_dragOriginStart = m_dragOriginEnd = m_anchor;
}

void TextArea::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Other buttons are handled as single presses, so the second press of a quick middle
    // double-click still pastes.
    if (event->button() != Qt::LeftButton) {
        mousePressEvent(event);
        return;
    }
    const QPoint point = event->position().toPoint();
    m_dragging = true;
    m_dragUnit = Unit::Word;
    // The word under the click becomes the origin that dragTo grows from, and the stored point and
    // timer let a third press count as a triple click.
    std::tie(m_dragOriginStart, m_dragOriginEnd) = unitAt(positionAt(point), Unit::Word);
    setSelection(m_dragOriginStart, m_dragOriginEnd);
    m_tripleClickPoint = point;
    m_tripleClick.start(QApplication::doubleClickInterval(), this);
}

// For word and line drags the selection always keeps the whole origin unit and reaches the unit
// under the pointer. Example: after double-clicking the word at [10, 15), dragging onto the word
// at [28, 33) selects 10 to 33, while dragging back onto the word at [2, 6) anchors at 15 with the
// caret at 2.
void TextArea::dragTo(const QPoint &viewportPoint)
{
    const qsizetype position = positionAt(viewportPoint);
    if (m_dragUnit == Unit::Character) {
        setSelection(m_anchor, position);
        return;
    }
    const auto [start, end] = unitAt(position, m_dragUnit);
    if (position < m_dragOriginStart)
        setSelection(m_dragOriginEnd, start);
    else
        setSelection(m_dragOriginStart, std::max(end, m_dragOriginEnd));
}

void TextArea::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    // m_mayDragText is set only by a press inside the selection; the drag begins once the pointer
    // is the start-drag distance away from that press.
    if (m_mayDragText && (event->buttons() & Qt::LeftButton)) {
        if ((point - m_pressPoint).manhattanLength() < QApplication::startDragDistance())
            return;
        m_mayDragText = false;
        auto *drag = new QDrag(this);
        auto *data = new QMimeData;
        data->setText(selectedText());
        drag->setMimeData(data);
        // A read-only area offers only copying; otherwise moving is the default. exec does not
        // return until the drop is made or cancelled.
        const Qt::DropAction action = drag->exec(m_readOnly ? Qt::CopyAction : Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
        // Moved elsewhere: the text leaves this one. (Another program's window is no target
        // Qt knows of.) A move within the text was done by the drop itself.
        if (action == Qt::MoveAction && drag->target() != this && drag->target() != viewport() && hasSelection())
            replace(m_anchor, m_caret, QString(), EditKind::Other);
        return;
    }
    // Moves without the left button, or while a text drag is armed but the button is up, change
    // nothing.
    if (!m_dragging || !(event->buttons() & Qt::LeftButton))
        return;
    dragTo(point);
    // Outside the text the selection goes on by itself, scrolling the text along.
    if (viewport()->rect().contains(point))
        m_dragScroll.stop();
    else if (!m_dragScroll.isActive())
        m_dragScroll.start(50, this);
}

void TextArea::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The press armed a text drag but the pointer never moved far enough, so the release acts as
    // the click and places the caret.
    if (m_mayDragText) {
        m_mayDragText = false;
        setCaret(positionAt(event->position().toPoint()));
    }
    m_dragging = false;
    m_dragScroll.stop();
    // Each left release puts the selected text, if any, on the X selection, which a middle-button
    // press reads back.
    copyToSelectionClipboard();
}

void TextArea::copyToSelectionClipboard()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (hasSelection() && clipboard->supportsSelection())
        clipboard->setText(selectedText(), QClipboard::Selection);
}

// ---- Dragging text in

void TextArea::dragEnterEvent(QDragEnterEvent *event)
{
    // Drags are accepted only when they carry text and the area can be edited.
    if (m_readOnly || !event->mimeData()->hasText()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
}

void TextArea::dragMoveEvent(QDragMoveEvent *event)
{
    if (m_readOnly || !event->mimeData()->hasText()) {
        event->ignore();
        return;
    }
    const qsizetype position = positionAt(event->position().toPoint());
    // Text dropped onto itself stays where it is.
    const bool ontoItself = event->source() == this && position >= std::min(m_anchor, m_caret)
                            && position <= std::max(m_anchor, m_caret) && hasSelection();
    // Unlike a press, both ends of the selection count as inside here, so dropping the area's own
    // text at either edge is refused too.
    if (ontoItself) {
        event->ignore();
    } else {
        // The action the user chose: a move, or a copy with Ctrl held.
        event->acceptProposedAction();
    }
    // m_dropCaret is the position drawn as the drop caret, -1 for none; the viewport is repainted
    // only when it changes.
    if (position != m_dropCaret) {
        m_dropCaret = ontoItself ? -1 : position;
        viewport()->update();
    }
}

void TextArea::dragLeaveEvent(QDragLeaveEvent *)
{
    m_dropCaret = -1;
    viewport()->update();
}

void TextArea::dropEvent(QDropEvent *event)
{
    m_dropCaret = -1;
    viewport()->update();
    if (m_readOnly || !event->mimeData()->hasText())
        return;
    qsizetype position = positionAt(event->position().toPoint());
    const QString text = withLfBreaks(event->mimeData()->text());
    // Only a move of this area's own selection rewrites the text in place; copies and text from
    // elsewhere are inserted at the drop point.
    if (event->source() == this && hasSelection() && event->proposedAction() == Qt::MoveAction) {
        const qsizetype start = std::min(m_anchor, m_caret);
        const qsizetype end = std::max(m_anchor, m_caret);
        if (position >= start && position <= end) {
            event->ignore();
            return;
        }
        // One edit over the stretch the text crosses, so that one undo puts it back.
        if (position > end) {
            replace(start, position, m_document.text().text(end, position) + text, EditKind::Other);
            // Example: moving [2, 5) to 10 replaces [2, 10) with the five characters from 5 to 10
            // followed by the three moved ones, so the moved text now starts at 10 - 3 = 7.
            position -= end - start;
        } else {
            // Dropping before the selection leaves the text ahead of the drop point where it is,
            // so position needs no shift.
            replace(position, end, text + m_document.text().text(position, start), EditKind::Other);
        }
        // The move is reported as done; mouseMoveEvent then sees that the target is this area and
        // deletes nothing.
        event->setDropAction(Qt::MoveAction);
    } else {
        event->acceptProposedAction();
        replace(position, position, text, EditKind::Other);
    }
    // The dropped text ends up selected, whether it was moved or inserted.
    setSelection(position, position + text.size());
    event->accept();
    setFocus();
}

} // namespace editor
