/*
 * Tests how Windows-style drive paths are recognized and mapped onto local folders under a list of
 * drive roots. initTestCase builds the folders: two through the sandbox and two under a second
 * data folder, with Tavolin/Gaming in both. Each mapping row then expects the local folder that a
 * drive path resolves to, matched without regard to letter case. searchOrder checks that the
 * user's root is searched before the system one and that the install's share folder comes last.
 */
#include "shell/drives.h"
#include "support/sandbox.h"
#include <QDir>
#include <QtTest>

using namespace Qt::StringLiterals;

class TstDrives : public QObject {
    Q_OBJECT
    tavtest::Sandbox sandbox;
    // Set by initTestCase; searchOrder expects paths under this root when only it holds the
    // folder.
    QString systemRoot;
private slots:
    void initTestCase();
    void isDrivePath_data();
    void isDrivePath();
    void mapping_data();
    void mapping();
    void searchOrder();
};

void TstDrives::initTestCase()
{
    sandbox.makeDriveFolder(u"c"_s, u"Tavolin/Gaming"_s);
    sandbox.makeDriveFolder(u"c"_s, u"Program Files/x"_s);
    // A second data folder, as $XDG_DATA_DIRS lists it, holding another category.
    systemRoot = sandbox.path() + QStringLiteral("/system-data");
    QDir().mkpath(systemRoot + QStringLiteral("/tavolin/drives/c/Tavolin/Office"));
    // Gaming also exists under the sandbox's data home, so searchOrder can show that the user's
    // copy is found first.
    QDir().mkpath(systemRoot + QStringLiteral("/tavolin/drives/c/Tavolin/Gaming"));
}

void TstDrives::isDrivePath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("drive");
    QTest::newRow("forward slashes") << "c:/Tavolin/Gaming" << true;
    QTest::newRow("backslashes") << "C:\\Program Files\\x" << true;
    QTest::newRow("bare drive") << "d:" << true;
    QTest::newRow("url") << "http://example.org" << false;
    // The text before the colon must be a single letter, so a host name with a port does not
    // qualify.
    QTest::newRow("host with port") << "localhost:8080/x" << false;
    // A letter and colon without a following separator is relative to a drive, and is refused.
    QTest::newRow("relative") << "c:relative" << false;
    QTest::newRow("unix path") << "/usr/share" << false;
    QTest::newRow("empty") << "" << false;
}

void TstDrives::isDrivePath()
{
    QFETCH(QString, path);
    QFETCH(bool, drive);
    QCOMPARE(shell::isDrivePath(path), drive);
}

void TstDrives::mapping_data()
{
    const QString home = sandbox.dataHome() + QStringLiteral("/tavolin/drives");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("local");
    QTest::newRow("category") << "c:/Tavolin/Gaming" << home + u"/c/Tavolin/Gaming"_s;
    QTest::newRow("backslashes and blanks") << "C:\\Program Files\\x" << home + u"/c/Program Files/x"_s;
    // The expected result uses the spelling made on disk, so the match ignores case in the drive
    // letter and in every name.
    QTest::newRow("letter case of the drive and names") << u"C:/tavolin/GAMING"_s << home + u"/c/Tavolin/Gaming"_s;
    QTest::newRow("trailing separator") << u"c:/Tavolin/Gaming/"_s << home + u"/c/Tavolin/Gaming"_s;
    // The ".." segments are dropped rather than followed, so the result stays inside the c folder.
    QTest::newRow("never above the drive") << u"c:/../../etc/Tavolin/Gaming"_s << home + u"/c/etc/Tavolin/Gaming"_s;
    // Nothing exists for e:, yet the path still maps to where it would lie under the user's root.
    QTest::newRow("missing: where it would be") << u"e:/Nothing/Here"_s << home + u"/e/Nothing/Here"_s;
    QTest::newRow("not a drive path") << "http://example.org" << "http://example.org";
}

void TstDrives::mapping()
{
    QFETCH(QString, path);
    QFETCH(QString, local);
    QCOMPARE(shell::mapDrivePath(path), local);
}

void TstDrives::searchOrder()
{
    // The user's own data folder wins; a folder only the system data folder has is found there.
    QCOMPARE(shell::mapDrivePath(u"c:/Tavolin/Gaming"_s),
             sandbox.dataHome() + QStringLiteral("/tavolin/drives/c/Tavolin/Gaming"));
    // Office exists only under systemRoot, so the lookup falls through to the second root.
    QCOMPARE(shell::mapDrivePath(u"c:/Tavolin/Office"_s),
             systemRoot + QStringLiteral("/tavolin/drives/c/Tavolin/Office"));
    const QStringList roots = shell::driveRoots();
    // Three at least: the user's root, the system root and the installed share folder.
    QVERIFY(roots.size() >= 3);
    QCOMPARE(roots.at(0), sandbox.dataHome() + QStringLiteral("/tavolin/drives"));
    QCOMPARE(roots.at(1), systemRoot + QStringLiteral("/tavolin/drives"));
    // Last, the share/ folder beside the installed bin/.
    QCOMPARE(roots.last(), QDir::cleanPath(QCoreApplication::applicationDirPath() + u"/../share/tavolin/drives"_s));
}

QTEST_GUILESS_MAIN(TstDrives)
#include "tst_drives.moc"
