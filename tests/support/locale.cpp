/*
 * Checks that the locale asked for in LC_ALL is the one both Qt and the C library really use. It
 * returns a description of the first mismatch, or an empty string when all agree.
 */
#include "support/locale.h"
#include <QLocale>
#include <clocale>

namespace tavtest {

QString localeProblem()
{
    const QByteArray asked = qgetenv("LC_ALL");
    if (asked.isEmpty())
        return QString();
    // The codeset is cut off for Qt, so "de_DE.UTF-8" gives the locale "de_DE".
    const QLocale wanted(QString::fromLatin1(asked.left(asked.indexOf('.'))));
    if (QLocale().name() != wanted.name())
        return QStringLiteral("Qt runs under %1, not %2").arg(QLocale().name(), QString::fromLatin1(asked));
    // The application object has set the C library's locale from the environment by now.
    const QByteArray numeric = std::setlocale(LC_NUMERIC, nullptr);
    // Unlike the Qt check, this compares the whole value, codeset included.
    if (numeric != asked)
        return QStringLiteral("the C library runs under %1, not %2 (is LOCPATH right?)")
            .arg(QString::fromLatin1(numeric), QString::fromLatin1(asked));
    const QString cPoint = QString::fromLocal8Bit(std::localeconv()->decimal_point);
    if (cPoint != wanted.decimalPoint() || QLocale().decimalPoint() != wanted.decimalPoint())
        return QStringLiteral("decimal point %1 (C library) and %2 (Qt), not %3")
            .arg(cPoint, QLocale().decimalPoint(), wanted.decimalPoint());
    return QString();
}

} // namespace tavtest
