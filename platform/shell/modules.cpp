/*
 * Finds a run-time module under the program's folder, loads the libraries its .libs list names
 * ahead of it, and resolves one entry point from it. moduleEntryPoint tries each path from
 * moduleFiles in turn, runs preloadLibraries on every path that exists, and keeps the last load
 * error for when none yields the symbol.
 */
#include "shell/modules.h"
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <dlfcn.h>

namespace shell {

QString moduleFileName(const char *module)
{
    return QStringLiteral("lib%1.so").arg(QLatin1String(module));
}

QStringList moduleFiles(const char *module)
{
    const QString base = QCoreApplication::applicationDirPath();
    const QString name = moduleFileName(module);
    // The lib/tavolin path is tried first, so the copy beside the program is used only if that one
    // is absent or gives no entry point.
    return {base + QStringLiteral("/../lib/tavolin/") + name, base + QLatin1Char('/') + name};
}

int preloadLibraries(const QString &modulePath)
{
    QFile list(modulePath + QStringLiteral(".libs"));
    if (!list.open(QIODevice::ReadOnly))
        return 0;
    int loaded = 0;
    while (!list.atEnd()) {
        const QByteArray name = list.readLine().trimmed();
        // Never closed: the module holds on to every one of them anyway.
        if (!name.isEmpty() && dlopen(name.constData(), RTLD_LAZY | RTLD_LOCAL))
            ++loaded;
    }
    return loaded;
}

QFunctionPointer moduleEntryPoint(const char *module, const char *symbol, QString *error,
                                  const std::function<void()> &beforeLoad)
{
    QString failure;
    bool found = false;
    for (const QString &path : moduleFiles(module)) {
        if (!QFileInfo::exists(path))
            continue;
        // found makes beforeLoad run only once, on the first path that exists.
        if (!found && beforeLoad)
            beforeLoad();
        found = true;
        preloadLibraries(path);
        QLibrary library(path);   // stays loaded for the rest of the program
        if (QFunctionPointer entry = library.resolve(symbol))
            return entry;
        failure = library.errorString();
    }
    if (error)
        *error = found ? failure : QStringLiteral("%1 was not found beside the program.").arg(moduleFileName(module));
    return nullptr;
}

} // namespace shell
