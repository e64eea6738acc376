#pragma once
// One line of the text area as it is drawn and measured. A line of ordinary length is one
// QTextLayout, laid out whole when it is first needed. A very long line is laid out in
// pieces of about two thousand characters, each cut after a space where there is one. Only
// the pieces that are drawn or measured are shaped, and an edit cuts and shapes again only
// the piece it falls in and the one after it, so a keystroke in a line of a million
// characters costs about what it costs in a short one. A piece not shaped yet counts with
// the advances of its characters added up, close enough to place the pieces after it; once
// shaped it counts with its own width.
//
// Columns are positions within the line, as in QTextLayout: the piece that shows a pre-edit
// text counts the pre-edit's characters too, from the place it is shown at.
#include <QFont>
#include <QFontMetricsF>
#include <QList>
#include <QString>
#include <QTextLayout>
#include <memory>
#include <vector>

class QPainter;

namespace editor {

class TextBuffer;

// What an input method is composing, shown at a place of the text but not part of it yet.
struct Preedit {
    qsizetype position = -1;   // -1: nothing is being composed
    QString text;
    // The pre-edit's own formats, counted from its first character.
    QList<QTextLayout::FormatRange> formats;
};

// The advance of each character of a font, looked up once: how a piece that is not shaped
// yet is measured.
class CharacterAdvances {
public:
    explicit CharacterAdvances(const QFont &font);
    qreal of(QStringView text) const;

private:
    QFontMetricsF m_metrics;
    mutable std::vector<float> m_advances;   // by UTF-16 code unit; negative until looked up
};

class LineLayout {
public:
    // The layout of `line` of `text`, which must outlive it. The pre-edit is shown if it is on
    // the line.
    LineLayout(const TextBuffer &text, qsizetype line, const QFont &font, const CharacterAdvances &advances,
               const Preedit &preedit);
    ~LineLayout();
    LineLayout(const LineLayout &) = delete;
    LineLayout &operator=(const LineLayout &) = delete;

    qsizetype line() const { return m_line; }
    // The line's characters, without a pre-edit.
    int length() const { return m_length; }
    QString text() const;
    // The width of the line's text as far as it is shaped.
    qreal width() const;

    qreal cursorToX(int column) const;
    int xToCursor(qreal x) const;
    int nextCursorPosition(int column, QTextLayout::CursorMode mode = QTextLayout::SkipCharacters) const;
    int previousCursorPosition(int column, QTextLayout::CursorMode mode = QTextLayout::SkipCharacters) const;
    // The position the caret goes to with the arrow pointing right or left, as drawn.
    int rightCursorPosition(int column) const;
    int leftCursorPosition(int column) const;

    // Draws the part of the line that falls within the painter's device.
    void draw(QPainter *painter, const QPointF &position, const QList<QTextLayout::FormatRange> &selections) const;
    void drawCursor(QPainter *painter, const QPointF &position, int column, int width) const;

    // The line's text has changed at `column`: `removed` characters went and `inserted` came.
    // False when the layout cannot follow the change and must be made anew.
    bool edited(int column, int removed, int inserted);

private:
    struct Piece {
        int start = 0;
        int length = 0;
        // Shaped: the piece's advance; otherwise its characters' advances added up.
        qreal width = 0;
        std::unique_ptr<QTextLayout> layout;   // while shaped
        quint64 lastUse = 0;
    };

    bool isPieced() const { return m_pieced; }
    std::vector<Piece> cutIntoPieces(int from, int to) const;
    size_t pieceOf(int column) const;
    const QTextLayout &shape(size_t index) const;
    qreal xOfPiece(size_t index) const;
    int preeditLength() const { return m_preeditColumn >= 0 ? int(m_preedit.text.size()) : 0; }

    const TextBuffer *m_text;
    qsizetype m_line;
    QFont m_font;
    const CharacterAdvances *m_advances;
    Preedit m_preedit;
    int m_preeditColumn = -1;   // where the pre-edit is shown in the line, or -1
    int m_length = 0;
    bool m_pieced = false;
    mutable std::vector<Piece> m_pieces;
    mutable std::vector<qreal> m_x;   // where each piece starts, while m_xValid
    mutable bool m_xValid = false;
    mutable quint64 m_uses = 0;
};

} // namespace editor
