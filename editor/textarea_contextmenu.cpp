// The text area's context menu: undo, redo, the clipboard and Select All.
#include "editor/textarea.h"
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>

namespace editor {

QMenu *TextArea::createContextMenu()
{
    // A new menu is built for each request, so every entry's enabled state reflects the text, the
    // history and the clipboard at that moment.
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("textAreaMenu"));
    const bool editable = !m_readOnly;
    // Adds one entry with its standard key shown beside it and its enabled state set; a
    // `QKeySequence::UnknownKey` entry shows no key.
    auto add = [menu](const QString &text, QKeySequence::StandardKey key, bool enabled, auto slot) {
        QAction *action = menu->addAction(text, slot);
        action->setShortcut(key);
        action->setEnabled(enabled);
        return action;
    };
    add(tr("&Undo"), QKeySequence::Undo, editable && isUndoAvailable(), [this] { undo(); });
    add(tr("&Redo"), QKeySequence::Redo, editable && isRedoAvailable(), [this] { redo(); });
    menu->addSeparator();
    // The text goes to the clipboard before `replace` deletes the selection, and that deletion is
    // a single undo step.
    add(tr("Cu&t"), QKeySequence::Cut, editable && hasSelection(), [this] {
        QGuiApplication::clipboard()->setText(selectedText());
        replace(m_anchor, m_caret, QString(), EditKind::Other);
    });
    add(tr("&Copy"), QKeySequence::Copy, hasSelection(),
        [this] { QGuiApplication::clipboard()->setText(selectedText()); });
    // The clipboard is read only while the menu is built; `mimeData` may be null, so Paste is
    // enabled only when it exists and holds text.
    const QMimeData *clipboard = QGuiApplication::clipboard()->mimeData();
    add(tr("&Paste"), QKeySequence::Paste, editable && clipboard && clipboard->hasText(),
        [this] { insertPlainText(QGuiApplication::clipboard()->text()); });
    add(tr("Delete"), QKeySequence::UnknownKey, editable && hasSelection(),
        [this] { replace(m_anchor, m_caret, QString(), EditKind::Other); });
    menu->addSeparator();
    // Select All also passes the new selection to `copyToSelectionClipboard`, as selecting with
    // the mouse would.
    add(tr("Select All"), QKeySequence::UnknownKey, !m_document.text().isEmpty(), [this] {
        selectAll();
        copyToSelectionClipboard();
    });
    return menu;
}

void TextArea::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createContextMenu();
    // `popup` returns at once, so the menu deletes itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

} // namespace editor
