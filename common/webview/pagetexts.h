#pragma once
// What the view says when a page asks something of the user, and the small rules behind
// those questions: kept apart from the engine so they can be checked without it.
#include <QString>
#include <QUrl>
#include <QVector>

namespace webview {

// The site as the user knows it: the host, with the port when the address names one
// ("127.0.0.1:8080"); the whole address for those without a host.
QString siteName(const QUrl &url);

// What a site may ask to use.
enum class SiteFeature { Location, Notifications, Camera, Microphone, CameraAndMicrophone, Screen, MousePointer };
QString permissionQuestion(const QString &site, SiteFeature feature);

// The warning for a certificate the engine does not trust; `canGoOn` when the user may
// still choose to see the site.
QString certificateWarning(const QString &site, const QString &problem, bool canGoOn);

// The zoom levels that Ctrl+plus and Ctrl+minus step through.
double zoomIn(double factor);
double zoomOut(double factor);

// Where a download goes when the folder already holds the suggested name: "report (1).pdf".
QString freeFilePath(const QString &folder, const QString &fileName);

// "1.5 MB of 4.0 MB", "300 KB", as the download list shows sizes.
QString byteSize(qint64 bytes);
QString downloadProgress(qint64 received, qint64 total);

// Counts a page's dialogs: from the second one on, the user is offered to stop more, and
// once stopped the site shows no more until it is left.
class DialogGuard {
public:
    bool blocked(const QUrl &page) const;
    // Call before showing a dialog; true when that dialog should offer the stop.
    bool offerStop(const QUrl &page);
    void stop(const QUrl &page);

private:
    QString m_site;
    int m_shown = 0;
    bool m_stopped = false;
    void follow(const QUrl &page);
};

} // namespace webview
