// The document file format: what is written, and how any file is read back.
#include "editor/docformat.h"
#include "editor/documentfile.h"
#include "support/locale.h"
#include <QTemporaryDir>
#include <QtTest>
#include <unistd.h>

using namespace editor;

namespace {
// QString holds UTF-16 units, so its buffer is viewed as char16_t without a copy. With no code
// page given, writeDocument writes the Western page the other rows show.
QByteArray write(const QString &text)
{
    const std::string bytes = format::writeDocument(
        std::u16string_view(reinterpret_cast<const char16_t *>(text.utf16()), size_t(text.size())));
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}
// Returns every field the reader finds, each followed by CR LF.
QByteArray fields(const QByteArray &file)
{
    const std::string out = format::readFields(std::string_view(file.constData(), size_t(file.size())));
    return QByteArray(out.data(), qsizetype(out.size()));
}
} // namespace

class TestFormat : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY2(tavtest::localeProblem().isEmpty(), qPrintable(tavtest::localeProblem())); }
    void writesOneQuotedField_data();
    void writesOneQuotedField();
    void readsDelimitedFields_data();
    void readsDelimitedFields();
    void roundTripAddsOneLineEnd();
    void decodesWindows1252();
    void unrepresentableCharactersAreCounted_data();
    void unrepresentableCharactersAreCounted();
    void writerTakesTextInPieces();
    void largeHostileInputs();
    void fileReadErrors();
    void atomicWrite();
    void codePageOfTheLocale_data();
    void codePageOfTheLocale();
    void textInOtherCodePages_data();
    void textInOtherCodePages();
    void linksSurviveASave();
    void writableFileInAFolderThatIsNot();
    void declinedSaveInPlaceLeavesTheFile();
};

void TestFormat::writesOneQuotedField_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    // An empty document is still one quoted field with a line end, and the explicit length keeps
    // all 4 bytes.
    QTest::newRow("empty document") << QString() << QByteArray("\"\"\r\n", 4);
    QTest::newRow("one line") << QStringLiteral("abc") << QByteArray("\"abc\"\r\n");
    QTest::newRow("line breaks become CR LF") << QStringLiteral("a\nb\n") << QByteArray("\"a\r\nb\r\n\"\r\n");
    QTest::newRow("CR LF stays one break") << QStringLiteral("a\r\nb") << QByteArray("\"a\r\nb\"\r\n");
    QTest::newRow("paragraph separator") << QStringLiteral("a\u2029b") << QByteArray("\"a\r\nb\"\r\n");
    // Quotes inside the text are written as they are, not doubled.
    QTest::newRow("quotes unescaped") << QStringLiteral("say \"hi\"") << QByteArray("\"say \"hi\"\"\r\n");
    QTest::newRow("code page") << QStringLiteral("\u20AC caf\u00E9 \u2014")
                               << QByteArray("\"\x80 caf\xE9 \x97\"\r\n");
    // The explicit length keeps the NUL inside the expected bytes, which a plain string literal
    // would cut off.
    QTest::newRow("NUL kept") << QString(QChar(0)) << QByteArray("\"\0\"\r\n", 5);
}

void TestFormat::writesOneQuotedField()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(write(text), bytes);
}

void TestFormat::readsDelimitedFields_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("empty file") << QByteArray() << QByteArray();
    // Each field becomes its text followed by CR LF, so the empty quoted field gives just one line
    // end.
    QTest::newRow("empty document") << QByteArray("\"\"\r\n") << QByteArray("\r\n");
    QTest::newRow("saved text") << QByteArray("\"abc\"\r\n") << QByteArray("abc\r\n");
    // Blanks around the commas are trimmed, and each field becomes a line.
    QTest::newRow("commas with blanks") << QByteArray("one , two ,  three\r\n")
                                        << QByteArray("one\r\ntwo\r\nthree\r\n");
    QTest::newRow("multi-line quoted field") << QByteArray("\"first\r\nsecond, still\r\n\"\r\n")
                                             << QByteArray("first\r\nsecond, still\r\n\r\n");
    // The second quote closes the field, and what follows up to the comma or line end is added as
    // it stands: "say " then hi" now".
    QTest::newRow("quote inside the text") << QByteArray("\"say \"hi\" now\"\r\n")
                                           << QByteArray("say hi\" now\"\r\n");
    // The quote closes "a ", b is added, the comma starts a new field, and c" is taken as plain
    // text.
    QTest::newRow("quote then comma") << QByteArray("\"a \"b, c\"\r\n") << QByteArray("a b\r\nc\"\r\n");
    QTest::newRow("blanks before a quote") << QByteArray("   \"x y\"  \r\n") << QByteArray("x y\r\n");
    QTest::newRow("no final line end") << QByteArray("plain") << QByteArray("plain\r\n");
    // A quote that never closes runs to the end of the file, keeping its comma and break.
    QTest::newRow("unterminated quote") << QByteArray("\"runs, on\r\nto the end")
                                        << QByteArray("runs, on\r\nto the end\r\n");
    QTest::newRow("lone quote") << QByteArray("\"") << QByteArray("\r\n");
    QTest::newRow("lone LF lines") << QByteArray("a\nb\n") << QByteArray("a\r\nb\r\n");
    QTest::newRow("lone CR lines") << QByteArray("a\rb") << QByteArray("a\r\nb\r\n");
    // The empty line gives one empty field, and the comma line gives two.
    QTest::newRow("empty lines and fields") << QByteArray("\r\n,\r\n") << QByteArray("\r\n\r\n\r\n");
    QTest::newRow("only blanks") << QByteArray("   ") << QByteArray("\r\n");
    QTest::newRow("NUL bytes") << QByteArray("a\0b,\"\0\"", 7) << QByteArray("a\0b\r\n\0\r\n", 8);
    // Values that look like numbers or dates stay text.
    QTest::newRow("numbers and dates as text") << QByteArray("1.50 , #2001-01-01#")
                                               << QByteArray("1.50\r\n#2001-01-01#\r\n");
}

void TestFormat::readsDelimitedFields()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, text);
    QCOMPARE(fields(file), text);
    // The reader's output never exceeds maxFieldsSize of the input's length.
    QVERIFY(size_t(fields(file).size()) <= format::maxFieldsSize(size_t(file.size())));
}

void TestFormat::roundTripAddsOneLineEnd()
{
    // Each save and open of the same document adds one line end.
    QString text = QStringLiteral("first line\nsecond line");
    // Reading adds one line end after the last field, so after round n the text ends in n '\n'. In
    // round 1 "…second line" is written as "…second line" quote CR LF and read back with one '\n'.
    for (int round = 1; round <= 3; ++round) {
        text = decodeDocument(write(text));
        QCOMPARE(text, QStringLiteral("first line\nsecond line") + QString(round, QLatin1Char('\n')));
    }
}

void TestFormat::decodesWindows1252()
{
    QByteArray all;
    // Every byte but NUL and the five that delimit or get trimmed goes in, so the whole string
    // stays one quoted field.
    for (int b = 1; b < 256; ++b)
        if (b != '"' && b != ',' && b != '\r' && b != '\n' && b != ' ')
            all.append(char(b));
    const QString text = decodeDocument("\"" + all + "\"");
    // One character per byte (250), plus the one '\n' reading adds.
    QCOMPARE(text.size(), all.size() + 1);
    // Since each byte is one character, the byte's index in all is also its character's index in
    // text.
    QCOMPARE(text.at(all.indexOf('\x80')), QChar(0x20AC));
    QVERIFY(text.contains(QChar(0x0081)));                  // undefined: the control of the same number
    QVERIFY(text.contains(QChar(0x0178)));                  // 0x9F
    QVERIFY(text.contains(QChar(0x00FF)));
    // Every character decoded comes back as its byte.
    QCOMPARE(write(text.chopped(1)), "\"" + all + "\"\r\n");
}

void TestFormat::unrepresentableCharactersAreCounted_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("count");
    QTest::addColumn<uint>("first");
    // The line of the first unrepresentable character counts from 1, and is 0 when there is none.
    QTest::addColumn<int>("line");
    QTest::newRow("none") << QStringLiteral("plain \u00E9") << QByteArray("\"plain \xE9\"\r\n") << 0 << 0u << 0;
    QTest::newRow("Greek") << QStringLiteral("a\n\u03B1\u03B2") << QByteArray("\"a\r\n??\"\r\n") << 2 << 0x3B1u << 2;
    // A surrogate pair is one character, counted once and written as a single '?'.
    QTest::newRow("pair is one character") << QStringLiteral("x\U0001F600y") << QByteArray("\"x?y\"\r\n") << 1
                                           << 0x1F600u << 1;
    QTest::newRow("runs of plain letters around breaks and signs")
        << QStringLiteral("ab\u00E9\rc\u20AC\u03B1d\r\ne") << QByteArray("\"ab\xE9\r\nc\x80?d\r\ne\"\r\n") << 1 << 0x3B1u << 2;
    // A lone surrogate is counted with its own unit as the first code.
    QTest::newRow("lone surrogate") << QString(QChar(0xD800)) << QByteArray("\"?\"\r\n") << 1 << 0xD800u << 1;
}

void TestFormat::unrepresentableCharactersAreCounted()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QFETCH(int, count);
    QFETCH(uint, first);
    QFETCH(int, line);
    // The Writer takes text through any number of append() calls, and finish() gives the bytes.
    // The counts are read only after finish().
    format::Writer writer;
    writer.append(std::u16string_view(reinterpret_cast<const char16_t *>(text.utf16()), size_t(text.size())));
    const std::string out = writer.finish();
    QCOMPARE(QByteArray(out.data(), qsizetype(out.size())), bytes);
    QCOMPARE(int(writer.unrepresentable()), count);
    QCOMPARE(uint(writer.firstUnrepresentable()), first);
    QCOMPARE(int(writer.firstUnrepresentableLine()), line);
}

void TestFormat::writerTakesTextInPieces()
{
    // A surrogate pair and a CR LF split across pieces are still one character, one break.
    const QString text = QStringLiteral("a\U0001F600b\r\nc");
    format::Writer writer;
    // Each append gets a single UTF-16 unit, so both the pair and the CR LF arrive split.
    for (QChar c : text)
        writer.append(std::u16string_view(reinterpret_cast<const char16_t *>(&c), 1));
    const std::string out = writer.finish();
    QCOMPARE(QByteArray(out.data(), qsizetype(out.size())), QByteArray("\"a?b\r\nc\"\r\n"));
    QCOMPARE(int(writer.unrepresentable()), 1);
}

void TestFormat::largeHostileInputs()
{
    // Worst cases for the reader's size and shape: one pass, no crash, bounded output.
    const qsizetype size = 8 * 1024 * 1024;
    // Eight MiB each of commas, quotes, CRs, blanks and NULs, plus one quote that never closes
    // before eight MiB of x.
    const QByteArray cases[] = {QByteArray(size, ','), QByteArray(size, '"'), QByteArray(size, '\r'),
                                QByteArray(size, ' '), QByteArray(size, '\0'), "\"" + QByteArray(size, 'x')};
    for (const QByteArray &file : cases) {
        const QByteArray out = fields(file);
        QVERIFY(size_t(out.size()) <= format::maxFieldsSize(size_t(file.size())));
        // Even these inputs give output ending in a line end.
        QVERIFY(out.endsWith("\r\n"));
    }
}

void TestFormat::fileReadErrors()
{
    QTemporaryDir dir;
    // A name that does not exist fails with a message.
    ReadResult missing = readDocumentFile(dir.filePath(QStringLiteral("missing.qlt")));
    QVERIFY(!missing.ok);
    QVERIFY(!missing.error.isEmpty());
    // A folder is not read as a document.
    ReadResult folder = readDocumentFile(dir.path());
    QVERIFY(!folder.ok);
    QVERIFY(!folder.error.isEmpty());
}

void TestFormat::atomicWrite()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("doc.qlt"));
    QVERIFY(writeFileAtomically(path, "old").ok);
    // The second write replaces the first one's content.
    QVERIFY(writeFileAtomically(path, "new content").ok);
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("new content"));
    // Only the document remains, so any file used along the way has been removed.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("doc.qlt")});   // no leftovers

    // A name that cannot be created fails, and says why.
    const WriteResult bad = writeFileAtomically(path + QStringLiteral("/below-a-file.qlt"), "x");
    QVERIFY(!bad.ok);
    QVERIFY(!bad.error.isEmpty());
    const WriteResult onFolder = writeFileAtomically(dir.path(), "x");
    QVERIFY(!onFolder.ok);
}

void TestFormat::codePageOfTheLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("codePage");
    // Each locale string with its expected code page. C, POSIX and the empty locale fall to 1252,
    // the @latin modifier turns Serbian to 1250, and ja_JP.eucJP still gets 932.
    const std::pair<const char *, int> rows[] = {
        {"C", 1252}, {"POSIX", 1252}, {"C.UTF-8", 1252}, {"", 1252},
        {"de_DE.UTF-8", 1252}, {"en_US", 1252}, {"fr_FR@euro", 1252},
        {"el_GR.UTF-8", 1253}, {"ru_RU.UTF-8", 1251}, {"uk_UA.UTF-8", 1251}, {"pl_PL.UTF-8", 1250},
        {"cs_CZ", 1250}, {"sr_RS.UTF-8", 1251}, {"sr_RS@latin", 1250}, {"tr_TR.UTF-8", 1254},
        {"he_IL.UTF-8", 1255}, {"ar_EG.UTF-8", 1256}, {"fa_IR", 1256}, {"lt_LT.UTF-8", 1257},
        {"vi_VN", 1258}, {"th_TH.UTF-8", 874}, {"ja_JP.eucJP", 932}, {"zh_CN.UTF-8", 936},
        {"zh_TW.UTF-8", 950}, {"zh_HK.UTF-8", 950}, {"ko_KR.UTF-8", 949},
    };
    for (const auto &[locale, codePage] : rows)
        QTest::newRow(*locale ? locale : "(empty)") << QString::fromLatin1(locale) << codePage;
}

void TestFormat::codePageOfTheLocale()
{
    QFETCH(QString, locale);
    QFETCH(int, codePage);
    QCOMPARE(format::codePageOfLocale(locale.toStdString()), codePage);
}

void TestFormat::textInOtherCodePages_data()
{
    QTest::addColumn<int>("codePage");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("Greek") << 1253 << QStringLiteral("\u039A\u03B1\u03BB\u03B7\u03BC\u03AD\u03C1\u03B1 \u03BA\u03CC\u03C3\u03BC\u03B5")
                           << QByteArray("\"\xCA\xE1\xEB\xE7\xEC\xDD\xF1\xE1 \xEA\xFC\xF3\xEC\xE5\"\r\n");
    QTest::newRow("Cyrillic") << 1251 << QStringLiteral("\u041F\u0440\u0438\u0432\u0435\u0442\n\u043C\u0438\u0440")
                              << QByteArray("\"\xCF\xF0\xE8\xE2\xE5\xF2\r\n\xEC\xE8\xF0\"\r\n");
    QTest::newRow("Japanese, two bytes a character") << 932 << QStringLiteral("\u65E5\u672C\u8A9E, \uFF76\uFF85")
                                                     << QByteArray("\"\x93\xFA\x96\x7B\x8C\xEA, \xB6\xC5\"\r\n");
    QTest::newRow("Western as always") << 1252 << QStringLiteral("caf\u00E9 \u20AC")
                                       << QByteArray("\"caf\xE9 \x80\"\r\n");
}

// Written in the code page and read back as the same text.
void TestFormat::textInOtherCodePages()
{
    QFETCH(int, codePage);
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    // The page's number() must match the number it was looked up by.
    const format::CodePage &page = format::CodePage::byNumber(codePage);
    QCOMPARE(page.number(), codePage);
    const std::string out = format::writeDocument(
        std::u16string_view(reinterpret_cast<const char16_t *>(text.utf16()), size_t(text.size())), page);
    QCOMPARE(QByteArray(out.data(), qsizetype(out.size())), bytes);
    // Reading with the same page gives the text back, plus the one '\n' reading adds.
    QCOMPARE(decodeDocument(bytes, page), text + QLatin1Char('\n'));
}

namespace {
QByteArray readAll(const QString &path)
{
    QFile f(path);
    // As in contents() elsewhere, an unreadable file gives "<missing>" so a failure shows it.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}
} // namespace

// A symbolic link stays a link and its file gets the content; a file with two names keeps
// them both, each showing the new content.
void TestFormat::linksSurviveASave()
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("target.qlt"));
    const QString link = dir.filePath(QStringLiteral("link.qlt"));
    QVERIFY(writeFileAtomically(target, "old").ok);
    // QFile::link makes a symbolic link.
    QVERIFY(QFile::link(target, link));
    QVERIFY(writeFileAtomically(link, "through the link").ok);
    // After the write the link is still a symbolic link, and the content reached the target.
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(readAll(target), QByteArray("through the link"));

    const QString first = dir.filePath(QStringLiteral("first.qlt"));
    const QString second = dir.filePath(QStringLiteral("second.qlt"));
    QVERIFY(writeFileAtomically(first, "old and longer").ok);
    // ::link makes a second name for the same file and returns 0 on success.
    QVERIFY(::link(QFile::encodeName(first).constData(), QFile::encodeName(second).constData()) == 0);
    QVERIFY(writeFileAtomically(first, "new").ok);
    // Writing through one name shows through the other, so the shared file itself took the new
    // content.
    QCOMPARE(readAll(second), QByteArray("new"));
    QCOMPARE(readAll(first), QByteArray("new"));
    // The same holds when writing through the second name.
    QVERIFY(writeFileAtomically(second, "newer than new").ok);
    QCOMPARE(readAll(first), QByteArray("newer than new"));
}

// A writable file in a folder that takes no new file is written in place.
void TestFormat::writableFileInAFolderThatIsNot()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("shared"));
    QVERIFY(QDir().mkdir(folder));
    const QString path = folder + QStringLiteral("/doc.qlt");
    QVERIFY(writeFileAtomically(path, "old").ok);
    // The owner may list and enter the folder but not add files to it.
    QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    const WriteResult saved = writeFileAtomically(path, "new");
    // Write access is restored before any check, so a failing QVERIFY still leaves a folder
    // QTemporaryDir can delete.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY2(saved.ok, qPrintable(saved.error));
    QCOMPARE(readAll(path), QByteArray("new"));
    // A new file there still cannot be made, and that says why.
    QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    const WriteResult fresh = writeFileAtomically(folder + QStringLiteral("/fresh.qlt"), "x");
    // Restored before the checks for the same reason.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (::geteuid() != 0) {   // the superuser writes any folder
        QVERIFY(!fresh.ok);
        QVERIFY(!fresh.error.isEmpty());
    }
}

// Written in place, nothing reaches the file before commit(): a save that is given up (the
// user declined the question marks) leaves it whole.
void TestFormat::declinedSaveInPlaceLeavesTheFile()
{
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("first.qlt"));
    const QString second = dir.filePath(QStringLiteral("second.qlt"));
    QVERIFY(writeFileAtomically(first, "the old text").ok);
    QVERIFY(::link(QFile::encodeName(first).constData(), QFile::encodeName(second).constData()) == 0);
    // The second name makes the file one with two names, which open() writes in place.
    FileReplacement file(second);
    QVERIFY(file.open());
    QVERIFY(file.inPlace());
    QVERIFY(file.write("?", 1));
    // cancel() gives up the write, so the '?' never reaches the file.
    file.cancel();
    QCOMPARE(readAll(first), QByteArray("the old text"));
    // The two names are still the only files, and no other file was left behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 2);
}

// Runs without a GUI application, since nothing here opens a window.
QTEST_GUILESS_MAIN(TestFormat)
#include "tst_format.moc"
