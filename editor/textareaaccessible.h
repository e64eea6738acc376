#pragma once
// What screen readers see of the text area: an editable multi-line text with its caret and
// selection, its words, lines and sentences, and where each character is on the screen.
class QAccessibleInterface;
class QObject;
class QString;

namespace editor {

// Qt asks this for the interface of every object a screen reader meets; it answers for the
// text area alone.
QAccessibleInterface *textAreaAccessible(const QString &className, QObject *object);

} // namespace editor
