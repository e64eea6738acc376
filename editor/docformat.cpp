/*
 * Turns a file's bytes into one CR LF line per delimited field, converts Windows-1252 bytes to
 * UTF-16 and single characters back, and builds document files through Writer. A Writer opens the
 * quoted field when made, takes text in any number of append and appendLineBreak calls, can hand
 * over its bytes midway with takeBytes, and closes the field in finish. Pieces may split a
 * surrogate pair or a CR LF anywhere, because m_highSurrogate and m_pendingCR carry that state
 * from one append to the next. append copies plain runs in blocks and hands every other unit to
 * appendUnit.
 */
#include "editor/docformat.h"
#include <algorithm>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace editor::format {

namespace {

// Windows-1252 from 0x80 to 0x9F; the rest of the code page is Latin-1.
constexpr char16_t High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

// Skips the comma or line end at `pos`, if there is one.
std::size_t skipDelimiter(std::string_view s, std::size_t pos)
{
    if (pos >= s.size())
        return pos;
    if (s[pos] == ',' || s[pos] == '\n')
        return pos + 1;
    if (s[pos] == '\r')
        return pos + 1 < s.size() && s[pos + 1] == '\n' ? pos + 2 : pos + 1;
    return pos;
}

// The end of the run before the next comma or line end.
std::size_t findDelimiter(std::string_view s, std::size_t pos)
{
    while (pos < s.size() && s[pos] != ',' && !isLineEnd(s[pos]))
        ++pos;
    return pos;
}

std::string_view trimSpaces(std::string_view s)
{
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

} // namespace

std::string readFields(std::string_view file)
{
    std::string out;
    // This is only a starting size: ",,," (3 bytes) gives three empty fields, 6 bytes, so the
    // string may grow up to maxFieldsSize.
    out.reserve(file.size() + 2);
    std::size_t pos = 0;
    const std::size_t n = file.size();
    // The loop stops once pos reaches n, so a trailing delimiter adds no empty last field, and an
    // empty file gives an empty string.
    while (pos < n) {
        while (pos < n && file[pos] == ' ')
            ++pos;
        if (pos < n && file[pos] == '"') {
            const std::size_t start = pos + 1;
            // A quote as the last byte gives an empty value.
            const void *q = start < n ? std::memchr(file.data() + start, '"', n - start) : nullptr;
            if (!q) {
                out.append(file.substr(start));
                pos = n;
            } else {
                const std::size_t close = std::size_t(static_cast<const char *>(q) - file.data());
                out.append(file.substr(start, close - start));
                const std::size_t end = findDelimiter(file, close + 1);
                // For "\"ab\" c,x" the first value is "ab" followed by "c".
                out.append(trimSpaces(file.substr(close + 1, end - close - 1)));
                pos = skipDelimiter(file, end);
            }
        } else {
            const std::size_t end = findDelimiter(file, pos);
            out.append(trimSpaces(file.substr(pos, end - pos)));
            pos = skipDelimiter(file, end);
        }
        // Every field gets its CR LF, an empty one too.
        out.append("\r\n", 2);
    }
    return out;
}

std::size_t decodeText(std::string_view bytes, char16_t *out)
{
    std::size_t w = 0;
    const std::size_t n = bytes.size();
    for (std::size_t i = 0; i < n; ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        // CR LF and a lone CR both become LF. A lone LF passes through the last branch unchanged.
        if (b == '\r') {
            if (i + 1 < n && bytes[i + 1] == '\n')
                ++i;
            out[w++] = u'\n';
        } else if (b >= 0x80 && b < 0xA0) {
            // Only 0x80 to 0x9F differ from Latin-1, so High is indexed from 0x80.
            out[w++] = High[b - 0x80];
        } else {
            out[w++] = char16_t(b);
        }
    }
    return w;
}

int encodeChar(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return int(c);
    // This is a linear search over High: U+20AC gives 0x80, and U+0081 gives 0x81, since High
    // holds the undefined bytes as themselves.
    for (int i = 0; i < 32; ++i) {
        if (High[i] == c)
            return 0x80 + i;
    }
    return -1;
}

Writer::Writer(const CodePage &codePage) : m_codePage(&codePage), m_latin1(codePage.isWindows1252())
{
    // finish adds the closing quote and CR LF.
    m_bytes.push_back('"');
}

void Writer::put(char32_t c)
{
    char bytes[2];
    const int n = m_codePage->encode(c, bytes);
    if (n == 0) {
        // Every miss is counted, but only the first is recorded with its line.
        if (m_unrepresentable++ == 0) {
            m_first = c;
            m_firstLine = m_line;
        }
        m_bytes.push_back('?');
        return;
    }
    m_bytes.append(bytes, std::size_t(n));
}

void Writer::appendLineBreak()
{
    m_bytes.append("\r\n", 2);
    ++m_line;
}

namespace {
#ifdef __SSE2__
// Whether sixteen units are all ASCII and none is CR or LF, and if so their bytes at out.
bool copyPlainSixteen(const char16_t *units, char *out)
{
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(units));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(units + 8));
    // A lane of the OR has bits above 0x7F whenever either unit at that position is not ASCII.
    const __m128i notAscii = _mm_and_si128(_mm_or_si128(a, b), _mm_set1_epi16(short(0xFF80)));
    const __m128i lf = _mm_set1_epi16(u'\n');
    const __m128i cr = _mm_set1_epi16(u'\r');
    const __m128i lineBreak = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(a, lf), _mm_cmpeq_epi16(b, lf)),
                                           _mm_or_si128(_mm_cmpeq_epi16(a, cr), _mm_cmpeq_epi16(b, cr)));
    const __m128i bad = _mm_or_si128(lineBreak, _mm_xor_si128(_mm_cmpeq_epi16(notAscii, _mm_setzero_si128()),
                                                              _mm_set1_epi16(-1)));
    if (_mm_movemask_epi8(bad) != 0)
        return false;
    // All sixteen lanes are below 0x80 here, so the saturating pack yields their exact bytes.
    _mm_storeu_si128(reinterpret_cast<__m128i *>(out), _mm_packus_epi16(a, b));
    return true;
}
#endif
} // namespace

void Writer::append(std::u16string_view text)
{
    // Most of a document is ASCII and Latin-1 with LF line breaks; those are converted in
    // one tight pass through a small buffer. Anything else (CR, the Unicode line breaks,
    // surrogates, characters the code page lacks or maps elsewhere) takes the careful path
    // one unit at a time.
    constexpr std::size_t Block = 8192;
    // The buffer is twice the block because each LF expands to two bytes.
    char buffer[2 * Block];
    std::size_t i = 0;
    while (i < text.size()) {
        // A pending surrogate or CR must be settled unit by unit first. Otherwise the fast path
        // would write an LF after a CR as a second break, or lose the pair.
        if (m_highSurrogate || m_pendingCR) {
            appendUnit(text[i++]);
            continue;
        }
        const std::size_t end = std::min(text.size(), i + Block);
        char *out = buffer;
        bool careful = false;
        while (i < end && !careful) {
#ifdef __SSE2__
            while (i + 16 <= end && copyPlainSixteen(text.data() + i, out)) {
                i += 16;
                out += 16;
            }
#endif
            // At most sixteen units are handled here, so the SIMD loop is tried again soon after a
            // special unit.
            for (const std::size_t stop = std::min(end, i + 16); i < stop; ++i) {
                const char16_t u = text[i];
                // This shortcut applies only when m_latin1 is set, because in other code pages
                // bytes 0xA0 to 0xFF stand for other characters.
                if ((u < 0x80 && u != u'\r' && u != u'\n') || (m_latin1 && u >= 0xA0 && u <= 0xFF)) {
                    *out++ = char(u);
                } else if (u == u'\n') {
                    *out++ = '\r';
                    *out++ = '\n';
                    // m_line feeds the line recorded for the first unrepresentable character.
                    ++m_line;
                } else {
                    careful = true;
                    break;
                }
            }
        }
        // The buffer is flushed before the careful unit so the bytes keep text order.
        m_bytes.append(buffer, std::size_t(out - buffer));
        if (careful)
            appendUnit(text[i++]);
    }
}

void Writer::appendUnit(char16_t u)
{
    if (m_highSurrogate) {
        const char16_t high = m_highSurrogate;
        m_highSurrogate = 0;
        if (u >= 0xDC00 && u <= 0xDFFF) {
            // For example, D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            put(0x10000 + ((char32_t(high) - 0xD800) << 10) + (u - 0xDC00));
            return;
        }
        // The unpaired high surrogate goes to put, and u is then handled on its own below.
        put(high);   // a lone high surrogate
    }
    const bool afterCR = m_pendingCR;
    m_pendingCR = false;
    if (u == u'\n') {
        if (!afterCR)
            appendLineBreak();
    } else if (u == u'\r') {
        // CR writes its break at once and sets m_pendingCR, so a following LF is swallowed: CR LF
        // gives one break, and CR CR gives two.
        appendLineBreak();
        m_pendingCR = true;
    } else if (u == 0x2028 || u == 0x2029) {
        appendLineBreak();
    } else if (u >= 0xD800 && u <= 0xDBFF) {
        m_highSurrogate = u;
    } else {
        put(u);
    }
}

std::string Writer::finish()
{
    // A high surrogate left at the end still reaches put.
    if (m_highSurrogate) {
        put(m_highSurrogate);
        m_highSurrogate = 0;
    }
    m_bytes.append("\"\r\n", 3);
    return std::move(m_bytes);
}

std::string writeDocument(std::u16string_view text, const CodePage &codePage)
{
    Writer writer(codePage);
    // The extra 4 bytes are the opening quote plus the closing quote and CR LF. Each LF adds one
    // more byte, so the string may still grow.
    writer.reserve(text.size() + 4);
    writer.append(text);
    return writer.finish();
}

} // namespace editor::format
