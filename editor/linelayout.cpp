#include "editor/linelayout.h"
#include "editor/textbuffer.h"
#include <QPaintDevice>
#include <QPainter>
#include <QTextCharFormat>
#include <algorithm>

namespace editor {

namespace {

// Lines up to this long are laid out whole, as one QTextLayout: at this length that takes
// well under a millisecond.
constexpr int WholeLineLimit = 4096;
// The length a piece of a longer line is cut at, give or take half of it.
constexpr int PieceLength = 2048;
// Shaped pieces of one line kept at a time; the others keep only their width.
constexpr size_t KeptShapedPieces = 16;

constexpr char16_t ZeroWidthJoiner = 0x200D;

// Where a piece starting at `from` ends: after a space about PieceLength on, so that no word
// is split, best before a small letter, so that no kerned pair is either; without a space, where no character is split from the marks and
// joiners that belong to it.
int cutAfter(QStringView text, int from)
{
    const int size = int(text.size());
    if (size - from <= PieceLength + PieceLength / 2)
        return size;
    const int target = from + PieceLength;
    const auto isSpace = [](QChar c) { return c == u' ' || c == u'\t'; };
    // Fonts kern a space with some capitals after it (" T", " A"), seldom with a small letter.
    for (int at = target; at > from + PieceLength / 2; --at) {
        if (isSpace(text[at - 1]) && text[at].isLower())
            return at;
    }
    for (int at = target; at > from + PieceLength / 2; --at) {
        if (isSpace(text[at - 1]))
            return at;
    }
    for (int at = target; at < size; ++at) {
        const QChar c = text[at];
        if (!c.isLowSurrogate() && !c.isMark() && c.unicode() != ZeroWidthJoiner
            && text[at - 1].unicode() != ZeroWidthJoiner)
            return at;
    }
    return size;
}

} // namespace

// ---- CharacterAdvances

CharacterAdvances::CharacterAdvances(const QFont &font) : m_metrics(font), m_advances(0x10000, -1.0f) {}

qreal CharacterAdvances::of(QStringView text) const
{
    qreal sum = 0;
    for (const QChar c : text) {
        float &advance = m_advances[c.unicode()];
        if (advance < 0) {
            // A surrogate counts as half a character of average width.
            advance = c.isSurrogate() ? float(m_metrics.averageCharWidth() / 2) : float(m_metrics.horizontalAdvance(c));
        }
        sum += advance;
    }
    return sum;
}

// ---- LineLayout

LineLayout::LineLayout(const TextBuffer &text, qsizetype line, const QFont &font, const CharacterAdvances &advances,
                       const Preedit &preedit)
    : m_text(&text), m_line(line), m_font(font), m_advances(&advances)
{
    const qsizetype start = text.lineStart(line);
    m_length = int(text.lineEnd(line) - start);
    if (preedit.position >= start && preedit.position <= start + m_length && !preedit.text.isEmpty()) {
        m_preedit = preedit;
        m_preeditColumn = int(preedit.position - start);
    }
    m_pieced = m_length > WholeLineLimit;
    if (!m_pieced) {
        m_pieces.resize(1);
        m_pieces[0].length = m_length;
        shape(0);
        return;
    }
    m_pieces = cutIntoPieces(0, m_length);
}

LineLayout::~LineLayout() = default;

// Pieces for the line's columns [from, to), measured by their characters.
std::vector<LineLayout::Piece> LineLayout::cutIntoPieces(int from, int to) const
{
    const qsizetype lineStart = m_text->lineStart(m_line);
    const QString text = m_text->text(lineStart + from, lineStart + to);
    std::vector<Piece> pieces;
    for (int at = 0; at < int(text.size());) {
        const int end = cutAfter(text, at);
        Piece piece;
        piece.start = from + at;
        piece.length = end - at;
        piece.width = m_advances->of(QStringView(text).mid(at, end - at));
        pieces.push_back(std::move(piece));
        at = end;
    }
    if (pieces.empty()) {
        Piece piece;
        piece.start = from;
        pieces.push_back(std::move(piece));
    }
    return pieces;
}

QString LineLayout::text() const
{
    if (!isPieced())
        return shape(0).text();
    return m_text->line(m_line);
}

qreal LineLayout::width() const
{
    if (!isPieced())
        return shape(0).lineAt(0).naturalTextWidth();
    return xOfPiece(m_pieces.size() - 1) + m_pieces.back().width;
}

// The piece a column lies in: a column where two pieces meet is the next one's first. The
// columns of a pre-edit are its piece's.
size_t LineLayout::pieceOf(int column) const
{
    if (m_pieces.size() == 1)
        return 0;
    if (m_preeditColumn >= 0 && column >= m_preeditColumn && column <= m_preeditColumn + preeditLength())
        column = m_preeditColumn;
    const auto after = std::upper_bound(m_pieces.begin() + 1, m_pieces.end(), column,
                                        [](int c, const Piece &piece) { return c < piece.start; });
    return size_t(after - m_pieces.begin()) - 1;
}

const QTextLayout &LineLayout::shape(size_t index) const
{
    Piece &piece = m_pieces[index];
    piece.lastUse = ++m_uses;
    if (piece.layout)
        return *piece.layout;

    // Pieces out of use give back their glyphs; their widths stay.
    size_t shaped = 0;
    for (const Piece &p : m_pieces)
        shaped += p.layout ? 1 : 0;
    while (shaped >= KeptShapedPieces) {
        auto oldest = m_pieces.end();
        for (auto it = m_pieces.begin(); it != m_pieces.end(); ++it) {
            if (it->layout && (oldest == m_pieces.end() || it->lastUse < oldest->lastUse))
                oldest = it;
        }
        oldest->layout.reset();
        --shaped;
    }

    const qsizetype lineStart = m_text->lineStart(m_line);
    auto layout = std::make_unique<QTextLayout>(m_text->text(lineStart + piece.start, lineStart + piece.start + piece.length),
                                                m_font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    if (m_preeditColumn >= 0 && pieceOf(m_preeditColumn) == index) {
        const int at = m_preeditColumn - piece.start;
        layout->setPreeditArea(at, m_preedit.text);
        QList<QTextLayout::FormatRange> formats;
        for (QTextLayout::FormatRange range : m_preedit.formats) {
            range.start += at;
            formats.append(range);
        }
        if (formats.isEmpty()) {
            QTextCharFormat underline;
            underline.setFontUnderline(true);
            formats.append({at, int(m_preedit.text.size()), underline});
        }
        layout->setFormats(formats);
    }
    layout->beginLayout();
    QTextLine textLine = layout->createLine();
    textLine.setLeadingIncluded(true);
    textLine.setLineWidth(1e7);
    textLine.setPosition(QPointF(0, 0));
    layout->endLayout();
    if (isPieced()) {
        const int preedit = pieceOf(m_preeditColumn) == index ? preeditLength() : 0;
        const qreal width = textLine.cursorToX(piece.length + preedit);
        if (width != piece.width) {
            piece.width = width;
            m_xValid = false;
        }
    }
    piece.layout = std::move(layout);
    return *piece.layout;
}

qreal LineLayout::xOfPiece(size_t index) const
{
    if (!m_xValid) {
        m_x.resize(m_pieces.size());
        qreal x = 0;
        for (size_t i = 0; i < m_pieces.size(); ++i) {
            m_x[i] = x;
            x += m_pieces[i].width;
        }
        m_xValid = true;
    }
    return m_x[index];
}

qreal LineLayout::cursorToX(int column) const
{
    const size_t index = pieceOf(column);
    const QTextLayout &layout = shape(index);
    return xOfPiece(index) + layout.lineAt(0).cursorToX(column - m_pieces[index].start);
}

int LineLayout::xToCursor(qreal x) const
{
    if (!isPieced())
        return shape(0).lineAt(0).xToCursor(x);
    xOfPiece(0);
    const auto after = std::upper_bound(m_x.begin() + 1, m_x.end(), x);
    size_t index = size_t(after - m_x.begin()) - 1;
    shape(index);
    // Shaped, the piece may end before the point: then the point is in one after it.
    while (index + 1 < m_pieces.size() && x >= xOfPiece(index) + m_pieces[index].width)
        shape(++index);
    const Piece &piece = m_pieces[index];
    return piece.start + piece.layout->lineAt(0).xToCursor(x - xOfPiece(index));
}

int LineLayout::nextCursorPosition(int column, QTextLayout::CursorMode mode) const
{
    const size_t index = pieceOf(column);
    const QTextLayout &layout = shape(index);
    return m_pieces[index].start + layout.nextCursorPosition(column - m_pieces[index].start, mode);
}

int LineLayout::previousCursorPosition(int column, QTextLayout::CursorMode mode) const
{
    size_t index = pieceOf(column);
    if (index > 0 && column == m_pieces[index].start)
        --index;
    const QTextLayout &layout = shape(index);
    return m_pieces[index].start + layout.previousCursorPosition(column - m_pieces[index].start, mode);
}

// The pieces of a long line follow one another from left to right; within one the caret
// goes as the piece's own layout draws it, and from its edge on into the piece beside it.
int LineLayout::rightCursorPosition(int column) const
{
    const size_t index = pieceOf(column);
    const int moved = m_pieces[index].start + shape(index).rightCursorPosition(column - m_pieces[index].start);
    if (moved != column || index + 1 >= m_pieces.size() || column != m_pieces[index].start + m_pieces[index].length)
        return moved;
    return m_pieces[index + 1].start + shape(index + 1).rightCursorPosition(0);
}

int LineLayout::leftCursorPosition(int column) const
{
    size_t index = pieceOf(column);
    if (index > 0 && column == m_pieces[index].start)
        --index;
    return m_pieces[index].start + shape(index).leftCursorPosition(column - m_pieces[index].start);
}

void LineLayout::draw(QPainter *painter, const QPointF &position, const QList<QTextLayout::FormatRange> &selections) const
{
    if (!isPieced()) {
        shape(0).draw(painter, position, selections);
        return;
    }
    const qreal left = -position.x();
    const qreal right = left + painter->device()->width();
    xOfPiece(0);
    const auto after = std::upper_bound(m_x.begin() + 1, m_x.end(), left);
    for (size_t index = size_t(after - m_x.begin()) - 1; index < m_pieces.size(); ++index) {
        const QTextLayout &layout = shape(index);
        const qreal x = xOfPiece(index);
        if (x > right)
            break;
        const Piece &piece = m_pieces[index];
        if (x + piece.width < left)
            continue;
        QList<QTextLayout::FormatRange> local;
        for (const QTextLayout::FormatRange &range : selections) {
            const int from = std::max(range.start, piece.start);
            const int to = std::min(range.start + range.length, piece.start + piece.length);
            if (to > from)
                local.append({from - piece.start, to - from, range.format});
        }
        layout.draw(painter, position + QPointF(x, 0), local);
    }
}

void LineLayout::drawCursor(QPainter *painter, const QPointF &position, int column, int width) const
{
    const size_t index = pieceOf(column);
    const QTextLayout &layout = shape(index);
    layout.drawCursor(painter, position + QPointF(xOfPiece(index), 0), column - m_pieces[index].start, width);
}

bool LineLayout::edited(int column, int removed, int inserted)
{
    const int length = m_length - removed + inserted;
    if (!isPieced() || length <= WholeLineLimit || m_preeditColumn >= 0)
        return false;
    // The pieces the edit falls in, and the one after them: where they met may no longer be
    // after a space, so they are cut again.
    const size_t first = pieceOf(column);
    const size_t last = std::min(pieceOf(column + removed) + 1, m_pieces.size() - 1);
    const int from = m_pieces[first].start;
    const int to = m_pieces[last].start + m_pieces[last].length + inserted - removed;
    m_length = length;
    std::vector<Piece> pieces = cutIntoPieces(from, to);
    for (size_t i = last + 1; i < m_pieces.size(); ++i)
        m_pieces[i].start += inserted - removed;
    m_pieces.erase(m_pieces.begin() + qsizetype(first), m_pieces.begin() + qsizetype(last) + 1);
    m_pieces.insert(m_pieces.begin() + qsizetype(first), std::make_move_iterator(pieces.begin()),
                    std::make_move_iterator(pieces.end()));
    m_xValid = false;
    return true;
}

} // namespace editor
