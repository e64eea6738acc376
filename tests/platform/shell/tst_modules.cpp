// Loading a module's libraries one by one, from the list the build writes beside it.
#include "shell/modules.h"
#include "support/sandbox.h"
#include <QFile>
#include <QtTest>
#include <dlfcn.h>

namespace {

bool isLoaded(const char *library)
{
    void *handle = dlopen(library, RTLD_LAZY | RTLD_NOLOAD);
    if (handle)
        dlclose(handle);   // only the count NOLOAD added
    return handle != nullptr;
}

} // namespace

class TstModules : public QObject {
    Q_OBJECT
    tavtest::Sandbox sandbox;
private slots:
    void preloadsTheListedLibraries();
    void withoutAListLoadsNothing();
    void mediaEngineListsItsLibrariesDeepestFirst();
};

void TstModules::preloadsTheListedLibraries()
{
    // libogg: small, and one of the media engine's libraries, so it is on every machine
    // that builds the suite.
    QVERIFY(!isLoaded("libogg.so.0"));
    const QString module = sandbox.writeFile(QStringLiteral("lib/libengine.so"), "not a library");
    sandbox.writeFile(QStringLiteral("lib/libengine.so.libs"),
                      "libtavolin-no-such-library.so.0\n\n  libogg.so.0  \n");
    QCOMPARE(shell::preloadLibraries(module), 1);
    QVERIFY(isLoaded("libogg.so.0"));
}

void TstModules::withoutAListLoadsNothing()
{
    const QString module = sandbox.writeFile(QStringLiteral("other/libengine.so"), "not a library");
    QCOMPARE(shell::preloadLibraries(module), 0);
    QCOMPARE(shell::preloadLibraries(sandbox.path() + QStringLiteral("/missing/libengine.so")), 0);
}

void TstModules::mediaEngineListsItsLibrariesDeepestFirst()
{
    QFile list(shell::moduleFiles("tavolin_mediaengine").constFirst() + QStringLiteral(".libs"));
    QVERIFY2(list.open(QIODevice::ReadOnly), qPrintable(list.fileName()));
    const QList<QByteArray> names = list.readAll().split('\n');
    const auto position = [&names](const QByteArray &prefix) {
        for (qsizetype i = 0; i < names.size(); ++i) {
            if (names.at(i).startsWith(prefix))
                return i;
        }
        return qsizetype(-1);
    };
    QVERIFY(names.size() > 100);
    // Each library after the ones it needs, libmpv after the libraries it is built on.
    // Where the module's own libraries fall among the others depends on the build (a
    // sanitizer build puts its run-time libraries beside libmpv), so only that is checked.
    QCOMPARE(names.constLast(), QByteArray());
    QVERIFY(position("libavutil.so.") >= 0);
    QVERIFY(position("libavutil.so.") < position("libavcodec.so."));
    QVERIFY(position("libavcodec.so.") < position("libavformat.so."));
    QVERIFY(position("libavformat.so.") < position("libmpv.so.2"));
    QVERIFY(position("libswscale.so.") < position("libmpv.so.2"));
    // Only names the loader looks up: no paths, not the loader itself.
    for (const QByteArray &name : names)
        QVERIFY2(!name.contains('/') && !name.startsWith("ld-linux"), name.constData());
}

QTEST_GUILESS_MAIN(TstModules)
#include "tst_modules.moc"
