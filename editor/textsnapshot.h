#pragma once
// The document text as it stood at one moment, for work that runs on another thread (a
// save) while the user goes on typing. Taking one is cheap and it never changes: the text
// it was taken from copies what it shares with it before its first edit after that.
#include <QString>
#include <memory>
#include <string_view>
#include <vector>

namespace editor {

class TextSnapshot {
public:
    TextSnapshot() = default;
    // The pieces, in order, whose concatenation is the text; `owner` keeps them alive.
    TextSnapshot(std::shared_ptr<const void> owner, std::vector<std::u16string_view> pieces)
        : m_owner(std::move(owner)), m_pieces(std::move(pieces))
    {
        for (const std::u16string_view piece : m_pieces)
            m_size += qsizetype(piece.size());
    }

    qsizetype size() const { return m_size; }
    const std::vector<std::u16string_view> &pieces() const { return m_pieces; }

private:
    std::shared_ptr<const void> m_owner;
    std::vector<std::u16string_view> m_pieces;
    qsizetype m_size = 0;
};

} // namespace editor
