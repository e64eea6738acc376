/*
 * Turns addresses, features and sizes into the words the view shows, and keeps the small rules
 * behind them. Zoom steps through one fixed ascending table, download names are made unique in
 * their folder, and DialogGuard counts a page's dialogs per site. Nothing here touches the engine.
 */
#include "webview/pagetexts.h"
#include <QDir>
#include <QFileInfo>
#include <array>

namespace webview {

QString siteName(const QUrl &url)
{
    if (url.host().isEmpty())
        return url.toDisplayString(QUrl::RemoveUserInfo);
    if (url.port() >= 0)
        return QStringLiteral("%1:%2").arg(url.host()).arg(url.port());
    return url.host();
}

QString permissionQuestion(const QString &site, SiteFeature feature)
{
    QString wants;
    switch (feature) {
    case SiteFeature::Location: wants = QStringLiteral("wants to know your location"); break;
    case SiteFeature::Notifications: wants = QStringLiteral("wants to show notifications"); break;
    case SiteFeature::Camera: wants = QStringLiteral("wants to use your camera"); break;
    case SiteFeature::Microphone: wants = QStringLiteral("wants to use your microphone"); break;
    case SiteFeature::CameraAndMicrophone: wants = QStringLiteral("wants to use your camera and microphone"); break;
    case SiteFeature::Screen: wants = QStringLiteral("wants to see your screen"); break;
    case SiteFeature::MousePointer: wants = QStringLiteral("wants to take over the mouse pointer"); break;
    }
    return QStringLiteral("%1 %2.\n\nAllow it? The answer holds until the program ends.").arg(site, wants);
}

QString certificateWarning(const QString &site, const QString &problem, bool canGoOn)
{
    const QString head = QStringLiteral("The certificate of %1 cannot be trusted:\n%2\n\n").arg(site, problem);
    if (!canGoOn)
        return head + QStringLiteral("The page cannot be shown.");
    return head + QStringLiteral("Someone may be pretending to be this site. Go on to it anyway?"
                                 " The choice holds for this site until the program ends.");
}

namespace {
// Ascending, with 1.0 among the levels; zoomIn and zoomOut both rely on this order.
constexpr std::array<double, 15> ZoomLevels = {0.25, 0.33, 0.5, 0.67, 0.75, 0.8, 0.9, 1.0,
                                                1.1, 1.25, 1.5, 1.75, 2.0, 3.0, 5.0};
} // namespace

double zoomIn(double factor)
{
    // The 0.001 margin makes a factor sitting on a level move past it: 1.0 gives 1.1 and 1.05
    // gives 1.1, while 5.0 or more stays at 5.0.
    for (double level : ZoomLevels)
        if (level > factor + 0.001)
            return level;
    return ZoomLevels.back();
}

double zoomOut(double factor)
{
    // Mirrors zoomIn from the top: 1.0 gives 0.9, and 0.25 or less gives 0.25.
    for (auto it = ZoomLevels.rbegin(); it != ZoomLevels.rend(); ++it)
        if (*it < factor - 0.001)
            return *it;
    return ZoomLevels.front();
}

QString freeFilePath(const QString &folder, const QString &fileName)
{
    const QDir dir(folder);
    // fileName() drops any directories: "../../x.pdf" becomes "x.pdf".
    QString name = QFileInfo(fileName).fileName();   // never a path the server chose
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        name = QStringLiteral("download");
    if (!dir.exists(name))
        return dir.filePath(name);
    // "archive.tar.gz" becomes "archive (1).tar.gz"; a name without a dot gets the number at its end.
    const int dot = name.indexOf(QLatin1Char('.'), 1);
    const QString stem = dot > 0 ? name.left(dot) : name;
    const QString suffix = dot > 0 ? name.mid(dot) : QString();
    // Counts up until a name is free: with "a.pdf" and "a (1).pdf" both taken, this returns "a
    // (2).pdf".
    for (int n = 1;; ++n) {
        const QString candidate = QStringLiteral("%1 (%2)%3").arg(stem).arg(n).arg(suffix);
        if (!dir.exists(candidate))
            return dir.filePath(candidate);
    }
}

QString byteSize(qint64 bytes)
{
    // Kilobytes round to the nearest: 1536 bytes give (1536+512)/1024 = 2 KB, and 1.5 MiB gives
    // "1.5 MB".
    if (bytes < 1024)
        return QStringLiteral("%1 bytes").arg(bytes);
    if (bytes < 1024 * 1024)
        return QStringLiteral("%1 KB").arg((bytes + 512) / 1024);
    return QStringLiteral("%1 MB").arg(double(bytes) / (1024.0 * 1024.0), 0, 'f', 1);
}

QString downloadProgress(qint64 received, qint64 total)
{
    // A total of zero or less means the size is unknown, so only what has arrived is shown.
    if (total <= 0)
        return byteSize(received);
    return QStringLiteral("%1 of %2").arg(byteSize(received), byteSize(total));
}

void DialogGuard::follow(const QUrl &page)
{
    // Count and stop belong to one site: moving to another clears both.
    const QString site = siteName(page);
    if (site != m_site) {
        m_site = site;
        m_shown = 0;
        m_stopped = false;
    }
}

bool DialogGuard::blocked(const QUrl &page) const
{
    // Compares against the last followed site without following, so asking never resets the count.
    return m_stopped && siteName(page) == m_site;
}

bool DialogGuard::offerStop(const QUrl &page)
{
    follow(page);
    // The first dialog on a site brings m_shown to 1, giving false; the second and later ones give
    // true.
    return ++m_shown >= 2;
}

void DialogGuard::stop(const QUrl &page)
{
    // Follows first, so stopping on a new site starts that site's state before setting the stop.
    follow(page);
    m_stopped = true;
}

} // namespace webview
