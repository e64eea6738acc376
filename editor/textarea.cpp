// The text area's content and editing, its caret and selection, and positions in the view.
// Keys, the mouse, the context menu, input methods, drawing and screen readers each have a
// file of their own beside this one.
#include "editor/textarea.h"
#include "editor/caretmoves.h"
#include "editor/linebreaks.h"
#include "editor/textareaaccessible.h"
#include <QAccessible>
#include <QGuiApplication>
#include <QInputMethod>
#include <QScrollBar>
#include <algorithm>

namespace editor {

// ---- TextArea

TextArea::TextArea(QWidget *parent, const QString &name) : QAbstractScrollArea(parent)
{
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(textAreaAccessible);
        return true;
    }();
    Q_UNUSED(factoryInstalled);

    setObjectName(name);
    setAccessibleName(QStringLiteral("Text"));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setInputMethodHints(Qt::ImhMultiLine);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    horizontalScrollBar()->setSingleStep(20);
    connect(&m_document, &TextDocument::aboutToChange, this, &TextArea::textAboutToChange);
    connect(&m_document, &TextDocument::changed, this, &TextArea::textEdited);
    updateMetrics();
}

TextArea::~TextArea() = default;

// ---- The content

void TextArea::setPlainText(const QString &text)
{
    setText(TextBuffer(withLfBreaks(text)));
}

void TextArea::setText(TextBuffer text)
{
    const QString old = QAccessible::isActive() ? m_document.text().toString() : QString();
    m_document.setText(std::move(text));
    contentReplaced(old);
}

void TextArea::contentReplaced(const QString &oldTextForScreenReaders)
{
    m_caret = m_anchor = 0;
    m_goalX = -1;
    if (!m_preedit.isEmpty()) {
        m_preedit.clear();
        QGuiApplication::inputMethod()->reset();
    }
    forgetLayouts();
    // The horizontal range starts from the line with the most characters; lines drawn
    // later widen it when they are wider still.
    measureWidestFrom(m_document.text().longestLine());
    forgetLayouts();
    updateScrollBars();
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    viewport()->update();
    if (QAccessible::isActive()) {
        QAccessibleTextUpdateEvent event(this, 0, oldTextForScreenReaders, m_document.text().toString());
        QAccessible::updateAccessibility(&event);
    }
    notifyCaret();
    emit textChanged();
}

void TextArea::setReadOnly(bool readOnly)
{
    if (m_readOnly == readOnly)
        return;
    m_readOnly = readOnly;
    setAttribute(Qt::WA_InputMethodEnabled, !readOnly);
    if (hasFocus())
        QGuiApplication::inputMethod()->update(Qt::ImEnabled);
    restartBlink();
    viewport()->update();
    QAccessible::State changed;
    changed.readOnly = true;
    changed.editable = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}

QString TextArea::selectedText() const
{
    return m_document.text().text(std::min(m_anchor, m_caret), std::max(m_anchor, m_caret));
}

void TextArea::setSelection(qsizetype anchor, qsizetype caret)
{
    // No position falls between the two halves of a character outside the basic plane,
    // whoever asks for it (a screen reader, an input method): it goes to the character's start.
    anchor = wholeCharacterAt(m_document.text(), anchor);
    caret = wholeCharacterAt(m_document.text(), caret);
    m_goalX = -1;
    m_document.sealUndoStep();
    if (anchor == m_anchor && caret == m_caret)
        return;
    const bool hadSelection = hasSelection();
    m_anchor = anchor;
    m_caret = caret;
    caretMoved(hadSelection);
}

void TextArea::caretMoved(bool hadSelection)
{
    viewport()->update();
    ensureCaretVisible();
    restartBlink();
    notifyCaret();
    if (hadSelection || hasSelection())
        emit selectionChanged();
}

void TextArea::insertPlainText(const QString &text)
{
    if (m_readOnly)
        return;
    replace(m_anchor, m_caret, withLfBreaks(text), EditKind::Other);
}

// ---- Editing

void TextArea::replace(qsizetype from, qsizetype to, const QString &newText, EditKind kind)
{
    if (m_readOnly)
        return;
    const QString text = withLfBreaks(newText);
    from = std::clamp<qsizetype>(from, 0, m_document.text().size());
    to = std::clamp<qsizetype>(to, 0, m_document.text().size());
    if (from > to)
        std::swap(from, to);
    if (from == to && text.isEmpty())
        return;
    const bool hadSelection = hasSelection();
    m_document.replace(from, to, text, kind, m_anchor, m_caret);
    m_anchor = m_caret = from + text.size();
    m_goalX = -1;
    caretMoved(hadSelection);
}

void TextArea::textAboutToChange(qsizetype position, qsizetype removedLength)
{
    if (QAccessible::isActive() && removedLength > 0) {
        QAccessibleTextRemoveEvent event(this, int(position), m_document.text().text(position, position + removedLength));
        QAccessible::updateAccessibility(&event);
    }
}

void TextArea::textEdited(const TextChange &change)
{
    const TextBuffer &text = m_document.text();
    // Positions after the edit move; the caret and anchor are set by whoever edited.
    m_anchor = std::min(m_anchor, text.size());
    m_caret = std::min(m_caret, text.size());
    // Typing within a line changes that line alone; the other lines keep their layouts.
    // Lines after a line break that came or went are numbered anew and laid out again.
    m_layouts.edited(change.firstLine, change.withinLine, change.column, int(change.removedLength),
                     int(change.insertedLength));
    // The horizontal range follows the widest line down as well as up: when that line lost
    // text or was broken in two, the range is measured again from the line that is now the longest.
    if (m_widestLine >= change.firstLine && m_widestLine <= change.lastRemovedLine
        && (change.removedLength > 0 || !change.withinLine))
        measureWidestFrom(longestLineNow());
    else if (m_widestLine > change.lastRemovedLine)
        m_widestLine += change.linesAdded;
    updateScrollBars();
    viewport()->update();
    if (QAccessible::isActive() && change.insertedLength > 0) {
        QAccessibleTextInsertEvent event(this, int(change.position),
                                         text.text(change.position, change.position + change.insertedLength));
        QAccessible::updateAccessibility(&event);
    }
    emit textChanged();
}

void TextArea::undo()
{
    if (m_readOnly || !m_document.canUndo())
        return;
    const bool hadSelection = hasSelection();
    const EditHistory::Edit edit = m_document.undo();
    // The selection comes back as it was before the edit.
    m_anchor = std::clamp<qsizetype>(edit.anchorBefore, 0, m_document.text().size());
    m_caret = std::clamp<qsizetype>(edit.caretBefore, 0, m_document.text().size());
    m_goalX = -1;
    caretMoved(hadSelection);
}

void TextArea::redo()
{
    if (m_readOnly || !m_document.canRedo())
        return;
    const bool hadSelection = hasSelection();
    const EditHistory::Edit edit = m_document.redo();
    m_anchor = m_caret = edit.position + edit.inserted.size();
    m_goalX = -1;
    caretMoved(hadSelection);
}

// ---- Positions

int TextArea::lineTop(qsizetype line) const
{
    const qsizetype first = firstVisibleLine();
    return (first == 0 ? Margin : 0) + int(line - first) * m_lineHeight;
}

qsizetype TextArea::firstVisibleLine() const { return verticalScrollBar()->value(); }
int TextArea::contentX() const { return horizontalScrollBar()->value(); }

int TextArea::visibleLineCount() const
{
    return std::max(1, (viewport()->height() - Margin) / std::max(1, m_lineHeight));
}

qsizetype TextArea::positionAt(const QPoint &point) const
{
    const qsizetype first = firstVisibleLine();
    const int top = first == 0 ? Margin : 0;
    const int y = point.y() - top;
    qsizetype line = first + (y < 0 ? -1 - (-y - 1) / m_lineHeight : y / m_lineHeight);
    line = std::clamp<qsizetype>(line, 0, m_document.text().lineCount() - 1);
    int column = layoutOf(line).xToCursor(point.x() - Margin + contentX());
    column = std::clamp<int>(column, 0, int(m_document.text().lineLength(line)));
    return m_document.text().lineStart(line) + column;
}

qreal TextArea::xOf(qsizetype position) const
{
    const qsizetype line = m_document.text().lineOf(position);
    int column = int(position - m_document.text().lineStart(line));
    if (position == m_caret && !m_preedit.isEmpty())
        column += m_preeditCaret;
    return layoutOf(line).cursorToX(column);
}

QRect TextArea::caretRect() const
{
    const qsizetype line = m_document.text().lineOf(m_caret);
    const int x = qRound(xOf(m_caret)) + Margin - contentX();
    return QRect(x, lineTop(line), 1, m_lineHeight);
}

void TextArea::ensureVisible(qsizetype position)
{
    position = std::clamp<qsizetype>(position, 0, m_document.text().size());
    const qsizetype line = m_document.text().lineOf(position);
    QScrollBar *vertical = verticalScrollBar();
    const int shown = visibleLineCount();
    if (line < vertical->value())
        vertical->setValue(int(line));
    else if (line >= vertical->value() + shown)
        vertical->setValue(int(line - shown + 1));

    const int x = qRound(xOf(position));
    if (x + Margin + 1 > m_widest) {   // the line may not have been drawn yet
        m_widest = x + Margin + 1;
        m_widestLine = line;
    }
    // Measuring the line may also have found it wider than the range shows.
    updateScrollBars();
    QScrollBar *horizontal = horizontalScrollBar();
    const int width = viewport()->width();
    if (x < horizontal->value())
        horizontal->setValue(std::max(0, x - width / 4));
    else if (x + 2 * Margin >= horizontal->value() + width)
        horizontal->setValue(x + 2 * Margin - width + width / 4);
}

void TextArea::ensureCaretVisible() { ensureVisible(m_caret); }

qsizetype TextArea::wordBoundary(qsizetype position, bool forward) const
{
    return editor::wordBoundary(m_document.text(), layoutOf(m_document.text().lineOf(position)), position, forward);
}

qsizetype TextArea::lineUpDown(qsizetype lines) const
{
    const qsizetype line = m_document.text().lineOf(m_caret);
    const qsizetype target = std::clamp<qsizetype>(line + lines, 0, m_document.text().lineCount() - 1);
    if (target == line)
        return m_caret;
    const qreal goal = m_goalX >= 0 ? m_goalX : xOf(m_caret);
    return m_document.text().lineStart(target) + layoutOf(target).xToCursor(goal);
}

std::pair<qsizetype, qsizetype> TextArea::unitAt(qsizetype position, Unit unit) const
{
    if (unit == Unit::Line)
        return lineAt(m_document.text(), position);
    if (unit == Unit::Character)
        return {position, position};
    const qsizetype line = m_document.text().lineOf(position);
    return wordAt(layoutOf(line), m_document.text().lineStart(line), position);
}

void TextArea::moveTo(qsizetype position, bool keepAnchor)
{
    setSelection(keepAnchor ? m_anchor : position, position);
    if (keepAnchor)
        copyToSelectionClipboard();
}

void TextArea::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == m_blink.timerId()) {
        m_caretShown = !m_caretShown;
        viewport()->update(caretRect().adjusted(-2, 0, 2, 0));
    } else if (event->timerId() == m_dragScroll.timerId()) {
        const QPoint point = viewport()->mapFromGlobal(QCursor::pos());
        const QRect area = viewport()->rect();
        if (point.y() < area.top())
            verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
        else if (point.y() > area.bottom())
            verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        if (point.x() < area.left())
            horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
        else if (point.x() > area.right())
            horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        dragTo(point);
    } else if (event->timerId() == m_tripleClick.timerId()) {
        m_tripleClick.stop();
    } else {
        QAbstractScrollArea::timerEvent(event);
    }
}

void TextArea::notifyCaret()
{
    emit cursorPositionChanged();
    if (hasFocus())
        QGuiApplication::inputMethod()->update(Qt::ImQueryInput);
    if (QAccessible::isActive()) {
        QAccessibleTextCursorEvent moved(this, int(m_caret));
        QAccessible::updateAccessibility(&moved);
        if (hasSelection()) {
            QAccessibleTextSelectionEvent selected(this, int(std::min(m_anchor, m_caret)),
                                                   int(std::max(m_anchor, m_caret)));
            QAccessible::updateAccessibility(&selected);
        }
    }
}

} // namespace editor
