#pragma once
// The editor's multi-line text box. It draws only the lines in view, straight from the
// document text and its line index, so a 100 MB document opens, scrolls and takes typing
// as quickly as a short one. Lines never wrap; both scroll bars are always shown.
//
// What a user has from a text box is all here: the caret and the selection by keys and
// mouse, undo and redo, the clipboard (and the X selection), input methods, the context
// menu, and the text, caret and selection for screen readers.
#include "editor/edithistory.h"
#include "editor/linelayoutcache.h"
#include "editor/textbuffer.h"
#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QKeySequence>
#include <QList>
#include <QTextLayout>
#include <memory>

class QMenu;

namespace editor {

class TextArea : public QAbstractScrollArea {
    Q_OBJECT
public:
    TextArea(QWidget *parent, const QString &name);
    ~TextArea() override;

    // Keys the window's menus own; the text area leaves them to the menus.
    void setMenuShortcuts(const QList<QKeySequence> &keys) { m_menuKeys = keys; }

    // The content. Setting it, whole or by a hand-over, is a change of the content, starts
    // a new undo history and puts the caret at the start.
    QString toPlainText() const { return m_text.toString(); }
    void setPlainText(const QString &text);
    void setText(TextBuffer text);
    void clear() { setPlainText(QString()); }
    const TextBuffer &text() const { return m_text; }
    bool isEmpty() const { return m_text.isEmpty(); }

    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly);

    // The caret and the selection, as positions in the text; the selection runs between
    // the anchor and the caret.
    qsizetype caret() const { return m_caret; }
    qsizetype anchor() const { return m_anchor; }
    bool hasSelection() const { return m_anchor != m_caret; }
    QString selectedText() const;
    void setSelection(qsizetype anchor, qsizetype caret);
    void setCaret(qsizetype position) { setSelection(position, position); }
    void selectAll() { setSelection(0, m_text.size()); }
    // Replaces the selection, or inserts at the caret, as typing would; one undo step.
    void insertPlainText(const QString &text);

    void undo();
    void redo();
    bool isUndoAvailable() const { return m_history.canUndo(); }
    bool isRedoAvailable() const { return m_history.canRedo(); }

    // Where the caret is drawn, in the viewport's coordinates. (Input methods are answered
    // in the text area's own coordinates, which differ by the frame.)
    QRect caretRect() const;
    // The text position nearest to a point of the viewport.
    qsizetype positionAt(const QPoint &point) const;
    // The top line in view.
    qsizetype firstVisibleLine() const;
    int lineHeight() const { return m_lineHeight; }

signals:
    // Every change of the content, typed or made by a command.
    void textChanged();
    // Each key press's character code, before the key is handled.
    void keyPress(int keyAscii);
    void cursorPositionChanged();
    void selectionChanged();

protected:
    bool event(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void timerEvent(QTimerEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    friend class TextAreaAccessible;
    enum class Unit { Character, Word, Line };
    using EditKind = EditHistory::Kind;

    // The one way the content changes: replaces [from, to) by `text`, records it for undo,
    // updates the index, the view, screen readers and listeners.
    void replace(qsizetype from, qsizetype to, const QString &text, EditKind kind);
    void applyEdit(qsizetype from, qsizetype removedLength, const QString &inserted);
    void contentReplaced(const QString &oldTextForScreenReaders);
    void moveTo(qsizetype position, bool keepAnchor);
    bool handleNavigation(QKeyEvent *event);
    bool handleEditing(QKeyEvent *event);
    qsizetype wordBoundary(qsizetype position, bool forward) const;
    qsizetype lineUpDown(qsizetype lines) const;
    void copyToSelectionClipboard();
    QMenu *createContextMenu();

    // Layout of one line, made when it is drawn or measured and kept while in view.
    const LineLayout &layoutOf(qsizetype line) const;
    qreal xOf(qsizetype position) const;
    void forgetLayouts() const;
    // Starts the horizontal range again from one line's width.
    void measureWidestFrom(qsizetype line);
    qsizetype longestLineNow() const;
    void updateMetrics();
    void updateScrollBars();
    void ensureCaretVisible();
    void restartBlink();
    void ensureVisible(qsizetype position);
    void dragTo(const QPoint &viewportPoint);
    std::pair<qsizetype, qsizetype> unitAt(qsizetype position, Unit unit) const;
    void notifyCaret();
    int visibleLineCount() const;
    int contentX() const;
    // Where a line's top is drawn in the viewport.
    int lineTop(qsizetype line) const;
    // After the caret or the selection moved: keeps it in view and tells everyone.
    void caretMoved(bool hadSelection);

    TextBuffer m_text;
    EditHistory m_history;
    QList<QKeySequence> m_menuKeys;
    qsizetype m_caret = 0;
    qsizetype m_anchor = 0;
    // The x the caret keeps to while moving up and down through shorter lines.
    qreal m_goalX = -1;
    bool m_readOnly = false;
    QString m_preedit;
    QList<QInputMethodEvent::Attribute> m_preeditAttributes;
    int m_preeditCaret = 0;

    int m_lineHeight = 1;
    mutable int m_widest = 0;   // the widest line measured so far, in pixels
    mutable qsizetype m_widestLine = -1;   // and which line that is

    mutable LineLayoutCache m_layouts;

    QBasicTimer m_blink;
    bool m_caretShown = true;
    QBasicTimer m_dragScroll;
    bool m_dragging = false;
    Unit m_dragUnit = Unit::Character;
    // The word or line a drag by words or lines started on.
    qsizetype m_dragOriginStart = 0, m_dragOriginEnd = 0;
    QBasicTimer m_tripleClick;
    QPoint m_tripleClickPoint;
    // A press inside the selection may start dragging the selected text away.
    bool m_mayDragText = false;
    QPoint m_pressPoint;
    // Where dropped text would go, while something is dragged over the text.
    qsizetype m_dropCaret = -1;
};

} // namespace editor
