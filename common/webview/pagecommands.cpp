/*
 * Hooks a page view's engine signals and keyboard shortcuts up to the commands every view offers:
 * new windows, full screen, printing, the find bar and zoom. All connections and shortcuts use the
 * view as their context or parent, so they end when the view goes. Printing keeps a "printing"
 * property on the view so that only one print runs at a time, and the printer lives until the
 * engine reports printFinished.
 */
#include "webview/pagecommands.h"
#include "webview/enginepage.h"
#include "webview/findbar.h"
#include "webview/pagetexts.h"
#include "webview/pagewindows.h"
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QShortcut>
#include <QWebEngineFullScreenRequest>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineView>

namespace webview {

namespace {

// The printer is on the heap because view->print() returns before printing ends; it is deleted on
// cancel here, or in the printFinished handler, which also clears the flag.
void print(QWebEngineView *view)
{
    if (view->property("printing").toBool())
        return;   // one at a time: the engine prints a page once
    auto *printer = new QPrinter(QPrinter::HighResolution);
    QPrintDialog dialog(printer, view->window());
    dialog.setObjectName(QStringLiteral("printDialog"));
    dialog.setWindowTitle(QStringLiteral("Print"));
    dialog.setAccessibleName(QStringLiteral("Print"));
    if (dialog.exec() != QDialog::Accepted) {
        delete printer;
        return;
    }
    view->setProperty("printing", true);
    // SingleShotConnection disconnects after the first printFinished, so each print adds exactly
    // one handler for its own printer.
    QObject::connect(view, &QWebEngineView::printFinished, view, [view, printer](bool) {
        view->setProperty("printing", false);
        delete printer;
    }, Qt::SingleShotConnection);
    view->print(printer);
}

void shortcut(QWebEngineView *view, const QKeySequence &keys, const std::function<void()> &action)
{
    // WidgetWithChildrenShortcut makes the key act only while focus is inside this view, so
    // several views in one window don't fight over it.
    auto *key = new QShortcut(keys, view, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    QObject::connect(key, &QShortcut::activated, view, action);
}

} // namespace

void addPageCommands(QWebEngineView *view, Services *services)
{
    QWebEnginePage *page = view->page();

    QObject::connect(page, &QWebEnginePage::newWindowRequested, view,
                     [view, services](QWebEngineNewWindowRequest &request) {
                         auto *window = new PageWindow(view->window(), services, request.requestedGeometry());
                         // An empty page (which the engine names about:blank, or about:blank#blocked
                         // when the page asked for no address at all) is the one its opener writes into.
                         const QUrl url = request.requestedUrl();
                         // The fragment is not part of the path, so about:blank#blocked also
                         // matches here.
                         if (url.isEmpty() || (url.scheme() == QLatin1String("about") && url.path() == QLatin1String("blank"))) {
                             // Made without a parent; showCopyOf reparents it to the new window.
                             auto *written = new EnginePage(view->page()->profile(), nullptr, services);
                             request.openIn(written);
                             window->showCopyOf(written, view->url());
                         } else {
                             request.openIn(window->page());
                         }
                         window->show();
                         window->activateWindow();
                     });

    // Shared so that the toggle-on and toggle-off calls see one pointer. QPointer turns null once
    // the window is deleted, so a later toggle-on makes a fresh one, and toggle-off with no window
    // deletes null, which does nothing.
    auto fullScreen = std::make_shared<QPointer<FullScreenWindow>>();
    QObject::connect(page, &QWebEnginePage::fullScreenRequested, view,
                     [view, fullScreen](QWebEngineFullScreenRequest request) {
                         if (request.toggleOn()) {
                             if (!*fullScreen)
                                 *fullScreen = new FullScreenWindow(view);
                         } else {
                             delete fullScreen->data();
                         }
                         request.accept();
                     });

    QObject::connect(view, &QWebEngineView::printRequested, view, [view] { print(view); });
    shortcut(view, QKeySequence::Print, [view] { print(view); });

    auto *find = new FindBar(view);
    shortcut(view, QKeySequence::Find, [find] { find->open(); });

    const auto in = [view] { view->setZoomFactor(zoomIn(view->zoomFactor())); };
    shortcut(view, QKeySequence::ZoomIn, in);
    // Ctrl+= also zooms in, beside the platform's ZoomIn key.
    shortcut(view, QKeySequence(Qt::CTRL | Qt::Key_Equal), in);
    shortcut(view, QKeySequence::ZoomOut, [view] { view->setZoomFactor(zoomOut(view->zoomFactor())); });
    // 1.0 is one of the zoom levels, so zoomIn and zoomOut step on cleanly from here.
    shortcut(view, QKeySequence(Qt::CTRL | Qt::Key_0), [view] { view->setZoomFactor(1.0); });
}

} // namespace webview
