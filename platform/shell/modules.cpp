#include "shell/modules.h"
#include <QCoreApplication>

namespace shell {

QString moduleFileName(const char *module)
{
    return QStringLiteral("lib%1.so").arg(QLatin1String(module));
}

QStringList moduleFiles(const char *module)
{
    const QString base = QCoreApplication::applicationDirPath();
    const QString name = moduleFileName(module);
    return {base + QStringLiteral("/../lib/tavolin/") + name, base + QLatin1Char('/') + name};
}

} // namespace shell
