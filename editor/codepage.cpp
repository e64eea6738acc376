#include "editor/codepage.h"
#include "editor/docformat.h"
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <iconv.h>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace editor::format {

namespace {

struct Language {
    const char *language;
    int codePage;
};

// The languages whose code page is not 1252, by their ISO 639 code.
constexpr Language Languages[] = {
    {"cs", 1250}, {"sk", 1250}, {"pl", 1250}, {"hu", 1250}, {"sl", 1250}, {"hr", 1250},
    {"bs", 1250}, {"ro", 1250}, {"sq", 1250},
    {"ru", 1251}, {"uk", 1251}, {"be", 1251}, {"bg", 1251}, {"mk", 1251}, {"sr", 1251},
    {"kk", 1251}, {"ky", 1251}, {"tt", 1251}, {"ba", 1251}, {"mn", 1251}, {"tg", 1251},
    {"el", 1253},
    {"tr", 1254}, {"az", 1254}, {"uz", 1254},
    {"he", 1255}, {"iw", 1255}, {"yi", 1255},
    {"ar", 1256}, {"fa", 1256}, {"ur", 1256}, {"ps", 1256}, {"ug", 1256}, {"ckb", 1256},
    {"lt", 1257}, {"lv", 1257}, {"et", 1257},
    {"vi", 1258},
    {"th", 874},
    {"ja", 932},
    {"ko", 949},
};

// iconv's name for each code page this module knows.
const char *iconvName(int number)
{
    switch (number) {
    case 874: return "CP874";
    case 932: return "CP932";
    case 936: return "CP936";
    case 949: return "CP949";
    case 950: return "CP950";
    case 1250: return "CP1250";
    case 1251: return "CP1251";
    case 1253: return "CP1253";
    case 1254: return "CP1254";
    case 1255: return "CP1255";
    case 1256: return "CP1256";
    case 1257: return "CP1257";
    case 1258: return "CP1258";
    default: return nullptr;
    }
}

// One direction of iconv, used only while a code page's tables are made.
class Converter {
public:
    Converter(const char *to, const char *from) : m_cd(iconv_open(to, from)) {}
    ~Converter()
    {
        if (ok())
            iconv_close(m_cd);
    }
    Converter(const Converter &) = delete;
    Converter &operator=(const Converter &) = delete;
    bool ok() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    // Converts the input whole, from a fresh state, and flushes what the converter holds
    // back (Vietnamese keeps a base letter for a tone mark that may follow). Returns the
    // number of bytes written, or -1 when the input is not one whole conversion.
    int convert(const char *in, std::size_t size, char *out, std::size_t room)
    {
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        char *inPtr = const_cast<char *>(in);
        std::size_t inLeft = size;
        char *outPtr = out;
        std::size_t outLeft = room;
        if (iconv(m_cd, &inPtr, &inLeft, &outPtr, &outLeft) == std::size_t(-1) || inLeft != 0)
            return -1;
        if (iconv(m_cd, nullptr, nullptr, &outPtr, &outLeft) == std::size_t(-1))
            return -1;
        return int(room - outLeft);
    }

private:
    iconv_t m_cd;
};

// The one character that UTF-32LE bytes hold, or 0 when they hold none, several, or one
// beyond the basic plane.
char16_t oneCharacter(const char *utf32, int size)
{
    if (size != 4)
        return 0;
    const auto *u = reinterpret_cast<const unsigned char *>(utf32);
    const std::uint32_t c = u[0] | u[1] << 8 | u[2] << 16 | std::uint32_t(u[3]) << 24;
    return c > 0 && c <= 0xFFFF ? char16_t(c) : 0;
}

} // namespace

int codePageOfLocale(std::string_view locale)
{
    // language[_territory][.codeset][@modifier]
    const std::size_t at = locale.find('@');
    const std::string_view modifier = at == std::string_view::npos ? std::string_view() : locale.substr(at + 1);
    const std::string_view name = locale.substr(0, std::min(locale.find('.'), at));
    const std::size_t underscore = name.find('_');
    const std::string_view language = name.substr(0, underscore);
    const std::string_view territory =
        underscore == std::string_view::npos ? std::string_view() : name.substr(underscore + 1);

    if (language == "zh")
        return territory == "TW" || territory == "HK" || territory == "MO" ? 950 : 936;
    // Serbian, Uzbek and Azerbaijani are written in Latin or Cyrillic letters.
    if (modifier == "latin" && language == "sr")
        return 1250;
    if (modifier == "cyrillic" && (language == "uz" || language == "az"))
        return 1251;
    for (const Language &l : Languages) {
        if (language == l.language)
            return l.codePage;
    }
    return 1252;
}

int userCodePage()
{
    for (const char *variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char *value = std::getenv(variable);
        if (value && *value)
            return codePageOfLocale(value);
    }
    return 1252;
}

const CodePage &CodePage::byNumber(int number)
{
    static std::mutex mutex;
    static std::map<int, std::unique_ptr<CodePage>> pages;
    const std::lock_guard<std::mutex> lock(mutex);
    if (!iconvName(number))
        number = 1252;
    for (;;) {
        const auto found = pages.find(number);
        if (found != pages.end())
            return *found->second;
        std::unique_ptr<CodePage> page(new CodePage(number));
        if (number == 1252 || page->build())
            return *pages.emplace(number, std::move(page)).first->second;
        number = 1252;   // this system cannot convert it
    }
}

CodePage::CodePage(int number) : m_number(number) {}

// The tables, from the C library's own conversion of every byte and byte pair.
bool CodePage::build()
{
    const char *name = iconvName(m_number);
    Converter toText("UTF-32LE", name);
    Converter toBytes(name, "UTF-32LE");
    if (!toText.ok() || !toBytes.ok())
        return false;

    char out[16];
    for (int b = 0; b < 0x80; ++b)
        m_single[b] = char16_t(b);
    for (int b = 0x80; b < 0x100; ++b) {
        const char byte = char(b);
        const int n = toText.convert(&byte, 1, out, sizeof out);
        const char16_t c = n > 0 ? oneCharacter(out, n) : 0;
        if (c) {
            m_single[b] = c;
            continue;
        }
        if (n < 0 && errno == EINVAL)   // incomplete: the first of two bytes
            m_lead[b] = true;
        m_single[b] = b < 0xA0 ? char16_t(b) : char16_t(0xFFFD);
    }
    bool twoBytes = false;
    for (int lead = 0x80; lead < 0x100; ++lead)
        twoBytes = twoBytes || m_lead[lead];
    if (twoBytes) {
        m_double.assign(0x10000, 0);
        for (int lead = 0x80; lead < 0x100; ++lead) {
            if (!m_lead[lead])
                continue;
            for (int trail = 0x40; trail < 0xFF; ++trail) {
                const char pair[2] = {char(lead), char(trail)};
                const int n = toText.convert(pair, 2, out, sizeof out);
                if (n > 0)
                    m_double[std::size_t(lead << 8 | trail)] = oneCharacter(out, n);
            }
        }
    }

    // Each character goes back to the bytes the C library gives it; a character that
    // stood for an undefined byte goes back to that byte, so such a file is saved as read.
    m_bytes.assign(0x10000, 0);
    auto learn = [&](char16_t c, std::uint16_t fallback) {
        if (m_bytes[c] || c == 0xFFFD)
            return;
        const char unit[4] = {char(c & 0xFF), char(c >> 8), 0, 0};
        const int n = toBytes.convert(unit, 4, out, sizeof out);
        const auto *u = reinterpret_cast<const unsigned char *>(out);
        if (n == 1)
            m_bytes[c] = u[0];
        else if (n == 2 && m_lead[u[0]])
            m_bytes[c] = std::uint16_t(u[0] << 8 | u[1]);
        else
            m_bytes[c] = fallback;
    };
    for (int b = 1; b < 0x100; ++b) {
        if (!m_lead[b])
            learn(m_single[b], b >= 0x80 && m_single[b] == b ? std::uint16_t(b) : 0);
    }
    for (std::size_t pair = 0; pair < m_double.size(); ++pair) {
        if (m_double[pair])
            learn(m_double[pair], 0);
    }
    return true;
}

std::size_t CodePage::decode(std::string_view bytes, char16_t *out) const
{
    if (isWindows1252())
        return decodeText(bytes, out);
    std::size_t w = 0;
    const std::size_t n = bytes.size();
    for (std::size_t i = 0; i < n; ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b == '\r') {
            if (i + 1 < n && bytes[i + 1] == '\n')
                ++i;
            out[w++] = u'\n';
        } else if (!m_lead[b]) {
            out[w++] = m_single[b];
        } else {
            const char16_t c =
                i + 1 < n ? m_double[std::size_t(b << 8 | static_cast<unsigned char>(bytes[i + 1]))] : char16_t(0);
            out[w++] = c ? c : char16_t(0xFFFD);
            if (c)
                ++i;   // a second byte that makes no character with the first is read on its own
        }
    }
    return w;
}

int CodePage::encode(char32_t c, char out[2]) const
{
    if (c < 0x80) {
        out[0] = char(c);
        return 1;
    }
    if (isWindows1252()) {
        const int b = encodeChar(c);
        if (b < 0)
            return 0;
        out[0] = char(b);
        return 1;
    }
    if (c > 0xFFFF)
        return 0;
    const std::uint16_t bytes = m_bytes[c];
    if (bytes == 0)
        return 0;
    if (bytes < 0x100) {
        out[0] = char(bytes);
        return 1;
    }
    out[0] = char(bytes >> 8);
    out[1] = char(bytes & 0xFF);
    return 2;
}

} // namespace editor::format
