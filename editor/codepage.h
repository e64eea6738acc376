#pragma once
// The 8-bit code page a document file is written and read in. It follows the user's
// language as the desktop the format comes from chooses its "ANSI" code page: 1253 for
// Greek, 1251 for Cyrillic, 932 for Japanese and so on, and 1252 for Western languages
// and for the C and POSIX locales. No dependency beyond the standard library and the C
// library's iconv, so the fuzzer links it with the format alone.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace editor::format {

// The code page a POSIX locale name ("el_GR.UTF-8", "sr_RS@latin", "C") stands for.
int codePageOfLocale(std::string_view locale);

// The code page of the user's locale: the first of LC_ALL, LC_CTYPE and LANG that is set.
int userCodePage();

class CodePage {
public:
    // The code page of that number, made the first time it is asked for; Windows-1252 for
    // a number this system has no conversion for. Safe to call on any thread.
    static const CodePage &byNumber(int number);
    static const CodePage &windows1252() { return byNumber(1252); }

    int number() const { return m_number; }
    bool isWindows1252() const { return m_number == 1252; }

    // The bytes as text. Line ends (CR LF, lone CR, lone LF) become one LF each, the form
    // the text area keeps. `out` must have room for bytes.size() units; returns the number
    // written. A byte the code page leaves undefined becomes the control character of the
    // same number below 0xA0 and U+FFFD above, as does a lead byte without its second byte.
    std::size_t decode(std::string_view bytes, char16_t *out) const;

    // The bytes for one character, written to out: returns 1 or 2, or 0 when the code page
    // cannot represent it.
    int encode(char32_t c, char out[2]) const;

    CodePage(const CodePage &) = delete;
    CodePage &operator=(const CodePage &) = delete;

private:
    explicit CodePage(int number);
    bool build();

    int m_number;
    char16_t m_single[256] = {};   // the character of each byte that stands alone
    bool m_lead[256] = {};         // bytes that begin a two-byte character
    std::vector<char16_t> m_double;   // lead << 8 | trail to its character, 0 where undefined
    // A character of the basic plane to its bytes: 0 when it has none, a value below 0x100
    // for one byte, otherwise lead << 8 | trail.
    std::vector<std::uint16_t> m_bytes;
};

} // namespace editor::format
