/*
 * Turns every CR LF, lone CR and Unicode line or paragraph separator into LF, scanning first so
 * text without them is returned untouched.
 */
#include "editor/linebreaks.h"

namespace editor {

QString withLfBreaks(QString text)
{
    if (text.contains(QLatin1Char('\r'))) {
        // CR LF goes first, else "a\r\nb" would get two breaks.
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    }
    if (text.contains(QChar::LineSeparator) || text.contains(QChar::ParagraphSeparator)) {
        text.replace(QChar::LineSeparator, QLatin1Char('\n'));
        text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    }
    return text;
}

} // namespace editor
