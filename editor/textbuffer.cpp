/*
 * Stores a text as an ordered list of blocks, each holding at most MaxBlock UTF-16 characters and
 * the sorted offsets of its LFs, so that line lookups and edits touch few characters. Each entry
 * records where its block starts and how many LFs come before it. Lookups binary-search those
 * figures, and insert and remove fix them with renumber after changing the blocks. Blocks are
 * shared through shared_ptr: a loaded text is pointed into rather than copied, snapshots hold
 * blocks, and writable copies a shared or borrowed block before it changes. The buffer always has
 * at least one block and also keeps the total size, the LF count and the number of its longest
 * line.
 */
#include "editor/textbuffer.h"
#include <algorithm>
#include <cstring>
#include <initializer_list>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace editor {

namespace {

// A loaded text is cut into blocks of this many characters, and so is text that makes a
// block grow past MaxBlock. A block that shrinks below MinBlock is joined to a neighbour
// when the two fit in one. Offsets within a block are 16-bit.
constexpr qsizetype BlockSize = 16384;
// Keeping every block at or under MaxBlock keeps every LF offset below 32768, within the 16-bit
// offsets.
constexpr qsizetype MaxBlock = 32768;
constexpr qsizetype MinBlock = 2048;

// Appends the offsets of the LFs in [data, data + length), each plus `base`, to `breaks`.
// Eight characters at a time: loading indexes 100 MB in this loop.
void findBreaks(const char16_t *data, qsizetype length, qsizetype base, std::vector<quint16> &breaks)
{
    qsizetype i = 0;
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi16(u'\n');
    for (; i + 8 <= length; i += 8) {
        const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + i));
        // cmpeq sets all 16 bits of each matching character, and movemask keeps one bit per byte,
        // two per character. Example: an LF at character 3 sets bits 6 and 7, and ctz gives 6,
        // halved to 3.
        unsigned found = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi16(chars, lf)));
        while (found) {
            // base plus the offset must stay below 65536; every caller passes ranges lying within
            // one block.
            breaks.push_back(quint16(base + i + __builtin_ctz(found) / 2));
            found &= found - 1;   // a matching character sets two bits
            found &= found - 1;
        }
    }
#endif
    // The characters past the last full group of eight, and the whole range in builds without
    // SSE2, are checked one by one.
    for (; i < length; ++i) {
        if (data[i] == u'\n')
            breaks.push_back(quint16(base + i));
    }
}

} // namespace

struct TextBuffer::Block {
    // The characters are in `loaded`, a text that many blocks point into, or in `own`.
    std::shared_ptr<const QString> loaded;
    std::u16string own;
    // data always points at the block's characters, either into loaded or into own; the empty
    // literal gives a default block a valid pointer.
    const char16_t *data = u"";
    qsizetype length = 0;
    std::vector<quint16> breaks;   // where the block's LFs are, ascending

    Block() = default;
    // A copied Block would keep data pointing into the source's storage, so blocks are shared only
    // through shared_ptr and writable makes its copies by hand.
    Block(const Block &) = delete;
    Block &operator=(const Block &) = delete;

    std::u16string_view view() const { return {data, size_t(length)}; }
    // After `own` changed.
    void adopt()
    {
        // Changing own may reallocate it, so adopt must follow every change before data is read
        // again.
        data = own.data();
        length = qsizetype(own.size());
    }
};

// An empty buffer still has one empty block, so blockAt and the other lookups always find an
// entry.
TextBuffer::TextBuffer() : m_blocks{Entry{std::make_shared<Block>(), 0, 0}} {}

TextBuffer::TextBuffer(QString text) : m_size(text.size())
{
    if (m_size == 0) {
        m_blocks.push_back({std::make_shared<Block>(), 0, 0});
        return;
    }
    // Every block points into this one shared copy of the text instead of copying its characters;
    // writable copies a block only when it is first edited.
    const auto loaded = std::make_shared<const QString>(std::move(text));
    const auto *data = reinterpret_cast<const char16_t *>(loaded->constData());
    m_blocks.reserve(size_t((m_size + BlockSize - 1) / BlockSize));
    qsizetype lineStart = 0;
    // longest starts at -1 so the first line is taken even when empty; ties keep the earlier line,
    // since only a strictly longer one replaces it.
    qsizetype longest = -1;
    for (qsizetype start = 0; start < m_size; start += BlockSize) {
        auto block = std::make_shared<Block>();
        block->loaded = loaded;
        block->data = data + start;
        block->length = std::min(BlockSize, m_size - start);
        findBreaks(block->data, block->length, 0, block->breaks);
        block->breaks.shrink_to_fit();
        const qsizetype breaksBefore = m_breaks;
        for (const quint16 offset : block->breaks) {
            const qsizetype lineEnd = start + offset;
            if (lineEnd - lineStart > longest) {
                longest = lineEnd - lineStart;
                // m_breaks, read before it is incremented, is the number of the line this LF ends.
                m_longestLine = m_breaks;
            }
            lineStart = lineEnd + 1;
            ++m_breaks;
        }
        m_blocks.push_back({std::move(block), start, breaksBefore});
    }
    // The text after the last LF is the last line, which no LF closes, so it is checked here.
    if (m_size - lineStart > longest)
        m_longestLine = m_breaks;
}

// Splits the joined parts into the fewest blocks of at most BlockSize, with sizes differing by at
// most one. Example: 40000 characters make three blocks of 13334, 13333 and 13333; no characters
// gives one empty block. Each entry's start and breaksBefore are left 0 for renumber to fill in.
std::vector<TextBuffer::Entry> TextBuffer::cut(std::initializer_list<std::u16string_view> parts)
{
    qsizetype total = 0;
    for (const std::u16string_view part : parts)
        total += qsizetype(part.size());
    const qsizetype count = std::max<qsizetype>(1, (total + BlockSize - 1) / BlockSize);
    std::vector<Entry> blocks;
    blocks.reserve(size_t(count));
    const std::u16string_view *part = parts.begin();
    size_t taken = 0;   // of *part
    for (qsizetype k = 0; k < count; ++k) {
        qsizetype wanted = total / count + (k < total % count ? 1 : 0);
        auto block = std::make_shared<Block>();
        block->own.reserve(size_t(wanted));
        while (wanted > 0) {
            // Empty and used-up parts are skipped; the blocks together want exactly total
            // characters, so this never steps past the last part.
            while (taken == part->size()) {
                ++part;
                taken = 0;
            }
            const size_t n = std::min(size_t(wanted), part->size() - taken);
            block->own.append(part->substr(taken, n));
            taken += n;
            wanted -= qsizetype(n);
        }
        block->adopt();
        findBreaks(block->data, block->length, 0, block->breaks);
        blocks.push_back({std::move(block), 0, 0});
    }
    return blocks;
}

size_t TextBuffer::blockAt(qsizetype position) const
{
    // Finds the last block starting at or before position; searching from the second entry keeps
    // the answer at least 0, and position equal to the size falls in the last block.
    const auto after = std::upper_bound(m_blocks.begin() + 1, m_blocks.end(), position,
                                        [](qsizetype p, const Entry &entry) { return p < entry.start; });
    return size_t(after - m_blocks.begin()) - 1;
}

QChar TextBuffer::at(qsizetype position) const
{
    const Entry &entry = m_blocks[blockAt(position)];
    // position is not clamped here and must lie inside the text.
    return QChar(entry.block->data[position - entry.start]);
}

QString TextBuffer::text(qsizetype from, qsizetype to) const
{
    from = std::clamp<qsizetype>(from, 0, size());
    to = std::clamp<qsizetype>(to, from, size());
    if (from == to)
        return QString();
    QString result(to - from, Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(result.data());
    // Copies block by block from the block holding from; after the first, each block is read from
    // its start.
    for (size_t index = blockAt(from); from < to; ++index) {
        const Entry &entry = m_blocks[index];
        const qsizetype offset = from - entry.start;
        const qsizetype n = std::min(entry.block->length - offset, to - from);
        std::memcpy(out, entry.block->data + offset, size_t(n) * sizeof(char16_t));
        out += n;
        from += n;
    }
    return result;
}

TextSnapshot TextBuffer::snapshot() const
{
    // Holding the blocks keeps them as they are: an edit copies a block someone else holds.
    auto held = std::make_shared<std::vector<std::shared_ptr<const Block>>>();
    held->reserve(m_blocks.size());
    std::vector<std::u16string_view> pieces;
    pieces.reserve(m_blocks.size());
    for (const Entry &entry : m_blocks) {
        held->push_back(entry.block);
        pieces.push_back(entry.block->view());
    }
    return TextSnapshot(std::move(held), std::move(pieces));
}

qsizetype TextBuffer::lineStart(qsizetype line) const
{
    line = std::clamp<qsizetype>(line, 0, lineCount() - 1);
    if (line == 0)
        return 0;
    // The line starts after the (line - 1)th LF; the block holding it is the last one with
    // no more LFs before it.
    const qsizetype lf = line - 1;
    const auto after = std::upper_bound(m_blocks.begin(), m_blocks.end(), lf,
                                        [](qsizetype n, const Entry &entry) { return n < entry.breaksBefore; });
    const Entry &entry = *(after - 1);
    return entry.start + entry.block->breaks[size_t(lf - entry.breaksBefore)] + 1;
}

qsizetype TextBuffer::lineOf(qsizetype position) const
{
    position = std::clamp<qsizetype>(position, 0, size());
    const Entry &entry = m_blocks[blockAt(position)];
    const std::vector<quint16> &breaks = entry.block->breaks;
    const auto before = std::lower_bound(breaks.begin(), breaks.end(), quint16(position - entry.start));
    return entry.breaksBefore + qsizetype(before - breaks.begin());
}

qsizetype TextBuffer::measureLongestLine() const
{
    // Works the longest line out afresh over every block, with the same rule as the loading
    // constructor: the first of equally long lines wins, and the last line wins only if strictly
    // longer.
    qsizetype longest = 0, longestLength = -1, line = 0, lineStart = 0;
    for (const Entry &entry : m_blocks) {
        for (const quint16 offset : entry.block->breaks) {
            const qsizetype lineEnd = entry.start + offset;
            if (lineEnd - lineStart > longestLength) {
                longestLength = lineEnd - lineStart;
                longest = line;
            }
            lineStart = lineEnd + 1;
            ++line;
        }
    }
    return size() - lineStart > longestLength ? line : longest;
}

TextBuffer::Block &TextBuffer::writable(size_t index)
{
    std::shared_ptr<Block> &block = m_blocks[index].block;
    // A block is changed in place only when this buffer alone holds it and its characters are its
    // own; a block held by a snapshot or pointing into a loaded text is replaced by a copy, and
    // the other holders keep theirs.
    if (block.use_count() == 1 && !block->loaded)
        return *block;
    auto copy = std::make_shared<Block>();
    copy->own.assign(block->view());
    copy->adopt();
    // The copy has the same characters and LFs, so the entry's start and breaksBefore stay right.
    copy->breaks = block->breaks;
    block = std::move(copy);
    return *block;
}

// Blocks [from, unchangedFrom) have changed or are new: their figures are worked out from the
// block before them. The blocks after them only move by what the edit added or took away.
void TextBuffer::renumber(size_t from, size_t unchangedFrom, qsizetype sizeChange, qsizetype breaksChange)
{
    // Example: after block 2 grew by 10 characters and one LF, renumber(2, 3, 10, 1) works entry 2
    // out from entry 1 and adds 10 and 1 to every entry from 3 on.
    for (size_t index = from; index < unchangedFrom && index < m_blocks.size(); ++index) {
        Entry &entry = m_blocks[index];
        if (index == 0) {
            entry.start = entry.breaksBefore = 0;
            continue;
        }
        const Entry &before = m_blocks[index - 1];
        entry.start = before.start + before.block->length;
        entry.breaksBefore = before.breaksBefore + qsizetype(before.block->breaks.size());
    }
    for (size_t index = unchangedFrom; index < m_blocks.size(); ++index) {
        m_blocks[index].start += sizeChange;
        m_blocks[index].breaksBefore += breaksChange;
    }
}

// Joins a block that has become small to a neighbour, so that deleting does not leave the
// text in ever more, ever smaller blocks.
void TextBuffer::mergeSmall(size_t index, size_t &unchangedFrom)
{
    if (index >= m_blocks.size() || m_blocks.size() == 1 || m_blocks[index].block->length >= MinBlock)
        return;
    size_t into = index;
    // The next block is preferred; into always names the first of the two blocks joined, and a
    // small block with neither neighbour fitting is left as it is.
    if (index + 1 < m_blocks.size() && m_blocks[index].block->length + m_blocks[index + 1].block->length <= MaxBlock)
        into = index;
    else if (index > 0 && m_blocks[index - 1].block->length + m_blocks[index].block->length <= MaxBlock)
        into = index - 1;
    else
        return;
    const std::shared_ptr<Block> joined = m_blocks[into + 1].block;
    Block &block = writable(into);
    const qsizetype base = block.length;
    block.own.append(joined->view());
    block.adopt();
    for (const quint16 offset : joined->breaks)
        block.breaks.push_back(quint16(base + offset));
    m_blocks.erase(m_blocks.begin() + qsizetype(into) + 1);
    // Entries after the erased one shift down by one, so the end of the changed range moves with
    // them when the join fell inside it.
    if (into + 1 < unchangedFrom)
        --unchangedFrom;
}

void TextBuffer::noteLineLength(qsizetype line)
{
    // Only a strictly longer line takes the mark from the current longest line.
    if (line == m_longestLine || lineLength(line) > lineLength(m_longestLine))
        m_longestLine = line;
}

void TextBuffer::insert(qsizetype position, QStringView text)
{
    if (text.isEmpty())
        return;
    position = std::clamp<qsizetype>(position, 0, size());
    // The line is taken before the edit: the inserted text lands in it, and its LFs add lines
    // right after it.
    const qsizetype line = lineOf(position);
    const std::u16string_view added(text.utf16(), size_t(text.size()));
    const qsizetype addedBreaks = qsizetype(std::count(added.begin(), added.end(), u'\n'));
    const size_t index = blockAt(position);
    const qsizetype offset = position - m_blocks[index].start;
    size_t unchangedFrom = index + 1;
    // If the result still fits in a block, the block is edited in place; otherwise the block's two
    // halves and the text are cut into new blocks.
    if (m_blocks[index].block->length + text.size() <= MaxBlock) {
        Block &block = writable(index);
        block.own.insert(size_t(offset), added);
        block.adopt();
        // LFs at or after the insertion offset move right by the inserted length, and the new
        // text's LFs go in before them, keeping breaks sorted. Example: with breaks 4 and 9,
        // inserting three characters at 6 whose second is an LF gives 4, 7 and 12.
        const auto after = std::lower_bound(block.breaks.begin(), block.breaks.end(), quint16(offset));
        for (auto it = after; it != block.breaks.end(); ++it)
            *it = quint16(*it + text.size());
        std::vector<quint16> more;
        findBreaks(added.data(), text.size(), offset, more);
        block.breaks.insert(after, more.begin(), more.end());
    } else {
        // The block and the text together are more than a block holds: they become new blocks.
        const std::shared_ptr<Block> old = m_blocks[index].block;
        const std::u16string_view was = old->view();
        std::vector<Entry> blocks = cut({was.substr(0, size_t(offset)), added, was.substr(size_t(offset))});
        m_blocks[index] = std::move(blocks.front());
        m_blocks.insert(m_blocks.begin() + qsizetype(index) + 1, std::make_move_iterator(blocks.begin() + 1),
                        std::make_move_iterator(blocks.end()));
        // Every cut block needs its figures worked out; the blocks after them only shift.
        unchangedFrom = index + blocks.size();
    }
    m_size += text.size();
    m_breaks += addedBreaks;
    renumber(index, unchangedFrom, text.size(), addedBreaks);

    if (addedBreaks > 0) {
        // Lines after the insertion line move down by the number of added LFs, and the insertion
        // line and each new line are then checked as candidates.
        if (m_longestLine > line)
            m_longestLine += addedBreaks;
        for (qsizetype l = line; l <= line + addedBreaks; ++l)
            noteLineLength(l);
    } else {
        noteLineLength(line);
    }
}

void TextBuffer::remove(qsizetype position, qsizetype count)
{
    position = std::clamp<qsizetype>(position, 0, size());
    // count is limited to what lies after position, so an over-long count removes up to the end,
    // and a negative one removes nothing.
    count = std::clamp<qsizetype>(count, 0, size() - position);
    if (count == 0)
        return;
    const qsizetype end = position + count;
    const qsizetype firstLine = lineOf(position);
    const qsizetype lastLine = lineOf(end);
    const qsizetype removedBreaks = lastLine - firstLine;   // the LFs in [position, end)
    const size_t first = blockAt(position);
    // The last block is the one holding the last removed character, so a range ending exactly at a
    // block's start leaves that block untouched.
    const size_t last = blockAt(end - 1);
    size_t unchangedFrom = first + 1;
    if (first == last) {
        Block &block = writable(first);
        const qsizetype from = position - m_blocks[first].start;
        block.own.erase(size_t(from), size_t(count));
        block.adopt();
        // LFs in [from, from + count) are dropped, and the later ones move left by count.
        const auto gone = std::lower_bound(block.breaks.begin(), block.breaks.end(), quint16(from));
        const auto kept = std::lower_bound(gone, block.breaks.end(), quint16(from + count));
        for (auto it = kept; it != block.breaks.end(); ++it)
            *it = quint16(*it - count);
        block.breaks.erase(gone, kept);
    } else {
        // The tail of the first block, the blocks between, and the head of the last block.
        const qsizetype from = position - m_blocks[first].start;
        const qsizetype upTo = end - m_blocks[last].start;
        Block &head = writable(first);
        head.own.erase(size_t(from));
        head.adopt();
        head.breaks.erase(std::lower_bound(head.breaks.begin(), head.breaks.end(), quint16(from)), head.breaks.end());
        Block &tail = writable(last);
        tail.own.erase(0, size_t(upTo));
        tail.adopt();
        tail.breaks.erase(tail.breaks.begin(), std::lower_bound(tail.breaks.begin(), tail.breaks.end(), quint16(upTo)));
        for (quint16 &offset : tail.breaks)
            offset = quint16(offset - upTo);
        m_blocks.erase(m_blocks.begin() + qsizetype(first) + 1, m_blocks.begin() + qsizetype(last));
        // Only the head and the tail changed; the blocks between them are gone.
        unchangedFrom = first + 2;
    }
    // Blocks emptied by the removal are erased, walking backwards so the indexes still to visit
    // stay valid, but a lone remaining block is kept even when empty.
    for (size_t index = unchangedFrom; index-- > first;) {
        if (m_blocks[index].block->length == 0 && m_blocks.size() > 1) {
            m_blocks.erase(m_blocks.begin() + qsizetype(index));
            --unchangedFrom;
        }
    }
    // Small blocks in the changed range are then joined to a neighbour, also from the back, each
    // join lowering unchangedFrom.
    for (size_t index = unchangedFrom; index-- > first;)
        mergeSmall(index, unchangedFrom);
    m_size -= count;
    m_breaks -= removedBreaks;
    // A join may have changed the block before the first.
    renumber(first > 0 ? first - 1 : 0, unchangedFrom, -count, -removedBreaks);

    // Lines after the removed range move up by the number of LFs removed; a longest line inside
    // the range is now part of the first line, which is checked again below.
    if (m_longestLine > lastLine)
        m_longestLine -= lastLine - firstLine;
    else if (m_longestLine > firstLine)
        m_longestLine = firstLine;
    noteLineLength(firstLine);
}

} // namespace editor
