#pragma once
// The text area's line layouts, kept while their lines are in view or near it. An edit
// within a line keeps the layouts of the other lines and lets a long line's layout follow
// the edit; an edit that adds or takes away line breaks numbers the lines after it anew, so
// their layouts go.
#include "editor/linelayout.h"
#include <QFont>
#include <memory>
#include <vector>

namespace editor {

class TextBuffer;

class LineLayoutCache {
public:
    // Layouts are made in this font from now on; the ones kept go.
    void setFont(const QFont &font);
    void clear() { m_layouts.clear(); }

    // The layout of `line`, made if it is not kept. At most `keep` layouts are kept; the
    // oldest quarter goes when there are more.
    const LineLayout &layoutOf(const TextBuffer &text, qsizetype line, const Preedit &preedit, size_t keep);

    // The text has changed at `column` of `line`: `removed` characters went, `inserted` came.
    // `withinLine` when no line break came or went.
    void edited(qsizetype line, bool withinLine, int column, int removed, int inserted);

private:
    QFont m_font;
    std::unique_ptr<CharacterAdvances> m_advances;
    std::vector<std::unique_ptr<LineLayout>> m_layouts;
};

} // namespace editor
