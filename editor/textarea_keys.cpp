// The text area's keys: moving the caret and the selection, editing, and which keys it
// leaves to the window's menus.
#include "editor/textarea.h"
#include "editor/caretmoves.h"
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <iterator>

namespace editor {

namespace {

// Ctrl+Y redoes on every desktop, as it does in the programs our users know; X11's own
// key bindings offer only Ctrl+Shift+Z.
bool isRedoKey(const QKeyEvent *key)
{
    return key->matches(QKeySequence::Redo) || key->keyCombination() == (Qt::ControlModifier | Qt::Key_Y);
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
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::ControlModifier || modifiers == (Qt::ShiftModifier | Qt::ControlModifier))
        return false;
    if (c.isPrint() || c.category() == QChar::Other_PrivateUse || c == QLatin1Char('\t'))
        return true;
    return c.isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate();
}

} // namespace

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
    if (!text.isEmpty() && event->key() != Qt::Key_Delete && text.at(0) != QChar(0x7F))
        emit keyPress(qint16(text.at(0).unicode()));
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

    const qsizetype line = m_document.text().lineOf(m_caret);
    const qsizetype lineStart = m_document.text().lineStart(line);
    qsizetype to = m_caret;
    switch (What(what)) {
    case NextChar:
    case PreviousChar: {
        // Without shift, a selection collapses to its side the arrow points to instead of
        // moving on.
        const bool right = what == NextChar;
        const LineLayout &layout = layoutOf(line);
        if (hasSelection() && !select) {
            const bool forward = right != layout.text().isRightToLeft();
            to = forward ? std::max(m_anchor, m_caret) : std::min(m_anchor, m_caret);
        } else {
            to = besideCharacter(m_document.text(), layout, line, m_caret, right);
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
        to = m_document.text().lineEnd(line);
        break;
    case DocStart:
        to = 0;
        break;
    case DocEnd:
        to = m_document.text().size();
        break;
    case NextLine:
    case PreviousLine:
    case NextPage:
    case PreviousPage: {
        const qreal goal = m_goalX >= 0 ? m_goalX : xOf(m_caret);
        const qsizetype page = visibleLineCount();
        const qsizetype lines = what == NextLine ? 1 : what == PreviousLine ? -1 : what == NextPage ? page : -page;
        if (what == NextPage || what == PreviousPage)
            verticalScrollBar()->setValue(verticalScrollBar()->value() + int(lines));
        m_goalX = goal;
        to = lineUpDown(lines);
        moveTo(to, select);
        m_goalX = goal;
        return true;
    }
    }
    moveTo(to, select);
    return true;
}

bool TextArea::handleEditing(QKeyEvent *e)
{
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
    const qsizetype line = m_document.text().lineOf(m_caret);
    const qsizetype lineStart = m_document.text().lineStart(line);
    if (e->key() == Qt::Key_Backspace && !(e->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))) {
        if (hasSelection()) {
            replace(m_anchor, m_caret, QString(), EditKind::Other);
        } else if (m_caret > 0) {
            // Backspace takes one character back, a pair of surrogates as one.
            replace(previousCharacter(m_document.text(), m_caret), m_caret, QString(), EditKind::Deleting);
        }
        return true;
    }
    if (e == QKeySequence::Delete) {
        if (hasSelection())
            replace(m_anchor, m_caret, QString(), EditKind::Other);
        else if (m_caret < m_document.text().size())
            replace(m_caret, nextCharacter(m_document.text(), layoutOf(line), lineStart, m_caret), QString(), EditKind::Deleting);
        return true;
    }
    if (e == QKeySequence::DeleteStartOfWord) {
        replace(hasSelection() ? m_anchor : wordBoundary(m_caret, false), m_caret, QString(), EditKind::Other);
        return true;
    }
    if (e == QKeySequence::DeleteEndOfWord) {
        replace(m_caret, hasSelection() ? m_anchor : wordBoundary(m_caret, true), QString(), EditKind::Other);
        return true;
    }
    if (e == QKeySequence::DeleteEndOfLine) {
        replace(m_caret, std::max(m_caret, m_document.text().lineEnd(line)), QString(), EditKind::Other);
        return true;
    }
    if (e == QKeySequence::InsertParagraphSeparator || e == QKeySequence::InsertLineSeparator) {
        replace(m_anchor, m_caret, QStringLiteral("\n"), EditKind::Typing);
        return true;
    }
    if (e->key() == Qt::Key_Backtab)
        return false;
    if (typesText(e)) {
        replace(m_anchor, m_caret, e->text(), EditKind::Typing);
        return true;
    }
    return false;
}

} // namespace editor
