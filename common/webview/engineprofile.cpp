#include "webview/engineprofile.h"
#include "webview/downloads.h"
#include <QCoreApplication>
#include <QPointer>
#include <QStandardPaths>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>

namespace webview {

QWebEngineProfile *pageProfile(Services *services)
{
    static QPointer<QWebEngineProfile> profile;
    if (profile)
        return profile;
    // Each program keeps its own: two programs never share the engine's files.
    const QString program = QCoreApplication::applicationName().toLower();
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    // A child of the application: it goes after the windows and their pages, and on its
    // way writes out the cookies still held in memory.
    profile = new QWebEngineProfile(QStringLiteral("pages"), QCoreApplication::instance());
    profile->setPersistentStoragePath(data + QStringLiteral("/tavolin/") + program + QStringLiteral("/pages"));
    profile->setCachePath(cache + QStringLiteral("/tavolin/") + program + QStringLiteral("/pages"));
    profile->setPersistentCookiesPolicy(QWebEngineProfile::AllowPersistentCookies);
    profile->setHttpCacheType(QWebEngineProfile::DiskHttpCache);
    profile->setDownloadPath(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation));
    QObject::connect(profile, &QWebEngineProfile::downloadRequested, profile,
                     [services](QWebEngineDownloadRequest *download) { startDownload(download, services); });
    return profile;
}

} // namespace webview
