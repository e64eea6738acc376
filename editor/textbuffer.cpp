#include "editor/textbuffer.h"
#include <algorithm>
#include <cstring>

namespace editor {

namespace {
// Room left free after the text, so that typing does not move the text for a while.
constexpr qsizetype MinimumGap = 4096;
}

TextBuffer::TextBuffer() : m_lineStarts{0} {}

TextBuffer::TextBuffer(QString text) : m_data(std::move(text))
{
    m_gapStart = m_data.size();
    m_data.detach();
    // Room the string already has after the text becomes the gap, without moving the text:
    // a text decoded from a file keeps the room its line breaks took there.
    m_data.resize(m_data.capacity());
    m_gapEnd = m_data.size();
    indexLines();
}

void TextBuffer::indexLines()
{
    m_lineStarts.clear();
    m_lineStarts.push_back(0);
    m_longestLine = 0;
    qsizetype longest = 0;
    const auto [before, after] = pieces();
    qsizetype offset = 0;
    for (const std::u16string_view piece : {before, after}) {
        const char16_t *begin = piece.data();
        const char16_t *end = begin + piece.size();
        for (const char16_t *p = begin; p != end; ++p) {
            if (*p != u'\n')
                continue;
            const qsizetype next = offset + (p - begin) + 1;
            const qsizetype length = next - 1 - m_lineStarts.back();
            if (length > longest) {
                longest = length;
                m_longestLine = lineCount() - 1;
            }
            m_lineStarts.push_back(next);
        }
        offset += qsizetype(piece.size());
    }
    if (size() - m_lineStarts.back() > longest)
        m_longestLine = lineCount() - 1;
}

QString TextBuffer::text(qsizetype from, qsizetype to) const
{
    from = std::clamp<qsizetype>(from, 0, size());
    to = std::clamp<qsizetype>(to, from, size());
    const QChar *data = m_data.constData();
    if (to <= m_gapStart)
        return QString(data + from, to - from);
    if (from >= m_gapStart)
        return QString(data + from + gapLength(), to - from);
    QString result(to - from, Qt::Uninitialized);
    std::memcpy(result.data(), data + from, size_t(m_gapStart - from) * sizeof(QChar));
    std::memcpy(result.data() + (m_gapStart - from), data + m_gapEnd, size_t(to - m_gapStart) * sizeof(QChar));
    return result;
}

TextSnapshot TextBuffer::snapshot() const
{
    // The snapshot shares the block; the next edit here copies it before writing, so the
    // snapshot's pieces stay as they are while both live.
    auto shared = std::make_shared<const QString>(m_data);
    const auto *data = reinterpret_cast<const char16_t *>(shared->constData());
    return TextSnapshot(shared, {std::u16string_view(data, size_t(m_gapStart)),
                                 std::u16string_view(data + m_gapEnd, size_t(m_data.size() - m_gapEnd))});
}

std::pair<std::u16string_view, std::u16string_view> TextBuffer::pieces() const
{
    const auto *data = reinterpret_cast<const char16_t *>(m_data.constData());
    return {std::u16string_view(data, size_t(m_gapStart)),
            std::u16string_view(data + m_gapEnd, size_t(m_data.size() - m_gapEnd))};
}

void TextBuffer::moveGapTo(qsizetype position)
{
    QChar *data = m_data.data();
    if (position < m_gapStart) {
        const qsizetype n = m_gapStart - position;
        std::memmove(data + m_gapEnd - n, data + position, size_t(n) * sizeof(QChar));
        m_gapStart -= n;
        m_gapEnd -= n;
    } else if (position > m_gapStart) {
        const qsizetype n = position - m_gapStart;
        std::memmove(data + m_gapStart, data + m_gapEnd, size_t(n) * sizeof(QChar));
        m_gapStart += n;
        m_gapEnd += n;
    }
}

void TextBuffer::reserveGap(qsizetype length)
{
    if (gapLength() >= length)
        return;
    // Grow by an eighth of the text at least, so a long run of typing moves the text rarely
    // and a long text does not take much more memory than it needs.
    const qsizetype tail = m_data.size() - m_gapEnd;
    const qsizetype grow = std::max({length - gapLength(), MinimumGap, size() / 8});
    m_data.resize(m_data.size() + grow);
    QChar *data = m_data.data();
    std::memmove(data + m_gapEnd + grow, data + m_gapEnd, size_t(tail) * sizeof(QChar));
    m_gapEnd += grow;
}

qsizetype TextBuffer::lineOf(qsizetype position) const
{
    const auto it = std::upper_bound(m_lineStarts.begin(), m_lineStarts.end(), position);
    return qsizetype(it - m_lineStarts.begin()) - 1;
}

void TextBuffer::noteLineLength(qsizetype line)
{
    if (line == m_longestLine || lineLength(line) > lineLength(m_longestLine))
        m_longestLine = line;
}

void TextBuffer::insert(qsizetype position, QStringView text)
{
    if (text.isEmpty())
        return;
    position = std::clamp<qsizetype>(position, 0, size());
    const qsizetype line = lineOf(position);
    reserveGap(text.size());
    moveGapTo(position);
    std::memcpy(m_data.data() + m_gapStart, text.data(), size_t(text.size()) * sizeof(QChar));
    m_gapStart += text.size();

    for (auto it = m_lineStarts.begin() + line + 1; it != m_lineStarts.end(); ++it)
        *it += text.size();
    std::vector<qsizetype> newStarts;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\n')
            newStarts.push_back(position + i + 1);
    }
    if (!newStarts.empty()) {
        m_lineStarts.insert(m_lineStarts.begin() + line + 1, newStarts.begin(), newStarts.end());
        if (m_longestLine > line)
            m_longestLine += qsizetype(newStarts.size());
        for (qsizetype l = line; l <= line + qsizetype(newStarts.size()); ++l)
            noteLineLength(l);
    } else {
        noteLineLength(line);
    }
}

void TextBuffer::remove(qsizetype position, qsizetype count)
{
    position = std::clamp<qsizetype>(position, 0, size());
    count = std::clamp<qsizetype>(count, 0, size() - position);
    if (count == 0)
        return;
    const qsizetype firstLine = lineOf(position);
    const qsizetype lastLine = lineOf(position + count);
    moveGapTo(position);
    m_gapEnd += count;

    m_lineStarts.erase(m_lineStarts.begin() + firstLine + 1, m_lineStarts.begin() + lastLine + 1);
    for (auto it = m_lineStarts.begin() + firstLine + 1; it != m_lineStarts.end(); ++it)
        *it -= count;
    if (m_longestLine > lastLine)
        m_longestLine -= lastLine - firstLine;
    else if (m_longestLine > firstLine)
        m_longestLine = firstLine;
    noteLineLength(firstLine);
}

// ---- EditHistory

void EditHistory::record(Edit edit, Kind kind)
{
    m_edits.resize(size_t(m_done));
    if (m_mergeOpen && kind != Kind::Other && kind == m_lastKind && !m_edits.empty()) {
        Edit &last = m_edits.back();
        if (kind == Kind::Typing && edit.removed.isEmpty() && edit.position == last.position + last.inserted.size()
            && !edit.inserted.contains(QLatin1Char('\n'))) {
            last.inserted += edit.inserted;
            return;
        }
        if (kind == Kind::Deleting && edit.inserted.isEmpty() && last.inserted.isEmpty()) {
            if (edit.position + edit.removed.size() == last.position) {   // backwards
                last.removed.prepend(edit.removed);
                last.position = edit.position;
                return;
            }
            if (edit.position == last.position) {   // forwards
                last.removed += edit.removed;
                return;
            }
        }
    }
    // A line break ends a run of typing: the next word is a step of its own.
    m_mergeOpen = kind != Kind::Other && !edit.inserted.contains(QLatin1Char('\n'));
    m_lastKind = kind;
    m_edits.push_back(std::move(edit));
    m_done = qsizetype(m_edits.size());
}

void EditHistory::clear()
{
    m_edits.clear();
    m_done = 0;
    m_mergeOpen = false;
}

const EditHistory::Edit &EditHistory::undo()
{
    m_mergeOpen = false;
    return m_edits[size_t(--m_done)];
}

const EditHistory::Edit &EditHistory::redo()
{
    m_mergeOpen = false;
    return m_edits[size_t(m_done++)];
}

} // namespace editor
