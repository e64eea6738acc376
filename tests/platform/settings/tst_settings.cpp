/*
 * Tests the settings functions, which store string values by application name, section and key in
 * an INI file named after the application under the config home's tavolin folder. saveSetting
 * writes one value and reports success, saveSettings writes several values of one section in one
 * call, and getSetting returns the stored value or the supplied default. There is no cleanup
 * between tests, so each test uses its own application name to keep its file apart from the
 * others.
 */
#include "settings/settings.h"
#include "support/locale.h"
#include "support/sandbox.h"
#include <QFile>
#include <QtTest>

using namespace Qt::StringLiterals;

class TstSettings : public QObject {
    Q_OBJECT
    tavtest::Sandbox sandbox;
private slots:
    void initTestCase() { QVERIFY2(tavtest::localeProblem().isEmpty(), qPrintable(tavtest::localeProblem())); }
    void fileLocation();
    void roundTrip_data();
    void roundTrip();
    void absentValueGivesDefault();
    void corruptFileIsReplacedOnWrite();
    void severalValuesAtOnce();
};

void TstSettings::fileLocation()
{
    // The file name is the application name plus ".ini", with spaces kept.
    QCOMPARE(settings::settingsFile(QStringLiteral("Text Editor")),
             sandbox.configHome() + QStringLiteral("/tavolin/Text Editor.ini"));
    // The arguments are application, section, key and value. The file must then hold the section
    // header and a key=value line.
    QVERIFY(settings::saveSetting(u"Norvel"_s, u"Tavolin"_s, u"Apps"_s, u"4"_s));
    QFile ini(sandbox.configHome() + QStringLiteral("/tavolin/Norvel.ini"));
    QVERIFY(ini.open(QIODevice::ReadOnly));
    const QByteArray content = ini.readAll();
    QVERIFY2(content.contains("[Tavolin]") && content.contains("Apps=4"), content.constData());
}

void TstSettings::roundTrip_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("digit") << "1";
    // Leading blanks and zeros must come back unchanged, neither trimmed nor read as numbers.
    QTest::newRow("leading blank") << " 1";
    QTest::newRow("leading zero") << "01";
    QTest::newRow("empty") << "";
    QTest::newRow("negative number") << "-120";
    // The comma, quotes, semicolon and equals sign all have meaning in INI text, and each must
    // survive the write and read.
    QTest::newRow("comma and quotes") << "a, \"b\"; c=d";
    QTest::newRow("non-ASCII") << QString::fromUtf8("löschen ✓");
}

void TstSettings::roundTrip()
{
    QFETCH(QString, value);
    QVERIFY(settings::saveSetting(u"Round Trip"_s, u"Section One"_s, u"Key"_s, value));
    QCOMPARE(settings::getSetting(u"Round Trip"_s, u"Section One"_s, u"Key"_s, u"default"_s), value);
}

void TstSettings::absentValueGivesDefault()
{
    QCOMPARE(settings::getSetting(u"Never Written"_s, u"Settings"_s, u"MainLeft"_s, u"1000"_s), QStringLiteral("1000"));
    settings::saveSetting(u"Half Written"_s, u"Settings"_s, u"MainTop"_s, u"5"_s);
    QCOMPARE(settings::getSetting(u"Half Written"_s, u"Settings"_s, u"MainLeft"_s, u"1000"_s), QStringLiteral("1000"));
    // The section "Other" is not in the file, so the empty default comes back, and an empty
    // QString compares equal to a null one.
    QCOMPARE(settings::getSetting(u"Half Written"_s, u"Other"_s, u"MainTop"_s, u""_s), QString());
}

void TstSettings::corruptFileIsReplacedOnWrite()
{
    const QString file = settings::settingsFile(QStringLiteral("Corrupt"));
    // 22 bytes that are not valid INI text, a NUL among them. A read gives the default, and the
    // next write replaces the file.
    sandbox.writeFile(file, QByteArray("\xff\xfe[Tav\0olin\nApps===\n[[[", 22));
    QCOMPARE(settings::getSetting(u"Corrupt"_s, u"Tavolin"_s, u"Apps"_s, u"none"_s), QStringLiteral("none"));
    QVERIFY(settings::saveSetting(u"Corrupt"_s, u"Tavolin"_s, u"Apps"_s, u"2"_s));
    QCOMPARE(settings::getSetting(u"Corrupt"_s, u"Tavolin"_s, u"Apps"_s, u"none"_s), QStringLiteral("2"));
}

void TstSettings::severalValuesAtOnce()
{
    // Written together, read one by one; values already there and not named stay.
    QVERIFY(settings::saveSetting(u"Several"_s, u"Settings"_s, u"Other"_s, u"kept"_s));
    QVERIFY(settings::saveSetting(u"Several"_s, u"Settings"_s, u"MainTop"_s, u"1"_s));
    // MainWidth is written as an empty string, so it reads back empty rather than as the default.
    // A stored empty value is therefore different from an absent one.
    QVERIFY(settings::saveSettings(u"Several"_s, u"Settings"_s, {{u"MainLeft"_s, u"-120"_s}, {u"MainTop"_s, u"2"_s}, {u"MainWidth"_s, u""_s}}));
    QCOMPARE(settings::getSetting(u"Several"_s, u"Settings"_s, u"MainLeft"_s, u"none"_s), QStringLiteral("-120"));
    QCOMPARE(settings::getSetting(u"Several"_s, u"Settings"_s, u"MainTop"_s, u"none"_s), QStringLiteral("2"));
    QCOMPARE(settings::getSetting(u"Several"_s, u"Settings"_s, u"MainWidth"_s, u"none"_s), QString());
    QCOMPARE(settings::getSetting(u"Several"_s, u"Settings"_s, u"Other"_s, u"none"_s), QStringLiteral("kept"));
}

QTEST_GUILESS_MAIN(TstSettings)
#include "tst_settings.moc"
