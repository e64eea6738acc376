/*
 * Keeps the text area's line layouts in a vector searched by line number, newest at the back, and
 * drops them when the font changes, when there are too many, or when an edit leaves them behind.
 */
#include "editor/linelayoutcache.h"
#include <algorithm>

namespace editor {

void LineLayoutCache::setFont(const QFont &font)
{
    // Both the layouts and the advance table belong to the old font; the table is made again,
    // once, on the next layoutOf.
    m_layouts.clear();
    m_font = font;
    m_advances.reset();
}

const LineLayout &LineLayoutCache::layoutOf(const TextBuffer &text, qsizetype line, const Preedit &preedit, size_t keep)
{
    for (const std::unique_ptr<LineLayout> &layout : m_layouts) {
        if (layout->line() == line)
            return *layout;
    }
    // Layouts are pushed at the back, so the front holds the oldest; with keep 64 and 64 kept, the
    // first 16 go before the new one is added, leaving 49. A reference returned by an earlier call
    // must not be held past this erase.
    if (m_layouts.size() >= keep)
        m_layouts.erase(m_layouts.begin(), m_layouts.begin() + qsizetype(keep / 4));
    if (!m_advances)
        m_advances = std::make_unique<CharacterAdvances>(m_font);
    m_layouts.push_back(std::make_unique<LineLayout>(text, line, m_font, *m_advances, preedit));
    return *m_layouts.back();
}

void LineLayoutCache::edited(qsizetype line, bool withinLine, int column, int removed, int inserted)
{
    // A change in line breaks renumbers every line from `line` on, so all their layouts go; within
    // a line, only that line's layout is asked to follow, and it goes when it cannot.
    m_layouts.erase(std::remove_if(m_layouts.begin(), m_layouts.end(),
                                   [&](const std::unique_ptr<LineLayout> &layout) {
                                       if (!withinLine)
                                           return layout->line() >= line;
                                       return layout->line() == line && !layout->edited(column, removed, inserted);
                                   }),
                    m_layouts.end());
}

} // namespace editor
