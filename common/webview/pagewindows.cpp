#include "webview/pagewindows.h"
#include "webview/enginepage.h"
#include "webview/engineprofile.h"
#include "webview/pagecommands.h"
#include <QAction>
#include <QCloseEvent>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineView>

namespace webview {

PageWindow::PageWindow(QWidget *owner, Services *services, const QRect &requested) : QWidget(owner, Qt::Window)
{
    // A child of the window that asked, so it stays usable while that one is modal and
    // goes away with it.
    setObjectName(QStringLiteral("pageWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAccessibleName(QStringLiteral("Page window"));
    setWindowTitle(QStringLiteral("New page"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_view = new QWebEngineView(this);
    m_view->setObjectName(QStringLiteral("engine"));
    m_view->setAccessibleName(QStringLiteral("Web page"));
    m_page = new EnginePage(pageProfile(services), m_view, services);
    m_view->setPage(m_page);
    layout->addWidget(m_view);
    addPageCommands(m_view, services);
    connect(m_page, &QWebEnginePage::titleChanged, this, [this](const QString &title) {
        setWindowTitle(title.isEmpty() ? QStringLiteral("New page") : title);
    });
    connect(m_page, &QWebEnginePage::windowCloseRequested, this, &QWidget::close);
    auto *closeKey = new QShortcut(QKeySequence::Close, this);
    connect(closeKey, &QShortcut::activated, this, &QWidget::close);

    QSize size = requested.size();
    const QRect screen = (owner ? owner->screen() : this->screen())->availableGeometry();
    if (size.width() < 200 || size.height() < 150)
        size = QSize(800, 600);
    resize(size.boundedTo(screen.size()));
    const QRect over = owner ? owner->frameGeometry() : screen;
    move(over.center() - QPoint(width() / 2, height() / 2));
}

void PageWindow::showCopyOf(QWebEnginePage *written, const QUrl &base)
{
    // The engine (Qt WebEngine 6.4) ends the program when a view shows a page whose first,
    // empty document a script has touched, which is what an opener writing into its new
    // window does. So the written page stays without a view, and its content is copied
    // here whenever it changes, until it goes to an address of its own.
    written->setParent(this);
    m_written = written;
    connect(written, &QWebEnginePage::windowCloseRequested, this, &QWidget::close);
    auto *poll = new QTimer(this);
    connect(poll, &QTimer::timeout, this, [this, written, base, poll] {
        const QUrl at = written->url();
        if (!at.isEmpty() && at.scheme() != QLatin1String("about")) {
            poll->stop();
            m_page->load(at);
            return;
        }
        QPointer<PageWindow> self = this;
        written->toHtml([self, base](const QString &html) {
            if (self && !self->m_closing && html != self->m_copied) {
                self->m_copied = html;
                self->m_page->setHtml(html, base);
            }
        });
    });
    poll->start(250);
}

PageWindow::~PageWindow()
{
    // A page that goes answers the copies still owed with nothing, there and then. The
    // written page goes first, while this window, its view and its page are whole, and the
    // answers are turned away.
    m_closing = true;
    delete m_written;
}

FullScreenWindow::FullScreenWindow(QWebEngineView *from) : QWidget(from->window(), Qt::Window), m_from(from)
{
    setObjectName(QStringLiteral("fullScreenPage"));
    setAccessibleName(QStringLiteral("Page in full screen"));
    setWindowTitle(from->title().isEmpty() ? QStringLiteral("Full screen") : from->title());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_view = new QWebEngineView(this);
    m_view->setAccessibleName(QStringLiteral("Web page"));
    layout->addWidget(m_view);
    QWebEnginePage *page = from->page();
    m_view->setPage(page);
    // Escape leaves, as it does in any browser; the page hears that it left.
    auto *leave = new QAction(this);
    leave->setShortcut(Qt::Key_Escape);
    connect(leave, &QAction::triggered, page, [page] { page->triggerAction(QWebEnginePage::ExitFullScreen); });
    addAction(leave);
    setGeometry(from->window()->screen()->geometry());
    showFullScreen();
    activateWindow();
    m_view->setFocus();
}

void FullScreenWindow::closeEvent(QCloseEvent *event)
{
    // Closed by the window manager: leave full screen the page's way, which ends this window.
    event->ignore();
    m_view->page()->triggerAction(QWebEnginePage::ExitFullScreen);
}

FullScreenWindow::~FullScreenWindow()
{
    if (m_from) {
        m_from->setPage(m_view->page());
        m_from->setFocus();
    }
}

} // namespace webview
