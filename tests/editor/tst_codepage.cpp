// Documents are written and read in the code page of the user's language, as the run's
// locale gives it: Greek in 1253, Russian in 1251, German (and every Western language) in
// 1252. Characters the code page lacks are still asked about.
#include "editor/frmmain.h"
#include "editor/program.h"
#include "support/locale.h"
#include "support/sandbox.h"
#include "support/scripted.h"
#include <QtTest>

using editor::frmMain;

namespace {

// One locale's expected results: the text, its bytes as Save writes them, and a character for the
// refusal case.
struct Expected {
    QString text;          // typed and saved
    QByteArray bytes;      // the file Save writes
    QString foreign;       // a character this code page cannot hold
};

// What each locale the test runs under should see.
const QMap<QString, Expected> &expectations()
{
    // Keyed by the exact LC_ALL string the run is started with, and built once on first use.
    static const QMap<QString, Expected> table{
        {QStringLiteral("el_GR.UTF-8"),
         {QStringLiteral("\u039A\u03B1\u03BB\u03B7\u03BC\u03AD\u03C1\u03B1 \u03BA\u03CC\u03C3\u03BC\u03B5"),
          QByteArray("\"\xCA\xE1\xEB\xE7\xEC\xDD\xF1\xE1 \xEA\xFC\xF3\xEC\xE5\"\r\n"), QStringLiteral("\u0416")}},
        {QStringLiteral("ru_RU.UTF-8"),
         {QStringLiteral("\u041F\u0440\u0438\u0432\u0435\u0442, \u043C\u0438\u0440"),
          QByteArray("\"\xCF\xF0\xE8\xE2\xE5\xF2, \xEC\xE8\xF0\"\r\n"), QStringLiteral("\u03B1")}},
        {QStringLiteral("de_DE.UTF-8"),
         {QStringLiteral("Gr\u00FC\u00DFe, \u20AC"), QByteArray("\"Gr\xFC\xDF" "e, \x80\"\r\n"),
          QStringLiteral("\u03B1")}},
    };
    return table;
}

// An unreadable or absent file yields the "<missing>" marker, so a failed comparison shows that
// the file was not there rather than that it was empty.
QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

class TestCodePage : public QObject {
    Q_OBJECT
    tavtest::Sandbox sandbox;
    // Filled once in initTestCase from the run's locale, and read by every test that follows.
    Expected expected;

private slots:
    void initTestCase()
    {
        // Stops the whole case with the reason if the run's locale is not set up.
        QVERIFY2(tavtest::localeProblem().isEmpty(), qPrintable(tavtest::localeProblem()));
        const QString locale = qEnvironmentVariable("LC_ALL");
        // Only the three table locales have expectations, and any other LC_ALL fails here.
        QVERIFY2(expectations().contains(locale), qPrintable(QStringLiteral("no expectation for %1").arg(locale)));
        expected = expectations().value(locale);
        // Must come before any frmMain is built below.
        forms::setProgram(editor::programInfo());
    }

    void savedInTheCodePage()
    {
        frmMain w;
        w.showModeless();
        tavtest::ScriptedFileDialogs dialogs;
        tavtest::ScriptedMsgBoxes boxes;
        const QString path = sandbox.path() + QStringLiteral("/saved.qlt");
        w.ctrlTextEdit->setPlainText(expected.text);
        // The file dialog's answer is queued before Save() opens it.
        dialogs.choose(path);
        w.Save();
        // Every character fits the code page, so Save asks nothing.
        QCOMPARE(boxes.shown.size(), 0);
        QVERIFY(w.Saved);
        QCOMPARE(contents(path), expected.bytes);
    }

    void openedFromTheCodePage()
    {
        // Reads back the very bytes the save test expects, so the two tests check opposite
        // directions of the same file.
        const QString path = sandbox.writeFile(QStringLiteral("opened.qlt"), expected.bytes);
        frmMain w;
        w.showModeless();
        tavtest::ScriptedFileDialogs dialogs;
        dialogs.choose(path);
        w.Open();
        // Reading adds a line end after the last field, hence the trailing '\n'.
        QCOMPARE(w.ctrlTextEdit->toPlainText(), expected.text + QLatin1Char('\n'));
    }

    void foreignCharacterIsAskedAbout()
    {
        frmMain w;
        w.showModeless();
        tavtest::ScriptedFileDialogs dialogs;
        tavtest::ScriptedMsgBoxes boxes;
        const QString path = sandbox.path() + QStringLiteral("/foreign.qlt");
        w.ctrlTextEdit->setPlainText(expected.text + expected.foreign);
        dialogs.choose(path);
        // Yes is queued before Save() so the question about the foreign character is answered with
        // saving anyway.
        boxes.answer(forms::MsgBoxResult::Yes);
        w.Save();
        QCOMPARE(boxes.shown.size(), 1);
        QVERIFY(boxes.shown[0].text.contains(expected.foreign));
        // chopped(3) drops the closing quote and CR LF. The foreign character is written as '?'
        // before them, so the field ends in ?" followed by CR LF.
        QCOMPARE(contents(path), expected.bytes.chopped(3) + "?\"\r\n");
    }
};

QTEST_MAIN(TestCodePage)
#include "tst_codepage.moc"
