/*
 * Exposes a TextArea to Qt accessibility as an editable multi-line text, with one object answering
 * the widget, text and editable-text interfaces. Every query reads the area's buffer, caret,
 * anchor and layout directly, so nothing is cached between calls, and buffer positions are
 * narrowed to int offsets. Word and sentence units come from QTextBoundaryFinder run over the
 * single line holding the offset, while line units take in their trailing LF. The factory
 * textAreaAccessible builds an interface only for widgets whose class name is editor::TextArea and
 * returns null for any other object.
 */
#include "editor/textareaaccessible.h"
#include "editor/textarea.h"
#include <QAccessible>
#include <QAccessibleWidget>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <cmath>

namespace editor {

class TextAreaAccessible : public QAccessibleWidget,
                           public QAccessibleTextInterface,
                           public QAccessibleEditableTextInterface {
public:
    explicit TextAreaAccessible(TextArea *area) : QAccessibleWidget(area, QAccessible::EditableText) {}

    TextArea *area() const { return static_cast<TextArea *>(widget()); }

    // The text and editable-text interfaces are this same object cast to each base; any other type
    // falls back to the widget's answer.
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // Editable and read-only are both set from isReadOnly, so exactly one of them holds.
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.multiLine = true;
        s.selectableText = true;
        s.editable = !area()->isReadOnly();
        s.readOnly = area()->isReadOnly();
        s.focusable = true;
        return s;
    }

    QString text(QAccessible::Text t) const override
    {
        // The accessible value is the whole plain text; the name, description and other texts come
        // from the widget.
        if (t == QAccessible::Value)
            return area()->toPlainText();
        return QAccessibleWidget::text(t);
    }

    // Selection
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = 0;
        // Only one selection, index 0, exists; any other index, or no selection, reports the range
        // 0 to 0, and start never comes after end whichever way the selection was made.
        if (selectionIndex != 0 || !area()->hasSelection())
            return;
        *startOffset = int(std::min(area()->anchor(), area()->caret()));
        *endOffset = int(std::max(area()->anchor(), area()->caret()));
    }
    int selectionCount() const override { return area()->hasSelection() ? 1 : 0; }
    // Adding a selection replaces the single one there is.
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int selectionIndex) override
    {
        // Setting the caret at its own position leaves just the caret, as a plain click does.
        if (selectionIndex == 0)
            area()->setCaret(area()->caret());
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        if (selectionIndex == 0)
            area()->setSelection(startOffset, endOffset);
    }

    // Caret
    int cursorPosition() const override { return int(area()->caret()); }
    void setCursorPosition(int position) override { area()->setCaret(position); }

    // Text
    QString text(int startOffset, int endOffset) const override
    {
        // The buffer clamps both offsets, so a range reaching past the text returns only the part
        // within it.
        return area()->text().text(startOffset, endOffset);
    }
    int characterCount() const override { return int(area()->text().size()); }

    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int *start, int *end) const override
    {
        // The unit before is the one holding the character just before this unit's start. Example:
        // in ab cd, offset 4 lies in the word [3, 5), so the answer is the unit at 2, the space
        // [2, 3).
        const auto [s, e] = unitRange(offset, type);
        if (s <= 0)
            return none(start, end);
        return textAtOffset(int(s) - 1, type, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int *start, int *end) const override
    {
        const auto [s, e] = unitRange(offset, type);
        // No unit follows when this one reaches the end of the text, or when it is empty, as a
        // word unit is at a line's end, since that would hand back the same offset again.
        if (e >= area()->text().size() || (e <= offset && type != QAccessible::CharBoundary))
            return none(start, end);
        return textAtOffset(int(e), type, start, end);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int *start, int *end) const override
    {
        const auto [s, e] = unitRange(offset, type);
        *start = int(s);
        *end = int(e);
        return area()->text().text(s, e);
    }

    // Geometry
    QRect characterRect(int offset) const override
    {
        const TextBuffer &text = area()->text();
        if (offset < 0 || offset >= text.size())
            return QRect();
        const qsizetype line = text.lineOf(offset);
        const int column = int(offset - text.lineStart(line));
        const LineLayout &layout = area()->layoutOf(line);
        const qreal x0 = layout.cursorToX(column);
        // The position after a line's last character has no next caret x, so its box is the
        // average character width wide; an LF therefore still gets a box.
        const qreal x1 = column < text.lineLength(line) ? layout.cursorToX(column + 1) : x0 + area()->fontMetrics().averageCharWidth();
        const int top = area()->lineTop(line);
        // min and abs keep the box the right way round when x1 lies left of x0, as in
        // right-to-left text; adding the margin and taking off the horizontal scroll turn layout x
        // into viewport x.
        const QRect inViewport(QPoint(int(std::floor(std::min(x0, x1))) + TextArea::Margin - area()->contentX(), top),
                               QSize(int(std::ceil(std::abs(x1 - x0))), area()->lineHeight()));
        // The text interface reports rectangles in global screen coordinates.
        return QRect(area()->viewport()->mapToGlobal(inViewport.topLeft()), inViewport.size());
    }
    int offsetAtPoint(const QPoint &point) const override
    {
        const QPoint local = area()->viewport()->mapFromGlobal(point);
        // A point outside the visible viewport has no character and is reported as -1.
        if (!area()->viewport()->rect().contains(local))
            return -1;
        return int(area()->positionAt(local));
    }
    void scrollToSubstring(int startIndex, int endIndex) override
    {
        // The start is made visible last, after the end.
        area()->ensureVisible(endIndex);
        area()->ensureVisible(startIndex);
    }
    QString attributes(int offset, int *startOffset, int *endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        // The whole text is one run in the area's font; an offset equal to the character count is
        // still accepted, while one beyond it or negative reports -1 for both ends.
        if (offset < 0 || offset > characterCount()) {
            *startOffset = *endOffset = -1;
            return QString();
        }
        const QFont font = area()->font();
        return QStringLiteral("font-family:\"%1\";font-size:%2pt;").arg(font.family()).arg(font.pointSizeF());
    }

    // Editing
    void deleteText(int startOffset, int endOffset) override { replaceText(startOffset, endOffset, QString()); }
    void insertText(int offset, const QString &text) override { replaceText(offset, offset, text); }
    void replaceText(int startOffset, int endOffset, const QString &text) override
    {
        // On a read-only area edits are dropped silently; insertText, deleteText and replaceText
        // all reach the area as one replace.
        if (!area()->isReadOnly())
            area()->replace(startOffset, endOffset, text, EditHistory::Kind::Other);
    }

private:
    // -1 on both ends is how the text interface reports that there is no such unit.
    static QString none(int *start, int *end)
    {
        *start = *end = -1;
        return QString();
    }

    // The character, word, sentence, line or whole text at an offset. Words and sentences
    // are found within the offset's line, so a long text is never searched whole.
    std::pair<qsizetype, qsizetype> unitRange(int offset, QAccessible::TextBoundaryType type) const
    {
        const TextBuffer &text = area()->text();
        const qsizetype size = text.size();
        // The offset is clamped first, so out-of-range offsets still yield a unit, and a character
        // unit at the very end of the text is empty.
        const qsizetype at = std::clamp<qsizetype>(offset, 0, size);
        switch (type) {
        case QAccessible::CharBoundary:
            return {at, std::min(size, at + 1)};
        case QAccessible::NoBoundary:
            return {0, size};
        case QAccessible::LineBoundary:
        case QAccessible::ParagraphBoundary: {
            const qsizetype line = text.lineOf(at);
            const qsizetype end = text.lineEnd(line);
            // Unless the line ends the text, its unit is pushed one past lineEnd, taking in the
            // line break.
            return {text.lineStart(line), end < size ? end + 1 : end};
        }
        case QAccessible::WordBoundary:
        case QAccessible::SentenceBoundary: {
            const qsizetype line = text.lineOf(at);
            const qsizetype lineStart = text.lineStart(line);
            const QString lineText = text.line(line);
            QTextBoundaryFinder finder(type == QAccessible::WordBoundary ? QTextBoundaryFinder::Word
                                                                          : QTextBoundaryFinder::Sentence,
                                       lineText);
            finder.setPosition(int(at - lineStart));
            // A finder set inside a word walks back to that word's start; at a boundary the offset
            // itself starts the unit.
            qsizetype start = finder.isAtBoundary() ? finder.position() : finder.toPreviousBoundary();
            qsizetype end = finder.toNextBoundary();
            // The boundary finder returns -1 when there is no boundary in that direction; the unit
            // then runs to the line's start or end.
            if (start < 0)
                start = 0;
            if (end < 0)
                end = lineText.size();
            return {lineStart + start, lineStart + end};
        }
        }
        // Boundary types not listed above yield an empty unit at the clamped offset.
        return {at, at};
    }
};

QAccessibleInterface *textAreaAccessible(const QString &className, QObject *object)
{
    // The class name is checked before the cast, so only the text area gets this interface;
    // returning null leaves every other object to the other factories Qt tries.
    if (className == QLatin1String("editor::TextArea") && object && object->isWidgetType())
        return new TextAreaAccessible(static_cast<TextArea *>(object));
    return nullptr;
}

} // namespace editor
