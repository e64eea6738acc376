/*
 * Draws and edits a TextBuffer, with the caret and anchor as offsets into the whole text and each
 * line drawn through a LineLayout from the cache. Keys, the mouse, drag and drop, input methods
 * and screen readers all end in setSelection or replace. replace records the edit in the history,
 * and replace, undo and redo all change the text through applyEdit. applyEdit updates the buffer,
 * lets the layout cache follow the edit, keeps the widest-line measure for the horizontal scroll
 * range and sends screen reader events. m_widest grows whenever a layout is found wider, so the
 * scroll bars are brought up to date after drawing.
 */
#include "editor/textarea.h"
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QGuiApplication>
#include <QInputMethod>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QStyleHints>
#include <QTextBoundaryFinder>
#include <QThreadPool>
#include <QtMath>
#include <algorithm>
#include <cmath>
#include <tuple>

namespace editor {

namespace {

// The space between the frame and the text, as plain text boxes leave it.
constexpr int Margin = 4;
// Lines longer than this are measured by their average character for the horizontal scroll
// range; shaping them whole would hold up the window.
constexpr qsizetype MeasuredLineLimit = 20000;
// Giving back the memory of a long text takes tens of milliseconds; a pool thread does it.
constexpr qsizetype ReleaseAwayLimit = 1 << 20;

// Ctrl+Y redoes on every desktop, as it does in the programs our users know; X11's own
// key bindings offer only Ctrl+Shift+Z.
bool isRedoKey(const QKeyEvent *key)
{
    // matches covers every binding the platform has for Redo; the second test compares the exact
    // combination, so Ctrl+Shift+Y does not count.
    return key->matches(QKeySequence::Redo) || key->keyCombination() == (Qt::ControlModifier | Qt::Key_Y);
}

// Text from outside (the clipboard, a drop, an input method, a screen reader, a caller)
// with its CR LF, lone CR and Unicode line and paragraph separators made LF, the one line
// break the text keeps, as loading a file does. A separator left in would end a line that
// is drawn as one but saved as two.
QString withLfBreaks(QString text)
{
    // CR LF is replaced first, so that each pair becomes one LF and not two: "a\r\nb" becomes
    // "a\nb", and only then does a lone CR become LF.
    if (text.contains(QLatin1Char('\r'))) {
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    }
    // The contains tests skip the two replace passes for text that has neither separator.
    if (text.contains(QChar::LineSeparator) || text.contains(QChar::ParagraphSeparator)) {
        text.replace(QChar::LineSeparator, QLatin1Char('\n'));
        text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    }
    return text;
}

// Whether a key press types its text, by the rule of Qt's own text widgets: format
// characters (ZWNJ, the soft hyphen, LRM and RLM) even with Ctrl+Shift, which some layouts
// need for them; printable characters, private-use characters and characters outside the
// basic plane unless Ctrl or Ctrl+Shift alone is held (Ctrl+Alt is AltGr on some
// keyboards); and the tab.
bool typesText(const QKeyEvent *key)
{
    const QString text = key->text();
    if (text.isEmpty())
        return false;
    const QChar c = text.at(0);
    if (c.category() == QChar::Other_Format)
        return true;
    // The keypad flag is masked out, so a key from the keypad counts the same as its main-keyboard
    // twin.
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::ControlModifier || modifiers == (Qt::ShiftModifier | Qt::ControlModifier))
        return false;
    if (c.isPrint() || c.category() == QChar::Other_PrivateUse || c == QLatin1Char('\t'))
        return true;
    // A character outside the basic plane arrives as two units; it is let through only when both
    // halves are there, high then low.
    return c.isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate();
}

// A character outside the basic plane is stored as a high unit followed by a low one; these test a
// single UTF-16 unit for each half.
bool isLowSurrogate(QChar c) { return c.unicode() >= 0xDC00 && c.unicode() <= 0xDFFF; }
bool isHighSurrogate(QChar c) { return c.unicode() >= 0xD800 && c.unicode() <= 0xDBFF; }

} // namespace

// ---- What screen readers see: an editable multi-line text with its caret and selection.

class TextAreaAccessible : public QAccessibleWidget,
                           public QAccessibleTextInterface,
                           public QAccessibleEditableTextInterface {
public:
    // Made by textAreaAccessible for TextArea objects only, with the editable-text role.
    explicit TextAreaAccessible(TextArea *area) : QAccessibleWidget(area, QAccessible::EditableText) {}

    // The cast holds because the factory makes this interface for TextArea widgets alone.
    TextArea *area() const { return static_cast<TextArea *>(widget()); }

    // Screen readers reach the text and editing interfaces through this cast; any other type falls
    // to the widget's own handling.
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // Both editable and readOnly are set from the one flag, so exactly one of them is true.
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

    // Value is the whole text, taken through toPlainText; names, descriptions and the like come
    // from the widget.
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return area()->toPlainText();
        return QAccessibleWidget::text(t);
    }

    // Selection
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = 0;
        // There is at most one selection, index 0; with no selection both offsets stay 0. The
        // offsets are text positions cast to int.
        if (selectionIndex != 0 || !area()->hasSelection())
            return;
        *startOffset = int(std::min(area()->anchor(), area()->caret()));
        *endOffset = int(std::max(area()->anchor(), area()->caret()));
    }
    int selectionCount() const override { return area()->hasSelection() ? 1 : 0; }
    // Adding a selection replaces the one there is, as only one exists.
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int selectionIndex) override
    {
        // Calling setCaret with the caret's own position is how the selection is dropped here.
        if (selectionIndex == 0)
            area()->setCaret(area()->caret());
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        // Goes through TextArea::setSelection, which clamps both offsets and moves them off the
        // second half of a surrogate pair.
        if (selectionIndex == 0)
            area()->setSelection(startOffset, endOffset);
    }

    // Caret
    int cursorPosition() const override { return int(area()->caret()); }
    void setCursorPosition(int position) override { area()->setCaret(position); }

    // Text
    QString text(int startOffset, int endOffset) const override
    {
        return area()->text().text(startOffset, endOffset);
    }
    int characterCount() const override { return int(area()->text().size()); }

    // Finds the unit at offset, then the unit holding the position just before its start. In "foo
    // bar", offset 5 with words lies in 4..7, so the unit before is the one at 3, the space 3..4.
    // At the text's start there is none: -1, -1.
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int *start, int *end) const override
    {
        const auto [s, e] = unitRange(offset, type);
        if (s <= 0)
            return none(start, end);
        return textAtOffset(int(s) - 1, type, start, end);
    }
    // The next unit starts where this one ends. There is none past the end of the text, nor when a
    // unit other than a character ends at or before offset, since stepping from that end would
    // find the same unit again.
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int *start, int *end) const override
    {
        const auto [s, e] = unitRange(offset, type);
        if (e >= area()->text().size() || (e <= offset && type != QAccessible::CharBoundary))
            return none(start, end);
        return textAtOffset(int(e), type, start, end);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int *start, int *end) const override
    {
        // The unit's range is reported as it stands, start and end alike.
        const auto [s, e] = unitRange(offset, type);
        *start = int(s);
        *end = int(e);
        return area()->text().text(s, e);
    }

    // Geometry
    QRect characterRect(int offset) const override
    {
        const TextBuffer &text = area()->text();
        // Only positions of characters have a rectangle; the end of the text gets an empty one.
        if (offset < 0 || offset >= text.size())
            return QRect();
        const qsizetype line = text.lineOf(offset);
        const int column = int(offset - text.lineStart(line));
        const LineLayout &layout = area()->layoutOf(line);
        const qreal x0 = layout.cursorToX(column);
        // The width is the distance to the next column. At a line's end the line break, which has
        // no glyph, gets an average character's width. In right-to-left text x1 can lie left of
        // x0, hence min and abs below.
        const qreal x1 = column < text.lineLength(line) ? layout.cursorToX(column + 1) : x0 + area()->fontMetrics().averageCharWidth();
        const int top = area()->lineTop(line);
        // From layout x to viewport x: add the margin and take away the horizontal scroll. The
        // result is then mapped to screen coordinates.
        const QRect inViewport(QPoint(int(std::floor(std::min(x0, x1))) + Margin - area()->contentX(), top),
                               QSize(int(std::ceil(std::abs(x1 - x0))), area()->lineHeight()));
        return QRect(area()->viewport()->mapToGlobal(inViewport.topLeft()), inViewport.size());
    }
    int offsetAtPoint(const QPoint &point) const override
    {
        const QPoint local = area()->viewport()->mapFromGlobal(point);
        // A point outside the viewport gives -1 instead of the nearest position that positionAt
        // would clamp to.
        if (!area()->viewport()->rect().contains(local))
            return -1;
        return int(area()->positionAt(local));
    }
    void scrollToSubstring(int startIndex, int endIndex) override
    {
        // The end is shown first and the start last, so when both cannot fit, the start is the one
        // left in view.
        area()->ensureVisible(endIndex);
        area()->ensureVisible(startIndex);
    }
    QString attributes(int offset, int *startOffset, int *endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        // One run covers the whole text, since one font is used for all of it; only its family and
        // point size are told. The end of the text itself is still a valid offset.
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
        // Goes through replace, so the edit is recorded for undo and its line breaks become LF.
        if (!area()->isReadOnly())
            area()->replace(startOffset, endOffset, text, EditHistory::Kind::Other);
    }

private:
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
        // The offset is clamped first, so an offset past the end counts as the end; CharBoundary
        // there gives the empty range size..size.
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
            // A line unit takes its LF with it, except on the last line, which has none.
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
            // The finder sees the line alone, so columns are line-relative and lineStart is added
            // back at the end.
            finder.setPosition(int(at - lineStart));
            // At a boundary the unit starts there, otherwise at the boundary before. Both finder
            // steps give -1 when there is no boundary that way, and the tests below turn that into
            // the line's start or end.
            qsizetype start = finder.isAtBoundary() ? finder.position() : finder.toPreviousBoundary();
            qsizetype end = finder.toNextBoundary();
            if (start < 0)
                start = 0;
            if (end < 0)
                end = lineText.size();
            return {lineStart + start, lineStart + end};
        }
        }
        // Any other boundary type gives an empty range at the offset.
        return {at, at};
    }
};

namespace {
QAccessibleInterface *textAreaAccessible(const QString &className, QObject *object)
{
    // The static_cast below rests on the class name alone.
    if (className == QLatin1String("editor::TextArea") && object && object->isWidgetType())
        return new TextAreaAccessible(static_cast<TextArea *>(object));
    return nullptr;
}
} // namespace

// ---- TextArea

TextArea::TextArea(QWidget *parent, const QString &name) : QAbstractScrollArea(parent)
{
    // A function-local static initialiser runs once, so the factory is installed by the first
    // TextArea made and never again.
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
    // With both bars always shown, the viewport's size does not depend on whether the text
    // overflows.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    // 20 pixels per horizontal step; the vertical bar counts lines, and updateScrollBars gives it
    // a step of one line.
    horizontalScrollBar()->setSingleStep(20);
    // The line height and the cache's font are set here, before any layout can be asked for.
    updateMetrics();
}

TextArea::~TextArea() = default;

// ---- The content

void TextArea::setPlainText(const QString &text)
{
    // Line breaks are made LF before the buffer is built from the text.
    setText(TextBuffer(withLfBreaks(text)));
}

void TextArea::setText(TextBuffer text)
{
    // The old text is copied only while a screen reader listens, for the update event that carries
    // both texts.
    const QString old = QAccessible::isActive() ? m_text.toString() : QString();
    std::swap(m_text, text);
    // After the swap `text` holds the old buffer. Above ReleaseAwayLimit, 1 << 20 units, it is
    // moved into a shared pointer that only a pool task holds, so its destructor runs on that
    // thread; a smaller one dies when this function returns.
    if (text.size() > ReleaseAwayLimit) {
        auto doomed = std::make_shared<TextBuffer>(std::move(text));
        QThreadPool::globalInstance()->start([doomed]() mutable { doomed.reset(); });
    }
    contentReplaced(old);
}

void TextArea::contentReplaced(const QString &oldTextForScreenReaders)
{
    // Undo cannot reach across a replaced text, so the history is cleared, and the caret and
    // anchor go to the start.
    m_history.clear();
    m_caret = m_anchor = 0;
    m_goalX = -1;
    // The pre-edit belongs to the old text; resetting the input method makes it drop its
    // composition too.
    if (!m_preedit.isEmpty()) {
        m_preedit.clear();
        QGuiApplication::inputMethod()->reset();
    }
    // Kept layouts are numbered by the old text's lines, so they go before measuring; the second
    // forgetLayouts drops the layout that measuring made.
    forgetLayouts();
    // The horizontal range starts from the line with the most characters; lines drawn
    // later widen it when they are wider still.
    measureWidestFrom(m_text.longestLine());
    forgetLayouts();
    updateScrollBars();
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    viewport()->update();
    if (QAccessible::isActive()) {
        // One update event with position 0 and both texts whole.
        QAccessibleTextUpdateEvent event(this, 0, oldTextForScreenReaders, m_text.toString());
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
    // Turning the attribute off shuts out the input method; a focused widget also has it ask for
    // ImEnabled again so the change takes hold at once.
    setAttribute(Qt::WA_InputMethodEnabled, !readOnly);
    if (hasFocus())
        QGuiApplication::inputMethod()->update(Qt::ImEnabled);
    // restartBlink stops the blinking when read-only, where no caret is drawn.
    restartBlink();
    viewport()->update();
    QAccessible::State changed;
    // Only the two flags that change are set in the state-change event.
    changed.readOnly = true;
    changed.editable = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}

QString TextArea::selectedText() const
{
    // The anchor can lie on either side of the caret, so the range is ordered.
    return m_text.text(std::min(m_anchor, m_caret), std::max(m_anchor, m_caret));
}

void TextArea::setSelection(qsizetype anchor, qsizetype caret)
{
    // No position falls between the two halves of a character outside the basic plane,
    // whoever asks for it (a screen reader, an input method): it goes to the character's start.
    const auto whole = [this](qsizetype position) {
        // Positions are clamped into the text first; with a pair at 10 and 11, position 11 becomes
        // 10.
        position = std::clamp<qsizetype>(position, 0, m_text.size());
        if (position > 0 && position < m_text.size() && isLowSurrogate(m_text.at(position))
            && isHighSurrogate(m_text.at(position - 1)))
            --position;
        return position;
    };
    anchor = whole(anchor);
    caret = whole(caret);
    // The goal x is reset and the history sealed before the no-change return, so even a request
    // that moves nothing ends the goal x kept for Up and Down.
    m_goalX = -1;
    m_history.seal();
    if (anchor == m_anchor && caret == m_caret)
        return;
    const bool hadSelection = hasSelection();
    m_anchor = anchor;
    m_caret = caret;
    // hadSelection lets caretMoved signal when a selection vanished as well as when there is one.
    caretMoved(hadSelection);
}

void TextArea::caretMoved(bool hadSelection)
{
    // The whole viewport is repainted, since the old selection may be anywhere; then the caret is
    // scrolled into view, its blink restarted and its move told.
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
    // The selection is replaced, or at no selection the text goes in at the caret; replace orders
    // anchor and caret.
    replace(m_anchor, m_caret, withLfBreaks(text), EditKind::Other);
}

// ---- Editing

void TextArea::replace(qsizetype from, qsizetype to, const QString &newText, EditKind kind)
{
    if (m_readOnly)
        return;
    const QString text = withLfBreaks(newText);
    // Clamped and ordered, so callers may pass anchor and caret either way round or beyond the
    // end.
    from = std::clamp<qsizetype>(from, 0, m_text.size());
    to = std::clamp<qsizetype>(to, 0, m_text.size());
    if (from > to)
        std::swap(from, to);
    // Nothing to remove and nothing to insert: no history entry and no signals.
    if (from == to && text.isEmpty())
        return;
    // The removed text and the selection before the edit are stored so that undo can put both
    // back.
    EditHistory::Edit edit;
    edit.position = from;
    edit.removed = m_text.text(from, to);
    edit.inserted = text;
    edit.anchorBefore = m_anchor;
    edit.caretBefore = m_caret;
    m_history.record(edit, kind);
    const bool hadSelection = hasSelection();
    applyEdit(from, to - from, text);
    // The caret ends after the inserted text with no selection: replacing 3..5 with "xyz" leaves
    // it at 6.
    m_anchor = m_caret = from + text.size();
    m_goalX = -1;
    caretMoved(hadSelection);
}

void TextArea::applyEdit(qsizetype from, qsizetype removedLength, const QString &inserted)
{
    // The remove event is sent before the buffer changes, because it carries the removed text read
    // from it.
    if (QAccessible::isActive() && removedLength > 0) {
        QAccessibleTextRemoveEvent event(this, int(from), m_text.text(from, from + removedLength));
        QAccessible::updateAccessibility(&event);
    }
    const qsizetype line = m_text.lineOf(from);
    const int column = int(from - m_text.lineStart(line));
    // Removing the LF at a line's end makes from + removedLength the next line's start, so
    // lastRemovedLine is the next line and the edit is not within the line.
    const qsizetype lastRemovedLine = m_text.lineOf(from + removedLength);
    const bool withinLine = lastRemovedLine == line && !inserted.contains(QLatin1Char('\n'));
    const qsizetype linesBefore = m_text.lineCount();
    // Remove then insert at the same place; an empty removal or insertion is passed on as it is.
    m_text.remove(from, removedLength);
    m_text.insert(from, inserted);
    // Positions after the edit move; the caret and anchor are set by the caller.
    m_anchor = std::min(m_anchor, m_text.size());
    m_caret = std::min(m_caret, m_text.size());
    // Typing within a line changes that line alone; the other lines keep their layouts.
    // Lines after a line break that came or went are numbered anew and laid out again.
    m_layouts.edited(line, withinLine, column, int(removedLength), int(inserted.size()));
    // The horizontal range follows the widest line down as well as up: when that line lost
    // text or was broken in two, the range is measured again from the line that is now the longest.
    if (m_widestLine >= line && m_widestLine <= lastRemovedLine && (removedLength > 0 || !withinLine))
        measureWidestFrom(longestLineNow());
    else if (m_widestLine > lastRemovedLine)
        m_widestLine += m_text.lineCount() - linesBefore;
    updateScrollBars();
    viewport()->update();
    // The insert event is sent after the change, when the inserted text is in the buffer.
    if (QAccessible::isActive() && !inserted.isEmpty()) {
        QAccessibleTextInsertEvent event(this, int(from), inserted);
        QAccessible::updateAccessibility(&event);
    }
    emit textChanged();
}

void TextArea::undo()
{
    if (m_readOnly || !m_history.canUndo())
        return;
    const EditHistory::Edit edit = m_history.undo();
    const bool hadSelection = hasSelection();
    // Undo applies the edit backwards: at the same position it removes the inserted length and
    // puts the removed text back.
    applyEdit(edit.position, edit.inserted.size(), edit.removed);
    // The selection comes back as it was before the edit.
    m_anchor = std::clamp<qsizetype>(edit.anchorBefore, 0, m_text.size());
    m_caret = std::clamp<qsizetype>(edit.caretBefore, 0, m_text.size());
    m_goalX = -1;
    caretMoved(hadSelection);
}

void TextArea::redo()
{
    if (m_readOnly || !m_history.canRedo())
        return;
    const EditHistory::Edit edit = m_history.redo();
    const bool hadSelection = hasSelection();
    // Redo applies the edit again; like replace, it leaves the caret after the inserted text, not
    // at the stored selection.
    applyEdit(edit.position, edit.removed.size(), edit.inserted);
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

// The vertical bar counts whole lines, so its value is the first line shown.
qsizetype TextArea::firstVisibleLine() const { return verticalScrollBar()->value(); }
int TextArea::contentX() const { return horizontalScrollBar()->value(); }

int TextArea::visibleLineCount() const
{
    // The lines that fit whole below the margin, at least one: 300 pixels with 16-pixel lines
    // gives (300 - 4) / 16 = 18.
    return std::max(1, (viewport()->height() - Margin) / std::max(1, m_lineHeight));
}

qsizetype TextArea::positionAt(const QPoint &point) const
{
    const qsizetype first = firstVisibleLine();
    const int top = first == 0 ? Margin : 0;
    const int y = point.y() - top;
    // Rounds down instead of towards zero, so points above the top go to earlier lines: with
    // 16-pixel lines, y = -1 and y = -16 give -1, y = -17 gives -2.
    qsizetype line = first + (y < 0 ? -1 - (-y - 1) / m_lineHeight : y / m_lineHeight);
    line = std::clamp<qsizetype>(line, 0, m_text.lineCount() - 1);
    // x is turned into layout coordinates: the margin taken away, the horizontal scroll added. The
    // column is clamped because a layout showing a pre-edit counts its characters, which can give
    // columns past the line's length.
    int column = layoutOf(line).xToCursor(point.x() - Margin + contentX());
    column = std::clamp<int>(column, 0, int(m_text.lineLength(line)));
    return m_text.lineStart(line) + column;
}

qreal TextArea::xOf(qsizetype position) const
{
    const qsizetype line = m_text.lineOf(position);
    int column = int(position - m_text.lineStart(line));
    // At the caret with a pre-edit shown, x is taken at the pre-edit's own caret, since the layout
    // counts the pre-edit's characters from the caret.
    if (position == m_caret && !m_preedit.isEmpty())
        column += m_preeditCaret;
    return layoutOf(line).cursorToX(column);
}

QRect TextArea::caretRect() const
{
    const qsizetype line = m_text.lineOf(m_caret);
    // A one-pixel-wide rectangle in viewport coordinates, the height of a line.
    const int x = qRound(xOf(m_caret)) + Margin - contentX();
    return QRect(x, lineTop(line), 1, m_lineHeight);
}

void TextArea::ensureVisible(qsizetype position)
{
    position = std::clamp<qsizetype>(position, 0, m_text.size());
    const qsizetype line = m_text.lineOf(position);
    QScrollBar *vertical = verticalScrollBar();
    const int shown = visibleLineCount();
    // The view scrolls as little as it can: up so that the line is first, or down so that it is
    // last.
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

// Within a line the layout's word stops are used; at a line's end a forward step goes over the LF
// to the next line's start, and at column 0 a backward step goes to the previous line's end.
qsizetype TextArea::wordBoundary(qsizetype position, bool forward) const
{
    const qsizetype line = m_text.lineOf(position);
    const qsizetype start = m_text.lineStart(line);
    const int column = int(position - start);
    if (forward) {
        if (column >= m_text.lineLength(line))
            return std::min(position + 1, m_text.size());
        return start + layoutOf(line).nextCursorPosition(column, QTextLayout::SkipWords);
    }
    if (column == 0)
        return std::max<qsizetype>(0, position - 1);
    return start + layoutOf(line).previousCursorPosition(column, QTextLayout::SkipWords);
}

namespace {
// The layout's next cursor position, so Delete removes a whole cluster; at the end of a line the
// step takes the LF.
qsizetype nextCharacter(const TextBuffer &text, const LineLayout &layout, qsizetype lineStart, qsizetype position)
{
    const int column = int(position - lineStart);
    if (column >= layout.length())
        return std::min(position + 1, text.size());
    return lineStart + layout.nextCursorPosition(column);
}
// Left and Right go the way the arrow points, through right-to-left text as well: Right in
// Hebrew moves to the character drawn to the right, which comes before in the text. At the
// edge of the line they go on in its reading direction to the start of the next line, or
// back against it to the end of the previous one.
qsizetype besideCharacter(const TextBuffer &text, const LineLayout &layout, qsizetype line, qsizetype position,
                          bool right)
{
    const qsizetype lineStart = text.lineStart(line);
    const int column = int(position - lineStart);
    // The layout moves the caret by what is drawn, so in right-to-left text Right can lower the
    // column.
    const int moved = right ? layout.rightCursorPosition(column) : layout.leftCursorPosition(column);
    if (moved != column)
        return lineStart + moved;
    // The arrow stops moving within the line only at its edge. Going on goes forward through the
    // text when the arrow matches the line's reading direction: Right in left-to-right text, Left
    // in right-to-left text.
    const bool forward = right != layout.text().isRightToLeft();
    if (forward)
        return line + 1 < text.lineCount() ? text.lineStart(line + 1) : position;
    return line > 0 ? text.lineEnd(line - 1) : position;
}
} // namespace

qsizetype TextArea::lineUpDown(qsizetype lines) const
{
    const qsizetype line = m_text.lineOf(m_caret);
    const qsizetype target = std::clamp<qsizetype>(line + lines, 0, m_text.lineCount() - 1);
    if (target == line)
        return m_caret;
    // The goal x keeps the column across short lines: leaving x 120 through a line only 40 pixels
    // wide, the caret comes back to x 120 on the next longer line.
    const qreal goal = m_goalX >= 0 ? m_goalX : xOf(m_caret);
    return m_text.lineStart(target) + layoutOf(target).xToCursor(goal);
}

std::pair<qsizetype, qsizetype> TextArea::unitAt(qsizetype position, Unit unit) const
{
    const qsizetype line = m_text.lineOf(position);
    const qsizetype start = m_text.lineStart(line);
    if (unit == Unit::Line) {
        const qsizetype end = m_text.lineEnd(line);
        // A line unit takes its LF with it, except on the last line.
        return {start, end < m_text.size() ? end + 1 : end};
    }
    if (unit == Unit::Character)
        return {position, position};
    const LineLayout &layout = layoutOf(line);
    const int column = int(position - start);
    if (layout.text().isEmpty())
        return {position, position};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, layout.text());
    finder.setPosition(column);
    // A word unit starts at the column if a word starts there, otherwise at the boundary before.
    // In "foo bar", column 5 and column 4 both give 4..7, while column 3, where "foo" ends, gives
    // 0..3.
    qsizetype wordStart = finder.isAtBoundary() && (finder.boundaryReasons() & QTextBoundaryFinder::StartOfItem)
                              ? column
                              : finder.toPreviousBoundary();
    if (wordStart < 0)
        wordStart = 0;
    finder.setPosition(int(wordStart));
    qsizetype wordEnd = finder.toNextBoundary();
    if (wordEnd < 0)
        wordEnd = layout.text().size();
    return {start + wordStart, start + wordEnd};
}

void TextArea::moveTo(qsizetype position, bool keepAnchor)
{
    // With keepAnchor the selection is extended, and it is put on the selection clipboard as a
    // mouse selection is.
    setSelection(keepAnchor ? m_anchor : position, position);
    if (keepAnchor)
        copyToSelectionClipboard();
}

// ---- Keys

bool TextArea::event(QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        // The text area would take Ctrl+A, Ctrl+C and the like for itself; the menus have them.
        if (m_menuKeys.contains(QKeySequence(key->keyCombination()))) {
            event->ignore();
            return true;
        }
        // Plain typing and the editing keys are the text area's, whatever shortcuts the
        // window has.
        const bool typing = typesText(key) && !(key->modifiers() & Qt::AltModifier);
        // Accepting the override makes Qt send these keys to this widget as key presses instead of
        // firing a window shortcut.
        if (typing || key == QKeySequence::Undo || isRedoKey(key) || key == QKeySequence::Delete
            || key == QKeySequence::DeleteEndOfLine || key == QKeySequence::MoveToStartOfLine || key == QKeySequence::MoveToEndOfLine
            || key == QKeySequence::MoveToNextWord || key == QKeySequence::MoveToPreviousWord) {
            event->accept();
            return true;
        }
    }
    // Tab is a character here, not a way to the next control.
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Tab and Backtab are sent to keyPressEvent before the base class could use them to move
        // the focus; with Ctrl or Alt they go on to it and the focus can move.
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
            && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            keyPressEvent(key);
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

void TextArea::keyPressEvent(QKeyEvent *event)
{
    // A key press is told with its character code as the desktop the program comes from
    // reported it: there Delete (which X11 gives the code 127) raised none.
    const QString text = event->text();
    // Only the first UTF-16 unit is told, narrowed to 16 bits.
    if (!text.isEmpty() && event->key() != Qt::Key_Delete && text.at(0) != QChar(0x7F))
        emit keyPress(qint16(text.at(0).unicode()));
    // Navigation is tried first, then editing; a key neither takes is ignored so that it goes on
    // to the parent.
    if (handleNavigation(event) || handleEditing(event)) {
        event->accept();
        return;
    }
    event->ignore();
}

bool TextArea::handleNavigation(QKeyEvent *e)
{
    struct Move {
        QKeySequence::StandardKey move, select;
    };
    enum What { NextChar, PreviousChar, NextWord, PreviousWord, LineStart, LineEnd, DocStart, DocEnd,
                NextLine, PreviousLine, NextPage, PreviousPage };
    static const Move moves[] = {
        {QKeySequence::MoveToNextChar, QKeySequence::SelectNextChar},
        {QKeySequence::MoveToPreviousChar, QKeySequence::SelectPreviousChar},
        {QKeySequence::MoveToNextWord, QKeySequence::SelectNextWord},
        {QKeySequence::MoveToPreviousWord, QKeySequence::SelectPreviousWord},
        {QKeySequence::MoveToStartOfLine, QKeySequence::SelectStartOfLine},
        {QKeySequence::MoveToEndOfLine, QKeySequence::SelectEndOfLine},
        {QKeySequence::MoveToStartOfDocument, QKeySequence::SelectStartOfDocument},
        {QKeySequence::MoveToEndOfDocument, QKeySequence::SelectEndOfDocument},
        {QKeySequence::MoveToNextLine, QKeySequence::SelectNextLine},
        {QKeySequence::MoveToPreviousLine, QKeySequence::SelectPreviousLine},
        {QKeySequence::MoveToNextPage, QKeySequence::SelectNextPage},
        {QKeySequence::MoveToPreviousPage, QKeySequence::SelectPreviousPage},
    };
    int what = -1;
    bool select = false;
    // The first match in table order wins, and each move binding is tested before its select
    // binding; the table's rows must stay in the order of What.
    for (int i = 0; i < int(std::size(moves)); ++i) {
        if (e->matches(moves[i].move)) {
            what = i;
            break;
        }
        if (e->matches(moves[i].select)) {
            what = i;
            select = true;
            break;
        }
    }
    if (what < 0)
        return false;

    const qsizetype line = m_text.lineOf(m_caret);
    const qsizetype lineStart = m_text.lineStart(line);
    qsizetype to = m_caret;
    switch (What(what)) {
    case NextChar:
    case PreviousChar: {
        // Without shift, a selection collapses to its side the arrow points to instead of
        // moving on.
        const bool right = what == NextChar;
        // The layout is fetched even when a selection collapses, because the reading direction
        // comes from its text.
        const LineLayout &layout = layoutOf(line);
        if (hasSelection() && !select) {
            const bool forward = right != layout.text().isRightToLeft();
            to = forward ? std::max(m_anchor, m_caret) : std::min(m_anchor, m_caret);
        } else {
            to = besideCharacter(m_text, layout, line, m_caret, right);
        }
        break;
    }
    case NextWord:
        to = wordBoundary(m_caret, true);
        break;
    case PreviousWord:
        to = wordBoundary(m_caret, false);
        break;
    case LineStart:
        to = lineStart;
        break;
    case LineEnd:
        to = m_text.lineEnd(line);
        break;
    case DocStart:
        to = 0;
        break;
    case DocEnd:
        to = m_text.size();
        break;
    case NextLine:
    case PreviousLine:
    case NextPage:
    case PreviousPage: {
        const qreal goal = m_goalX >= 0 ? m_goalX : xOf(m_caret);
        const qsizetype page = visibleLineCount();
        // A page is the lines that fit whole: with 18 of them, Page Down moves 18 lines.
        const qsizetype lines = what == NextLine ? 1 : what == PreviousLine ? -1 : what == NextPage ? page : -page;
        // Paging scrolls the view by a page as well, so the caret keeps its place on screen.
        if (what == NextPage || what == PreviousPage)
            verticalScrollBar()->setValue(verticalScrollBar()->value() + int(lines));
        m_goalX = goal;
        to = lineUpDown(lines);
        moveTo(to, select);
        // moveTo goes through setSelection, which clears m_goalX, so the goal is set again for the
        // next press of Up or Down.
        m_goalX = goal;
        return true;
    }
    }
    moveTo(to, select);
    return true;
}

bool TextArea::handleEditing(QKeyEvent *e)
{
    // Copy works when read-only too; every key below returns false when read-only so it goes on to
    // the parent.
    if (e == QKeySequence::Copy) {
        if (hasSelection())
            QGuiApplication::clipboard()->setText(selectedText());
        return true;
    }
    if (m_readOnly)
        return false;
    if (e == QKeySequence::Undo) {
        undo();
        return true;
    }
    if (isRedoKey(e)) {
        redo();
        return true;
    }
    if (e == QKeySequence::Cut) {
        if (hasSelection()) {
            QGuiApplication::clipboard()->setText(selectedText());
            replace(m_anchor, m_caret, QString(), EditKind::Other);
        }
        return true;
    }
    if (e == QKeySequence::Paste) {
        insertPlainText(QGuiApplication::clipboard()->text());
        return true;
    }
    const qsizetype line = m_text.lineOf(m_caret);
    const qsizetype lineStart = m_text.lineStart(line);
    // Backspace with Shift or from the keypad still deletes; with Ctrl or Alt it falls through to
    // the other bindings, such as DeleteStartOfWord.
    if (e->key() == Qt::Key_Backspace && !(e->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))) {
        if (hasSelection()) {
            replace(m_anchor, m_caret, QString(), EditKind::Other);
        } else if (m_caret > 0) {
            // Backspace takes one character back, a pair of surrogates as one.
            qsizetype from = m_caret - 1;
            if (from > 0 && isLowSurrogate(m_text.at(from)) && isHighSurrogate(m_text.at(from - 1)))
                --from;
            replace(from, m_caret, QString(), EditKind::Deleting);
        }
        return true;
    }
    if (e == QKeySequence::Delete) {
        if (hasSelection())
            replace(m_anchor, m_caret, QString(), EditKind::Other);
        else if (m_caret < m_text.size())
            replace(m_caret, nextCharacter(m_text, layoutOf(line), lineStart, m_caret), QString(), EditKind::Deleting);
        return true;
    }
    if (e == QKeySequence::DeleteStartOfWord) {
        // With a selection, deleting a word removes the selection instead, from anchor to caret.
        replace(hasSelection() ? m_anchor : wordBoundary(m_caret, false), m_caret, QString(), EditKind::Other);
        return true;
    }
    if (e == QKeySequence::DeleteEndOfWord) {
        replace(m_caret, hasSelection() ? m_anchor : wordBoundary(m_caret, true), QString(), EditKind::Other);
        return true;
    }
    if (e == QKeySequence::DeleteEndOfLine) {
        // max keeps the range ordered; with the caret at the line's end nothing is removed, so the
        // LF stays.
        replace(m_caret, std::max(m_caret, m_text.lineEnd(line)), QString(), EditKind::Other);
        return true;
    }
    if (e == QKeySequence::InsertParagraphSeparator || e == QKeySequence::InsertLineSeparator) {
        replace(m_anchor, m_caret, QStringLiteral("\n"), EditKind::Typing);
        return true;
    }
    // Backtab is no text, so it is left for the parent.
    if (e->key() == Qt::Key_Backtab)
        return false;
    if (typesText(e)) {
        // The tab typed as text arrives here, as typesText lets it through.
        replace(m_anchor, m_caret, e->text(), EditKind::Typing);
        return true;
    }
    return false;
}

// ---- Mouse

void TextArea::mousePressEvent(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    // A middle click pastes the selection clipboard at the click where the platform has one and
    // the text can be edited; otherwise it does nothing.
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
    // A third click within the double-click interval, close to the double click, selects the whole
    // line with its break.
    if (m_tripleClick.isActive()
        && (point - m_tripleClickPoint).manhattanLength() < QApplication::startDragDistance()) {
        m_tripleClick.stop();
        m_dragUnit = Unit::Line;
        std::tie(m_dragOriginStart, m_dragOriginEnd) = unitAt(position, Unit::Line);
        setSelection(m_dragOriginStart, m_dragOriginEnd);
        return;
    }
    m_dragUnit = Unit::Character;
    // A press strictly inside the selection, not on its edges, may start dragging it; a click that
    // does not move places the caret when released.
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
    // Dragging by character starts from the anchor.
    m_dragOriginStart = m_dragOriginEnd = m_anchor;
}

void TextArea::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        // A double click of another button is handled as a single press.
        mousePressEvent(event);
        return;
    }
    const QPoint point = event->position().toPoint();
    m_dragging = true;
    m_dragUnit = Unit::Word;
    // A double click selects a word and arms m_tripleClick for the double-click interval.
    std::tie(m_dragOriginStart, m_dragOriginEnd) = unitAt(positionAt(point), Unit::Word);
    setSelection(m_dragOriginStart, m_dragOriginEnd);
    m_tripleClickPoint = point;
    m_tripleClick.start(QApplication::doubleClickInterval(), this);
}

void TextArea::dragTo(const QPoint &viewportPoint)
{
    const qsizetype position = positionAt(viewportPoint);
    if (m_dragUnit == Unit::Character) {
        setSelection(m_anchor, position);
        return;
    }
    // Dragging by word or line keeps whole units and the unit first clicked: after a double click
    // on "bar" (4..7) in "foo bar", dragging to column 1 selects from 7 back to 0.
    const auto [start, end] = unitAt(position, m_dragUnit);
    if (position < m_dragOriginStart)
        setSelection(m_dragOriginEnd, start);
    else
        setSelection(m_dragOriginStart, std::max(end, m_dragOriginEnd));
}

void TextArea::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    // The drag of the selection starts only once the mouse has gone past the drag distance; exec
    // returns when the drop is over.
    if (m_mayDragText && (event->buttons() & Qt::LeftButton)) {
        if ((point - m_pressPoint).manhattanLength() < QApplication::startDragDistance())
            return;
        m_mayDragText = false;
        auto *drag = new QDrag(this);
        auto *data = new QMimeData;
        data->setText(selectedText());
        drag->setMimeData(data);
        // Read-only text can only be copied out; Move is the default action.
        const Qt::DropAction action = drag->exec(m_readOnly ? Qt::CopyAction : Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
        // Moved elsewhere: the text leaves this one. (Another program's window is no target
        // Qt knows of.) A move within the text was done by the drop itself.
        if (action == Qt::MoveAction && drag->target() != this && drag->target() != viewport() && hasSelection())
            replace(m_anchor, m_caret, QString(), EditKind::Other);
        return;
    }
    if (!m_dragging || !(event->buttons() & Qt::LeftButton))
        return;
    // The selection follows the pointer, by unit when a double or triple click started the drag.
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
    // A press inside the selection that never became a drag is a plain click.
    if (m_mayDragText) {
        m_mayDragText = false;
        setCaret(positionAt(event->position().toPoint()));
    }
    m_dragging = false;
    m_dragScroll.stop();
    // Every left-button release puts the selection, if there is one, on the selection clipboard.
    copyToSelectionClipboard();
}

void TextArea::copyToSelectionClipboard()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (hasSelection() && clipboard->supportsSelection())
        clipboard->setText(selectedText(), QClipboard::Selection);
}

void TextArea::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == m_blink.timerId()) {
        // Each tick flips the caret and repaints only its rectangle, two pixels wider each side.
        m_caretShown = !m_caretShown;
        viewport()->update(caretRect().adjusted(-2, 0, 2, 0));
    } else if (event->timerId() == m_dragScroll.timerId()) {
        // Timer ticks carry no position, so the pointer is read again; the view scrolls one step
        // on each axis where the pointer is beyond an edge, then the selection follows it.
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
        // The time for a triple click has run out.
        m_tripleClick.stop();
    } else {
        QAbstractScrollArea::timerEvent(event);
    }
}

QMenu *TextArea::createContextMenu()
{
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("textAreaMenu"));
    const bool editable = !m_readOnly;
    // Each action shows its standard key, UnknownKey shows none; whether an action is enabled is
    // fixed when the menu is built.
    auto add = [menu](const QString &text, QKeySequence::StandardKey key, bool enabled, auto slot) {
        QAction *action = menu->addAction(text, slot);
        action->setShortcut(key);
        action->setEnabled(enabled);
        return action;
    };
    add(tr("&Undo"), QKeySequence::Undo, editable && isUndoAvailable(), [this] { undo(); });
    add(tr("&Redo"), QKeySequence::Redo, editable && isRedoAvailable(), [this] { redo(); });
    menu->addSeparator();
    add(tr("Cu&t"), QKeySequence::Cut, editable && hasSelection(), [this] {
        QGuiApplication::clipboard()->setText(selectedText());
        replace(m_anchor, m_caret, QString(), EditKind::Other);
    });
    add(tr("&Copy"), QKeySequence::Copy, hasSelection(),
        [this] { QGuiApplication::clipboard()->setText(selectedText()); });
    // Paste is enabled by what the clipboard holds when the menu is built.
    const QMimeData *clipboard = QGuiApplication::clipboard()->mimeData();
    add(tr("&Paste"), QKeySequence::Paste, editable && clipboard && clipboard->hasText(),
        [this] { insertPlainText(QGuiApplication::clipboard()->text()); });
    add(tr("Delete"), QKeySequence::UnknownKey, editable && hasSelection(),
        [this] { replace(m_anchor, m_caret, QString(), EditKind::Other); });
    menu->addSeparator();
    add(tr("Select All"), QKeySequence::UnknownKey, !m_text.isEmpty(), [this] {
        selectAll();
        copyToSelectionClipboard();
    });
    return menu;
}

void TextArea::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createContextMenu();
    // A new menu is made for each event, and it deletes itself once closed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

// ---- Dragging text in

void TextArea::dragEnterEvent(QDragEnterEvent *event)
{
    // Any text drag is welcome unless the text is read-only; where it may land is judged as it
    // moves.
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
    if (ontoItself) {
        event->ignore();
    } else {
        // The action the user chose: a move, or a copy with Ctrl held.
        event->acceptProposedAction();
    }
    if (position != m_dropCaret) {
        // The drop caret is hidden over its own selection and repainted only when its position
        // changes.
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
    // A move within this text is done here as one replace; the drag's target is this widget or its
    // viewport, so mouseMoveEvent does not remove the text again.
    if (event->source() == this && hasSelection() && event->proposedAction() == Qt::MoveAction) {
        const qsizetype start = std::min(m_anchor, m_caret);
        const qsizetype end = std::max(m_anchor, m_caret);
        if (position >= start && position <= end) {
            event->ignore();
            return;
        }
        // One edit over the stretch the text crosses, so that one undo puts it back.
        if (position > end) {
            // Moving "ab" at 2..4 to 7 in "xxabyyyzz" replaces 2..7 with "yyy" + "ab", giving
            // "xxyyyabzz"; position 7 - 2 = 5 is where "ab" now starts.
            replace(start, position, m_text.text(end, position) + text, EditKind::Other);
            position -= end - start;
        } else {
            // Before the selection: position..end becomes the text followed by what lay between,
            // so the text starts at position unchanged.
            replace(position, end, text + m_text.text(position, start), EditKind::Other);
        }
        event->setDropAction(Qt::MoveAction);
    } else {
        event->acceptProposedAction();
        replace(position, position, text, EditKind::Other);
    }
    // The dropped text ends up selected.
    setSelection(position, position + text.size());
    event->accept();
    setFocus();
}

// ---- Focus, caret and input methods

void TextArea::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    // The caret is shown at once when the widget gains focus and starts blinking.
    restartBlink();
    viewport()->update();
}

void TextArea::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    // Without focus the caret is hidden and stops blinking.
    m_blink.stop();
    m_caretShown = false;
    viewport()->update();
}

void TextArea::restartBlink()
{
    m_caretShown = true;
    // Each phase lasts half the flash time; below 2 the caret does not blink and is kept shown.
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    if (hasFocus() && !m_readOnly && flash >= 2)
        m_blink.start(flash / 2, this);
    else
        m_blink.stop();
    viewport()->update(caretRect().adjusted(-2, 0, 2, 0));
}

void TextArea::notifyCaret()
{
    emit cursorPositionChanged();
    // The input method is asked to query the input again only while the widget has focus.
    if (hasFocus())
        QGuiApplication::inputMethod()->update(Qt::ImQueryInput);
    if (QAccessible::isActive()) {
        // The cursor event is always sent; a selection event follows only when there is a
        // selection.
        QAccessibleTextCursorEvent moved(this, int(m_caret));
        QAccessible::updateAccessibility(&moved);
        if (hasSelection()) {
            QAccessibleTextSelectionEvent selected(this, int(std::min(m_anchor, m_caret)),
                                                   int(std::max(m_anchor, m_caret)));
            QAccessible::updateAccessibility(&selected);
        }
    }
}

void TextArea::inputMethodEvent(QInputMethodEvent *event)
{
    if (m_readOnly) {
        event->ignore();
        return;
    }
    // A commit replaces the selection, or, when the event names a replacement, that range counted
    // from the caret: caret 10 with replacement start -2 and length 2 replaces 8..10.
    if (!event->commitString().isEmpty() || event->replacementLength() > 0) {
        qsizetype from = std::min(m_anchor, m_caret);
        qsizetype to = std::max(m_anchor, m_caret);
        if (event->replacementLength() > 0 || event->replacementStart() != 0) {
            from = std::clamp<qsizetype>(m_caret + event->replacementStart(), 0, m_text.size());
            // The end is clamped to at least the start, so the range never runs backwards.
            to = std::clamp<qsizetype>(from + event->replacementLength(), from, m_text.size());
        }
        replace(from, to, event->commitString(), EditKind::Typing);
    }
    m_preedit = event->preeditString();
    m_preeditAttributes.clear();
    // The pre-edit's caret is at its end unless a Cursor attribute says otherwise.
    m_preeditCaret = int(m_preedit.size());
    for (const QInputMethodEvent::Attribute &a : event->attributes()) {
        if (a.type == QInputMethodEvent::Cursor)
            m_preeditCaret = a.start;
        else if (a.type == QInputMethodEvent::TextFormat)
            m_preeditAttributes << a;
        else if (a.type == QInputMethodEvent::Selection) {
            // Positions in the line the input method sees (ImSurroundingText), not in the text.
            const qsizetype lineStart = m_text.lineStart(m_text.lineOf(m_caret));
            setSelection(lineStart + a.start, lineStart + a.start + a.length);
        }
    }
    // layoutOf builds the pre-edit into layouts it makes, so all the kept ones go and are made
    // again with it.
    forgetLayouts();
    viewport()->update();
    event->accept();
}

QVariant TextArea::inputMethodQuery(Qt::InputMethodQuery query) const
{
    // Positions given to the input method count from the caret's line start, as ImSurroundingText
    // is that line alone; only ImAbsolutePosition counts in the whole text.
    const qsizetype line = m_text.lineOf(m_caret);
    const qsizetype lineStart = m_text.lineStart(line);
    switch (query) {
    case Qt::ImEnabled:
        return !m_readOnly;
    case Qt::ImCursorRectangle:
        // The caret rectangle in widget coordinates: the viewport's offset is added.
        return caretRect().translated(viewport()->pos());
    case Qt::ImFont:
        return font();
    case Qt::ImCursorPosition:
        return int(m_caret - lineStart);
    case Qt::ImAnchorPosition:
        // The anchor is clamped into the caret's line, since a selection can start on another
        // line.
        return int(std::clamp<qsizetype>(m_anchor - lineStart, 0, m_text.lineLength(line)));
    case Qt::ImSurroundingText:
        return m_text.line(line);
    case Qt::ImCurrentSelection:
        return selectedText();
    case Qt::ImTextBeforeCursor:
        return m_text.text(lineStart, m_caret);
    case Qt::ImTextAfterCursor:
        return m_text.text(m_caret, m_text.lineEnd(line));
    case Qt::ImAbsolutePosition:
        return m_caret;
    case Qt::ImHints:
        return int(inputMethodHints());
    case Qt::ImReadOnly:
        return m_readOnly;
    case Qt::ImMaximumTextLength:
        // No limit on length.
        return QVariant();
    default:
        return QAbstractScrollArea::inputMethodQuery(query);
    }
}

// ---- Drawing

void TextArea::changeEvent(QEvent *event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // A new font needs new metrics, layouts and scroll ranges, in that order.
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
    // At least one pixel, since positionAt divides by it.
    m_lineHeight = std::max(1, qCeil(line.height()));
    // The cache's font changes with the metrics, which also drops its kept layouts.
    m_layouts.setFont(font());
}

void TextArea::forgetLayouts() const { m_layouts.clear(); }

void TextArea::measureWidestFrom(qsizetype line)
{
    m_widest = 0;
    m_widestLine = line;
    // Starts the widest measure again from one line: up to MeasuredLineLimit characters it is laid
    // out, and layoutOf records its width; a longer line counts as its length times the average
    // character width, at most 10^7 pixels, so 100000 characters at 7 pixels give 700000.
    if (m_text.lineLength(line) <= MeasuredLineLimit)
        layoutOf(line);   // measures it
    else
        m_widest = int(std::min<qreal>(1e7, m_text.lineLength(line) * fontMetrics().averageCharWidth()));
}

qsizetype TextArea::longestLineNow() const { return m_text.measureLongestLine(); }

const LineLayout &TextArea::layoutOf(qsizetype line) const
{
    Preedit preedit;
    // The pre-edit is built anew on each call, at the caret, with only the formats that hold valid
    // character formats; the cache uses it only when it makes a new layout.
    if (!m_preedit.isEmpty()) {
        preedit.position = m_caret;
        preedit.text = m_preedit;
        for (const QInputMethodEvent::Attribute &a : m_preeditAttributes) {
            const QTextCharFormat format = a.value.value<QTextFormat>().toCharFormat();
            if (format.isValid())
                preedit.formats.append({a.start, a.length, format});
        }
    }
    // Twice the visible lines plus 8, at least 64: with 40 lines visible, 88 layouts are kept.
    const size_t keep = size_t(std::max(64, 2 * visibleLineCount() + 8));
    const LineLayout &layout = m_layouts.layoutOf(m_text, line, preedit, keep);
    // Each layout made or found may widen m_widest; this is how the horizontal range grows as
    // lines are drawn.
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
    // The vertical range ends when the last line is at the bottom: 100 lines with 18 shown give
    // 0..82.
    vertical->setRange(0, int(std::max<qsizetype>(0, m_text.lineCount() - shown)));
    vertical->setPageStep(shown);
    vertical->setSingleStep(1);
    QScrollBar *horizontal = horizontalScrollBar();
    const int width = viewport()->width();
    // The widest line plus both margins and a pixel for the caret, less the viewport's width.
    horizontal->setRange(0, std::max(0, m_widest + 2 * Margin + 1 - width));
    horizontal->setPageStep(std::max(1, width));
}

void TextArea::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void TextArea::scrollContentsBy(int, int)
{
    // Everything is repainted rather than scrolled, since lineTop depends on the first visible
    // line; the input method is told the caret rectangle has moved.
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
    // Compared after drawing to see whether drawing found a wider line.
    const int widestBefore = m_widest;

    const qsizetype first = firstVisibleLine();
    const qsizetype caretLine = m_text.lineOf(m_caret);
    const qsizetype selectionStart = std::min(m_anchor, m_caret);
    const qsizetype selectionEnd = std::max(m_anchor, m_caret);
    QTextCharFormat selected;
    selected.setBackground(pal.brush(group, QPalette::Highlight));
    selected.setForeground(pal.brush(group, QPalette::HighlightedText));
    const int x = Margin - contentX();
    const QRect dirty = event->rect();

    for (qsizetype line = first; line < m_text.lineCount(); ++line) {
        const int top = lineTop(line);
        // Drawing starts at the first visible line; lines below the dirty rectangle end the loop,
        // lines above it are skipped.
        if (top >= dirty.bottom() + 1)
            break;
        if (top + m_lineHeight <= dirty.top())
            continue;
        const LineLayout &layout = layoutOf(line);
        const qsizetype start = m_text.lineStart(line);
        const qsizetype end = m_text.lineEnd(line);
        QList<QTextLayout::FormatRange> selections;
        // selectionStart <= end lets a selection that starts on the line's LF count for this line.
        if (selectionStart < selectionEnd && selectionStart <= end && selectionEnd > start) {
            const qsizetype from = std::max(selectionStart, start) - start;
            const qsizetype to = std::min(selectionEnd, end) - start;
            if (to > from)
                selections.append({int(from), int(to - from), selected});
            // A selected line break shows as a little selected space after the line.
            if (selectionEnd > end && end < m_text.size()) {
                const qreal after = layout.cursorToX(int(end - start));
                painter.fillRect(QRectF(x + after, top, fontMetrics().horizontalAdvance(QLatin1Char(' ')), m_lineHeight),
                                 pal.brush(group, QPalette::Highlight));
            }
        }
        layout.draw(&painter, QPointF(x, top), selections);
        // The drop caret is drawn on the line it falls on, its end included.
        if (m_dropCaret >= start && m_dropCaret <= end)
            layout.drawCursor(&painter, QPointF(x, top), int(m_dropCaret - start), 1);
        if (line == caretLine && m_caretShown && hasFocus() && !m_readOnly) {
            // With a pre-edit the caret is drawn at the pre-edit's own caret within it.
            const int column = int(m_caret - start) + (m_preedit.isEmpty() ? 0 : m_preeditCaret);
            layout.drawCursor(&painter, QPointF(x, top), column, 1);
        }
    }
    if (m_widest > widestBefore)
        QMetaObject::invokeMethod(this, [this] { updateScrollBars(); }, Qt::QueuedConnection);
}

} // namespace editor
