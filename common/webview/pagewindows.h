#pragma once
// The windows a page opens: a link with target=_blank, window.open() and a form sent to a
// new window each get a window of their own, holding the new page with its opener and,
// for a form, the data sent; and the screen-filling window of a page gone fullscreen.
#include <QPointer>
#include <QWidget>

class QWebEngineView;
class QWebEnginePage;

namespace webview {

class EnginePage;
class Services;

class PageWindow : public QWidget {
    Q_OBJECT
public:
    PageWindow(QWidget *owner, Services *services, const QRect &requested);
    ~PageWindow() override;
    EnginePage *page() const { return m_page; }
    // For a window opened on an empty page that its opener then fills in (window.open('')
    // and document.write): the opener writes into `written`, which no view ever shows,
    // and this window shows a copy of it, relative links resolved against `base`.
    void showCopyOf(QWebEnginePage *written, const QUrl &base);

private:
    QWebEngineView *m_view;
    EnginePage *m_page;
    QPointer<QWebEnginePage> m_written;
    QString m_copied;
    bool m_closing = false;
};

// Holds a page while it fills the screen; gives it back to its view when it goes.
class FullScreenWindow : public QWidget {
    Q_OBJECT
public:
    explicit FullScreenWindow(QWebEngineView *from);
    ~FullScreenWindow() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QWebEngineView *m_view;
    QPointer<QWebEngineView> m_from;
};

} // namespace webview
