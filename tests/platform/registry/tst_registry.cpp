// The registry look-ups: the .reg text format, where the files are found, and the
// open / query / close calls with their result codes and byte counts.
#include "registry/registry.h"
#include "registry/regfile.h"
#include "support/locale.h"
#include "support/sandbox.h"
#include <QtTest>

using namespace Qt::StringLiterals;

using namespace registry;

namespace {
// Key path below HKEY_LOCAL_MACHINE that most tests put in a section header and then open. The
// backslashes are single in the bytes, so the header reads
// [HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Shared Tools\MSINFO].
const QByteArray MsInfoKey = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";

// Outcome of one readValue call. The defaults show which step was never reached: result stays -1
// until openKey returns, and type stays 0xFFFF and count stays 0 when the open fails. A failed
// query leaves type at 0xFFFF and count at the buffer size.
struct Read {
    long result = -1;
    std::uint32_t type = 0xFFFF;
    std::uint32_t count = 0;
    QByteArray data;
};

// Opens `key` below HKEY_LOCAL_MACHINE and reads `name` into a buffer of `size` bytes
// filled with 'x', the way the About box does.
Read readValue(const QByteArray &key, const QByteArray &name, std::uint32_t size = 1024)
{
    Read r;
    Key handle = 0;
    // If the open fails, no handle exists, so the early return skips closeKey and leaves count 0
    // and data empty.
    r.result = openKey(HKEY_LOCAL_MACHINE, key, 0, 0x2003F, &handle);
    if (r.result != Result::Success)
        return r;
    // The 'x' fill shows exactly which bytes queryValue wrote, because any 'x' left right after
    // the value proves nothing was written past it.
    QByteArray buffer(int(size), 'x');
    // count goes in as the buffer size and comes back as the value's size in bytes. For MoreData
    // that size is larger than the buffer, for example 1025 for 1024 characters plus the NUL.
    r.count = size;
    r.result = queryValue(handle, name, nullptr, &r.type,
                          reinterpret_cast<unsigned char *>(buffer.data()), &r.count);
    // The whole buffer is kept, 'x' tail included, so callers can compare a prefix and also check
    // the byte at count.
    r.data = buffer;
    // Closing after every successful open keeps the openHandleCount check in cleanup at zero.
    closeKey(handle);
    return r;
}

// Encodes each UTF-16 code unit low byte first, with no byte-order mark, so '%' (0x0025) becomes
// the bytes 25,00.
QByteArray utf16(const QString &text)
{
    QByteArray bytes;
    for (QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

// Builds the .reg hex list with two lower-case digits per byte, separated by commas, so {0x25,
// 0x00} gives "25,00". The uchar cast keeps bytes of 0x80 and above from turning negative, so 0xff
// prints as "ff".
QByteArray hexList(const QByteArray &bytes)
{
    QStringList parts;
    for (char b : bytes)
        parts << QStringLiteral("%1").arg(uchar(b), 2, 16, QLatin1Char('0'));
    return parts.join(QLatin1Char(',')).toLatin1();
}
} // namespace

// Each test writes .reg text into the sandbox's config folders and reads it back through openKey
// and queryValue. cleanup deletes both files after every test, so no registry text carries over.
class TestRegistry : public QObject {
    Q_OBJECT
    tavtest::Sandbox sandbox;

    // Per-user file, which filesFor lists first; userFileOverridesSystemFile relies on this order.
    QString userFile() const { return sandbox.configHome() + u"/tavolin/registry/HKEY_LOCAL_MACHINE.reg"_s; }
    QString systemFile() const
    {
        // System-wide file under the sandbox, which filesFor lists second.
        return sandbox.path() + u"/system-config/tavolin/registry/HKEY_LOCAL_MACHINE.reg"_s;
    }
    void writeUser(const QByteArray &text) { sandbox.writeFile(userFile(), text); }

private slots:
    // If tavtest::localeProblem reports anything, the whole run stops here with that text.
    void initTestCase() { QVERIFY2(tavtest::localeProblem().isEmpty(), qPrintable(tavtest::localeProblem())); }
    // Runs after each test function and each data row. Any test that leaves a handle open fails at
    // this point.
    void cleanup()
    {
        QFile::remove(userFile());
        QFile::remove(systemFile());
        QCOMPARE(openHandleCount(), 0);
    }

    void noFileMeansNoValues()
    {
        Key handle = 0;
        // With neither file present the open fails with FileNotFound and the out handle stays 0.
        QCOMPARE(openKey(HKEY_LOCAL_MACHINE, MsInfoKey, 0, 0x2003F, &handle), Result::FileNotFound);
        QCOMPARE(handle, Key(0));
        QCOMPARE(readValue("SOFTWARE", "PATH").result, Result::FileNotFound);
    }

    void filesFollowTheConfigFolders()
    {
        const QStringList files = filesFor(HKEY_LOCAL_MACHINE);
        QCOMPARE(files.value(0), userFile());
        QCOMPARE(files.value(1), systemFile());
        // 0x12345678 is not a root key, so no file is looked up for it.
        QVERIFY(filesFor(0x12345678).isEmpty());

        const QByteArray saved = qgetenv("XDG_CONFIG_DIRS");
        // An empty XDG_CONFIG_DIRS falls back to /etc/xdg, as the XDG base-directory rule gives.
        // The variable is then restored so that later tests still find systemFile under the
        // sandbox.
        qputenv("XDG_CONFIG_DIRS", "");
        QCOMPARE(filesFor(HKEY_CURRENT_USER).value(1),
                 QStringLiteral("/etc/xdg/tavolin/registry/HKEY_CURRENT_USER.reg"));
        qputenv("XDG_CONFIG_DIRS", saved);
    }

    // Each row: file text, value name, expected result, type, byte count, bytes (prefix).
    void valueForms_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<long>("result");
        QTest::addColumn<uint>("type");
        QTest::addColumn<uint>("count");
        QTest::addColumn<QByteArray>("bytes");

        // Version 5 text uses CRLF line ends and REGEDIT4 text uses LF, so the rows cover both.
        // The header also decides how hex(2) bytes are read.
        const QByteArray v5 = "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\" + MsInfoKey + "]\r\n";
        const QByteArray v4 = "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\" + MsInfoKey + "]\n";

        // 23 is the 22 characters of "/usr/bin/sysinfo --all" plus the NUL, which counts toward
        // the byte count.
        QTest::newRow("text, count includes the NUL")
            << v5 + "\"PATH\"=\"/usr/bin/sysinfo --all\"\r\n" << QByteArray("PATH") << Result::Success
            << 1u << 23u << QByteArray("/usr/bin/sysinfo --all\0", 23);
        QTest::newRow("escaped backslashes and quotes")
            << v4 + "\"PATH\"=\"c:\\\\Tools\\\\\\\"si\\\".exe\"\n" << QByteArray("PATH") << Result::Success
            << 1u << 18u << QByteArray("c:\\Tools\\\"si\".exe\0", 18);
        QTest::newRow("empty text is one NUL")
            << v4 + "\"PATH\"=\"\"\n" << QByteArray("PATH") << Result::Success << 1u << 1u << QByteArray("\0", 1);
        QTest::newRow("names ignore case")
            << v4 + "\"Path\"=\"a\"\n" << QByteArray("pATH") << Result::Success << 1u << 2u << QByteArray("a\0", 2);
        QTest::newRow("default value")
            << v4 + "@=\"d\"\n" << QByteArray() << Result::Success << 1u << 2u << QByteArray("d\0", 2);
        QTest::newRow("dword 5")
            << v4 + "\"PATH\"=dword:00000005\n" << QByteArray("PATH") << Result::Success
            << 4u << 4u << QByteArray("\x05\0\0\0", 4);
        QTest::newRow("dword is little-endian")
            << v4 + "\"PATH\"=dword:0a0b0c0d\n" << QByteArray("PATH") << Result::Success
            << 4u << 4u << QByteArray("\x0d\x0c\x0b\x0a", 4);
        // "%SystemRoot%" is stored as 24 UTF-16 bytes plus a two-byte NUL. It comes back as 8-bit
        // text, 12 characters plus the NUL, so 13 bytes.
        QTest::newRow("hex(2) in a version 5 file is UTF-16")
            << v5 + "\"PATH\"=hex(2):" + hexList(utf16(QStringLiteral("%SystemRoot%")) + QByteArray(2, '\0')) + "\r\n"
            << QByteArray("PATH") << Result::Success << 2u << 13u << QByteArray("%SystemRoot%\0", 13);
        // In a REGEDIT4 file the hex(2) bytes are returned as written, 4 bytes including the final
        // 00.
        QTest::newRow("hex(2) in a REGEDIT4 file is 8-bit")
            << v4 + "\"PATH\"=hex(2):25,57,25,00\n" << QByteArray("PATH") << Result::Success
            << 2u << 4u << QByteArray("%W%\0", 4);
        // A trailing backslash continues the value on the next line, and the leading spaces there
        // are skipped, giving four bytes of type 3.
        QTest::newRow("hex continued over lines")
            << v4 + "\"Bin\"=hex:01,02,\\\n  03,\\\n  04\n" << QByteArray("Bin") << Result::Success
            << 3u << 4u << QByteArray("\x01\x02\x03\x04", 4);
        // The number in hex(b) is read as hex, so the value keeps type 11 with its 8 raw bytes.
        QTest::newRow("hex(b) keeps its type")
            << v4 + "\"Q\"=hex(b):01,00,00,00,00,00,00,00\n" << QByteArray("Q") << Result::Success
            << 11u << 8u << QByteArray("\x01\0\0\0\0\0\0\0", 8);
        QTest::newRow("comments and blank lines")
            << v4 + "; a note\n\n\"PATH\"=\"p\"\n" << QByteArray("PATH") << Result::Success << 1u << 2u << QByteArray("p\0", 2);
        // A bad dword line is skipped instead of failing the whole file, so the later PATH line
        // still supplies the value.
        QTest::newRow("unreadable line skipped, next one read")
            << v4 + "\"PATH\"=dword:xyz\n\"PATH\"=\"ok\"\n" << QByteArray("PATH") << Result::Success
            << 1u << 3u << QByteArray("ok\0", 3);
        // When the value is absent, queryValue leaves type, count and buffer as readValue set
        // them: 0xFFFF, 1024 and 'x's.
        QTest::newRow("missing value") << v4 + "\"Other\"=\"p\"\n" << QByteArray("PATH") << Result::FileNotFound
                                       << 0xFFFFu << 1024u << QByteArray("xxxx");
        // "=-" deletes a value set earlier in the same file, because later lines win.
        QTest::newRow("value removed later in the file")
            << v4 + "\"PATH\"=\"p\"\n\"PATH\"=-\n" << QByteArray("PATH") << Result::FileNotFound
            << 0xFFFFu << 1024u << QByteArray("xxxx");
        // A leading FF FE makes the whole file read as UTF-16 little-endian, here the v5 text run
        // through utf16.
        QTest::newRow("UTF-16 file with byte-order mark")
            << QByteArray("\xFF\xFE") + utf16(QString::fromLatin1(v5 + "\"PATH\"=\"u\"\r\n"))
            << QByteArray("PATH") << Result::Success << 1u << 2u << QByteArray("u\0", 2);
    }

    void valueForms()
    {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, name);
        QFETCH(long, result);
        QFETCH(uint, type);
        QFETCH(uint, count);
        QFETCH(QByteArray, bytes);
        writeUser(file);
        const Read r = readValue(MsInfoKey, name);
        QCOMPARE(r.result, result);
        QCOMPARE(uint(r.type), type);
        QCOMPARE(uint(r.count), count);
        QCOMPARE(r.data.left(bytes.size()), bytes);
        // Only when count is below the 1024-byte buffer is there a byte after the value to
        // inspect, and at(count) is that first byte.
        if (result == Result::Success && r.count < 1024)
            QCOMPARE(r.data.at(int(r.count)), 'x');   // nothing written past the value
    }

    void headerIsRequired_data()
    {
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<bool>("read");
        QTest::newRow("REGEDIT4") << QByteArray("REGEDIT4") << true;
        QTest::newRow("version 5") << QByteArray("Windows Registry Editor Version 5.00") << true;
        QTest::newRow("none") << QByteArray("") << false;
        QTest::newRow("other") << QByteArray("[settings]") << false;
    }

    void headerIsRequired()
    {
        QFETCH(QByteArray, header);
        QFETCH(bool, read);
        // The empty-header row makes the file start with a blank line, which is not accepted.
        writeUser(header + "\n[HKEY_LOCAL_MACHINE\\" + MsInfoKey + "]\n\"PATH\"=\"p\"\n");
        QCOMPARE(readValue(MsInfoKey, "PATH").result == Result::Success, read);
    }

    void bufferLimits_data()
    {
        QTest::addColumn<int>("length");   // characters before the NUL
        QTest::addColumn<long>("result");
        QTest::addColumn<uint>("count");
        // 1023 characters plus the NUL fill the 1024-byte buffer exactly and succeed. 1024
        // characters need 1025 bytes, so the call returns MoreData and reports the needed size.
        QTest::newRow("fills the buffer exactly") << 1023 << Result::Success << 1024u;
        QTest::newRow("one byte over") << 1024 << Result::MoreData << 1025u;
        QTest::newRow("far over") << 3000 << Result::MoreData << 3001u;
    }

    void bufferLimits()
    {
        QFETCH(int, length);
        QFETCH(long, result);
        QFETCH(uint, count);
        // There is no blank line after the header here, which shows none is required.
        writeUser("REGEDIT4\n[HKEY_LOCAL_MACHINE\\" + MsInfoKey + "]\n\"PATH\"=\"" + QByteArray(length, 'a') + "\"\n");
        const Read r = readValue(MsInfoKey, "PATH");
        QCOMPARE(r.result, result);
        QCOMPARE(uint(r.count), count);
        if (result == Result::MoreData)
            QCOMPARE(r.data, QByteArray(1024, 'x'));   // the buffer is left alone
    }

    void sizeOnlyQuery()
    {
        writeUser("REGEDIT4\n[HKEY_LOCAL_MACHINE\\" + MsInfoKey + "]\n\"PATH\"=\"abc\"\n");
        Key handle = 0;
        QCOMPARE(openKey(HKEY_LOCAL_MACHINE, MsInfoKey, 0, 0x2003F, &handle), Result::Success);
        std::uint32_t type = 0, count = 0;
        // A null data pointer asks for type and size only: "abc" plus the NUL gives 4.
        QCOMPARE(queryValue(handle, "PATH", nullptr, &type, nullptr, &count), Result::Success);
        QCOMPARE(type, 1u);
        QCOMPARE(count, 4u);
        closeKey(handle);
    }

    void keys()
    {
        writeUser("REGEDIT4\n"
                  "[HKEY_CURRENT_USER\\Software\\Elsewhere]\n\"PATH\"=\"wrong root\"\n"
                  "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools Location]\n\"MSINFO\"=\"c:\\\\si\"\n");
        Key handle = 0;
        // Any case, stray backslashes, and a key that is only named through its subkey.
        QCOMPARE(openKey(HKEY_LOCAL_MACHINE, "software\\MICROSOFT\\\\shared tools location\\", 0, 0x2003F, &handle),
                 Result::Success);
        closeKey(handle);
        QCOMPARE(openKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft", 0, 0x2003F, &handle), Result::Success);
        Key sub = 0;
        // Opening by name relative to a handle reaches the same key as the full path.
        QCOMPARE(openKey(handle, "Shared Tools Location", 0, 0x2003F, &sub), Result::Success);
        char buffer[16];
        std::uint32_t count = sizeof buffer, type = 0;
        QCOMPARE(queryValue(sub, "MSINFO", nullptr, &type, reinterpret_cast<unsigned char *>(buffer), &count),
                 Result::Success);
        // "c:\si" plus the NUL is 6 bytes, well within 16, so QByteArray(buffer) stops at the NUL.
        QCOMPARE(QByteArray(buffer), QByteArray("c:\\si"));
        closeKey(sub);
        closeKey(handle);
        // "Shared" is only the start of a key name, and matching is by whole path parts, so the
        // open fails.
        QCOMPARE(openKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Shared", 0, 0x2003F, &handle),
                 Result::FileNotFound);
        // The HKEY_CURRENT_USER section in the HKEY_LOCAL_MACHINE file is not used under either
        // root. HKEY_CURRENT_USER has no file of its own here, so that open fails too.
        QCOMPARE(openKey(HKEY_LOCAL_MACHINE, "Software\\Elsewhere", 0, 0x2003F, &handle), Result::FileNotFound);
        QCOMPARE(openKey(HKEY_CURRENT_USER, "Software\\Elsewhere", 0, 0x2003F, &handle), Result::FileNotFound);
    }

    void handles()
    {
        // Handle 0 and handles never returned by openKey are both rejected. openKey also rejects
        // an unknown parent handle.
        QCOMPARE(closeKey(0), Result::InvalidHandle);
        QCOMPARE(closeKey(0x4242), Result::InvalidHandle);
        std::uint32_t count = 4;
        unsigned char buffer[4];
        QCOMPARE(queryValue(0x4242, "PATH", nullptr, nullptr, buffer, &count), Result::InvalidHandle);
        Key handle = 0;
        QCOMPARE(openKey(0x4242, "x", 0, 0, &handle), Result::InvalidHandle);

        // A section with no values can still be opened.
        writeUser("REGEDIT4\n[HKEY_LOCAL_MACHINE\\" + MsInfoKey + "]\n");
        QCOMPARE(openKey(HKEY_LOCAL_MACHINE, MsInfoKey, 0, 0x2003F, &handle), Result::Success);
        QCOMPARE(openHandleCount(), 1);
        QCOMPARE(closeKey(handle), Result::Success);
        // After closeKey the handle number is no longer valid.
        QCOMPARE(closeKey(handle), Result::InvalidHandle);   // closed twice
    }

    // The user's file lies over the system one: it adds, overrides and removes.
    void userFileOverridesSystemFile()
    {
        sandbox.writeFile(systemFile(), "REGEDIT4\n[HKEY_LOCAL_MACHINE\\" + MsInfoKey + "]\n"
                                        "\"PATH\"=\"system\"\n\"Kept\"=\"system\"\n"
                                        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Gone]\n\"x\"=\"y\"\n");
        // With only the system file present, its value is read.
        QCOMPARE(readValue(MsInfoKey, "PATH").data.left(7), QByteArray("system\0", 7));
        writeUser("REGEDIT4\n[HKEY_LOCAL_MACHINE\\" + MsInfoKey + "]\n\"PATH\"=\"user\"\n"
                  "[-HKEY_LOCAL_MACHINE\\SOFTWARE\\Gone]\n");
        QCOMPARE(readValue(MsInfoKey, "PATH").data.left(5), QByteArray("user\0", 5));
        // Merging works value by value: "Kept", which the user file never mentions, still comes
        // from the system file.
        QCOMPARE(readValue(MsInfoKey, "Kept").result, Result::Success);
        QCOMPARE(readValue("SOFTWARE\\Gone", "x").result, Result::FileNotFound);
    }

    // An open key keeps what it read; the next open sees the edited file.
    void editsCountOnTheNextOpen()
    {
        writeUser("REGEDIT4\n[HKEY_LOCAL_MACHINE\\" + MsInfoKey + "]\n\"PATH\"=\"one\"\n");
        Key handle = 0;
        QCOMPARE(openKey(HKEY_LOCAL_MACHINE, MsInfoKey, 0, 0x2003F, &handle), Result::Success);
        writeUser("REGEDIT4\n[HKEY_LOCAL_MACHINE\\" + MsInfoKey + "]\n\"PATH\"=\"two\"\n");
        // The buffer starts zeroed and "one" plus the NUL fits in 8 bytes, so QByteArray(buffer)
        // ends right after the value.
        char buffer[8] = {};
        std::uint32_t count = sizeof buffer;
        queryValue(handle, "PATH", nullptr, nullptr, reinterpret_cast<unsigned char *>(buffer), &count);
        QCOMPARE(QByteArray(buffer), QByteArray("one"));
        closeKey(handle);
        // A new open reads the file again, so the edit made while the first handle was open shows
        // up now.
        QCOMPARE(readValue(MsInfoKey, "PATH").data.left(4), QByteArray("two\0", 4));
    }

    // A long binary value continued over half a million lines, one byte a line, and
    // the value after it: both read whole. Joining the lines once cost time in the
    // square of their number, hanging the open for hours on such a file.
    void longValueOverManyLines()
    {
        constexpr int Lines = 500000;
        QByteArray text = "REGEDIT4\n[HKEY_LOCAL_MACHINE\\" + MsInfoKey + "]\n\"Blob\"=hex:\\\n";
        // Each continued line "xx,\\\n" is 5 bytes, hence Lines * 5.
        text.reserve(text.size() + Lines * 5 + 64);
        QByteArray expected;
        for (int i = 0; i < Lines; ++i) {
            // i % 251 cycles through the byte values 0 to 250, so the blob is not one repeated
            // byte.
            const char b = char(i % 251);
            text += QByteArray::number(uchar(b), 16).rightJustified(2, '0') + ",\\\n";
            expected += b;
        }
        // The final "ff" line has no trailing comma or backslash, which ends the value. The PATH
        // line after it checks that reading carries on correctly.
        text += "  ff\n\"PATH\"=\"after\"\n";
        expected += char(0xff);
        writeUser(text);

        // The buffer is exactly the blob's size, 500001 bytes. A binary value has no NUL added, so
        // success requires the size to match exactly.
        const Read r = readValue(MsInfoKey, "Blob", std::uint32_t(expected.size()));
        QCOMPARE(r.result, Result::Success);
        QCOMPARE(r.type, Type::Binary);
        QCOMPARE(int(r.count), expected.size());
        QVERIFY(r.data == expected);
        QCOMPARE(readValue(MsInfoKey, "PATH").data.left(6), QByteArray("after\0", 6));
    }
};

QTEST_GUILESS_MAIN(TestRegistry)
#include "tst_registry.moc"
