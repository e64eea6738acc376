// How the text area looks: the lines in view, the selection, the blinking caret and
// the drop caret, the line height and the scroll ranges.
#include "editor/textarea.h"
#include <QGuiApplication>
#include <QInputMethod>
#include <QPainter>
#include <QScrollBar>
#include <QStyleHints>
#include <QTextLayout>
#include <QtMath>

namespace editor {

namespace {
// Lines longer than this are measured by their average character for the horizontal scroll
// range; shaping them whole would hold up the window.
constexpr qsizetype MeasuredLineLimit = 20000;
} // namespace

void TextArea::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    restartBlink();
    viewport()->update();
}

void TextArea::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    // While unfocused the caret is hidden and its timer stopped; `paintEvent` also checks focus
    // before drawing it.
    m_blink.stop();
    m_caretShown = false;
    viewport()->update();
}

void TextArea::restartBlink()
{
    // The caret is shown at once on every restart, so a caret that has just moved is never caught
    // in its hidden half.
    m_caretShown = true;
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    // The flash time covers a whole on-and-off cycle, so the timer ticks at half of it: 1000 ms
    // gives a tick every 500 ms. Below 2 ms, read-only or unfocused, the caret stays steady.
    if (hasFocus() && !m_readOnly && flash >= 2)
        m_blink.start(flash / 2, this);
    else
        m_blink.stop();
    // Only the caret's strip is repainted, widened by 2 pixels on each side.
    viewport()->update(caretRect().adjusted(-2, 0, 2, 0));
}

void TextArea::changeEvent(QEvent *event)
{
    QAbstractScrollArea::changeEvent(event);
    // The line height, every cached layout and both scroll ranges depend on the font, so all are
    // redone. The scroll bars come after the metrics because their ranges use the new line height.
    if (event->type() == QEvent::FontChange) {
        updateMetrics();
        forgetLayouts();
        updateScrollBars();
        viewport()->update();
    } else if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ActivationChange) {
        viewport()->update();
    }
}

void TextArea::updateMetrics()
{
    // Lines are as high as a laid-out line of the font with its leading, as in the stock
    // plain-text areas.
    QTextLayout sample(QStringLiteral("Xg"), font());
    sample.beginLayout();
    QTextLine line = sample.createLine();
    line.setLeadingIncluded(true);
    sample.endLayout();
    // The height is rounded up and kept at least 1 pixel, so lines never overlap and the height is
    // never zero.
    m_lineHeight = std::max(1, qCeil(line.height()));
    m_layouts.setFont(font());
}

void TextArea::forgetLayouts() const { m_layouts.clear(); }

void TextArea::measureWidestFrom(qsizetype line)
{
    // This resets the widest width to one line. Lines of up to 20000 characters are measured by
    // laying them out. Longer ones are estimated as length times average character width, capped
    // at 1e7 pixels: 100000 characters at 7 pixels gives 700000.
    m_widest = 0;
    m_widestLine = line;
    if (m_document.text().lineLength(line) <= MeasuredLineLimit)
        layoutOf(line);   // measures it
    else
        m_widest = int(std::min<qreal>(1e7, m_document.text().lineLength(line) * fontMetrics().averageCharWidth()));
}

qsizetype TextArea::longestLineNow() const { return m_document.text().measureLongestLine(); }

const LineLayout &TextArea::layoutOf(qsizetype line) const
{
    // The caret's line is laid out with the text being composed, and its valid character formats,
    // inserted at the caret.
    Preedit preedit;
    if (!m_preedit.isEmpty()) {
        preedit.position = m_caret;
        preedit.text = m_preedit;
        for (const QInputMethodEvent::Attribute &a : m_preeditAttributes) {
            const QTextCharFormat format = a.value.value<QTextFormat>().toCharFormat();
            if (format.isValid())
                preedit.formats.append({a.start, a.length, format});
        }
    }
    // The cache keeps at least 64 layouts, or twice the lines in view plus 8: 30 lines in view
    // keeps 68.
    const size_t keep = size_t(std::max(64, 2 * visibleLineCount() + 8));
    const LineLayout &layout = m_layouts.layoutOf(m_document.text(), line, preedit, keep);
    // Each layout made or fetched here can only widen the horizontal range; it narrows only
    // through `measureWidestFrom`.
    if (qCeil(layout.width()) > m_widest) {
        m_widest = qCeil(layout.width());
        m_widestLine = line;
    }
    return layout;
}

void TextArea::updateScrollBars()
{
    const int shown = visibleLineCount();
    QScrollBar *vertical = verticalScrollBar();
    // The vertical range counts lines and stops where the last page fills the view: 1000 lines
    // with 40 shown gives 0 to 960.
    vertical->setRange(0, int(std::max<qsizetype>(0, m_document.text().lineCount() - shown)));
    vertical->setPageStep(shown);
    vertical->setSingleStep(1);
    QScrollBar *horizontal = horizontalScrollBar();
    const int width = viewport()->width();
    // The horizontal range is in pixels: the widest line plus a margin on each side and 1 pixel
    // for a caret at its end, less the viewport width.
    horizontal->setRange(0, std::max(0, m_widest + 2 * Margin + 1 - width));
    horizontal->setPageStep(std::max(1, width));
}

void TextArea::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

// The base class would scroll the viewport's pixels; here the whole viewport is repainted instead,
// and the input method learns the caret's new rectangle.
void TextArea::scrollContentsBy(int, int)
{
    viewport()->update();
    if (hasFocus())
        QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle);
}

void TextArea::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
    const QPalette pal = palette();
    painter.setPen(pal.color(group, QPalette::Text));
    // Painting can measure new lines, which is how a wider line is found.
    const int widestBefore = m_widest;

    const qsizetype first = firstVisibleLine();
    const qsizetype caretLine = m_document.text().lineOf(m_caret);
    const qsizetype selectionStart = std::min(m_anchor, m_caret);
    const qsizetype selectionEnd = std::max(m_anchor, m_caret);
    QTextCharFormat selected;
    selected.setBackground(pal.brush(group, QPalette::Highlight));
    selected.setForeground(pal.brush(group, QPalette::HighlightedText));
    const int x = Margin - contentX();
    const QRect dirty = event->rect();

    // Lines are visited from the top line in view. The loop stops at the first line below the
    // dirty rectangle and skips lines that end above it.
    for (qsizetype line = first; line < m_document.text().lineCount(); ++line) {
        const int top = lineTop(line);
        if (top >= dirty.bottom() + 1)
            break;
        if (top + m_lineHeight <= dirty.top())
            continue;
        const LineLayout &layout = layoutOf(line);
        const qsizetype start = m_document.text().lineStart(line);
        const qsizetype end = m_document.text().lineEnd(line);
        QList<QTextLayout::FormatRange> selections;
        // The selection's part of this line, as offsets into the line; `end` is the line's end
        // before its break.
        if (selectionStart < selectionEnd && selectionStart <= end && selectionEnd > start) {
            const qsizetype from = std::max(selectionStart, start) - start;
            const qsizetype to = std::min(selectionEnd, end) - start;
            if (to > from)
                selections.append({int(from), int(to - from), selected});
            // A selected line break shows as a little selected space after the line.
            if (selectionEnd > end && end < m_document.text().size()) {
                // This runs when the selection reaches past the line's end and the line is not the
                // last, meaning its line break is selected.
                const qreal after = layout.cursorToX(int(end - start));
                painter.fillRect(QRectF(x + after, top, fontMetrics().horizontalAdvance(QLatin1Char(' ')), m_lineHeight),
                                 pal.brush(group, QPalette::Highlight));
            }
        }
        layout.draw(&painter, QPointF(x, top), selections);
        // The drop caret is drawn on any line whose span, end included, holds it.
        if (m_dropCaret >= start && m_dropCaret <= end)
            layout.drawCursor(&painter, QPointF(x, top), int(m_dropCaret - start), 1);
        if (line == caretLine && m_caretShown && hasFocus() && !m_readOnly) {
            // While text is composed, the caret sits inside it, offset from the caret position by
            // the composition's own caret.
            const int column = int(m_caret - start) + (m_preedit.isEmpty() ? 0 : m_preeditCaret);
            layout.drawCursor(&painter, QPointF(x, top), column, 1);
        }
    }
    // The scroll ranges are updated by a queued call, after this paint has finished rather than
    // during it.
    if (m_widest > widestBefore)
        QMetaObject::invokeMethod(this, [this] { updateScrollBars(); }, Qt::QueuedConnection);
}

} // namespace editor
