#pragma once
// What the web view needs of the page engine. The engine (Qt WebEngine) lives in a module
// of its own, loaded the first time a view shows a web address, so a program pays for it
// only once it shows a page: windows that hold only folders, or no view at all, start fast.
#include <QUrl>

class QWidget;

namespace webview {

// The program's own message boxes and file dialogs, for what the engine asks the user:
// the module has no copy of the forms library, and tests script these answers.
class Services {
public:
    virtual ~Services() = default;
    // A message box with the buttons value and result codes of forms::msgBox.
    virtual int messageBox(const QString &text, int buttons, QWidget *owner) = 0;
    // The save dialog, opened on the suggested path; empty when the user cancelled.
    virtual QString saveFileName(const QString &suggestedPath, QWidget *owner) = 0;
};

class PageEngine {
public:
    // The view hears of the engine's progress through this.
    class Client {
    public:
        virtual ~Client() = default;
        virtual void engineUrlChanged() = 0;
        virtual void engineLoadFinished(bool ok) = 0;
        virtual void engineRendererGone() = 0;   // the page's renderer ended abnormally
        // The address the view asked for turned out to be a file to save, not a page.
        virtual void engineNavigationDownloads() = 0;
        virtual Services *services() = 0;        // lives as long as the program
    };

    virtual ~PageEngine() = default;
    virtual QWidget *widget() = 0;               // a child of the view; the view's layout owns it
    virtual QUrl url() const = 0;
    virtual void load(const QUrl &url) = 0;
    virtual void setHtml(const QString &html) = 0;
    virtual void stop() = 0;
    virtual void reload() = 0;
    virtual void back() = 0;
    virtual void forward() = 0;
    virtual int historyIndex() const = 0;
    virtual int historyCount() const = 0;
    virtual QUrl historyUrl(int index) const = 0;
    virtual void goToHistory(int index) = 0;
    // The page now shown was reached by moving in the engine's history (its own Back and
    // Forward, from the page's context menu or a script), not by a new navigation.
    virtual bool movedInHistory() const = 0;
    // The page now shown is the answer to a form the user sent.
    virtual bool showsFormResult() const = 0;
    // The renderer was ended because the page kept asking for dialogs the user had stopped.
    virtual bool endedForDialogLoop() const = 0;
};

// The module's one entry point.
using CreatePageEngine = PageEngine *(*)(QWidget *parent, PageEngine::Client *client);
inline constexpr const char *CreatePageEngineSymbol = "tavolin_create_page_engine";
inline constexpr const char *PageEngineModule = "tavolin_webengine";

} // namespace webview
