#pragma once
#include <QString>

namespace editor {

// Text from outside (the clipboard, a drop, an input method, a screen reader, a caller)
// with its CR LF, lone CR and Unicode line and paragraph separators made LF, the one line
// break the text keeps, as loading a file does. A separator left in would end a line that
// is drawn as one but saved as two.
QString withLfBreaks(QString text);

} // namespace editor
