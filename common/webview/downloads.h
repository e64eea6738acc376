#pragma once
// Downloads: the save dialog, then the small list window that shows each file's progress,
// with a message when one fails.
#include <QWidget>

class QWebEngineDownloadRequest;
class QVBoxLayout;

namespace webview {

class Services;

// What the profile does with every download a page or the user starts.
void startDownload(QWebEngineDownloadRequest *download, Services *services);

class DownloadList : public QWidget {
    Q_OBJECT
public:
    // The list of the window, made the first time that window starts a download.
    static DownloadList *of(QWidget *owner);
    void add(QWebEngineDownloadRequest *download, Services *services);

private:
    explicit DownloadList(QWidget *owner);
    QVBoxLayout *m_rows;
};

} // namespace webview
