#pragma once
// A page of the engine with the browser's answers to what it asks: its dialogs (with the
// way out of a page that opens them without end), sign-in, certificate warnings and the
// site permissions, all asked over the window that holds the page.
#include "webview/pagetexts.h"
#include <QWebEnginePage>

namespace webview {

class Services;

class EnginePage : public QWebEnginePage {
    Q_OBJECT
public:
    EnginePage(QWebEngineProfile *profile, QObject *parent, Services *services);

    Services *services() const { return m_services; }
    bool movedInHistory() const { return m_movedInHistory; }
    bool showsFormResult() const { return m_formResult; }
    // The page kept asking for dialogs after the user stopped them, and its renderer was
    // ended so that the view takes the user's commands again.
    bool endedForDialogLoop() const { return m_endedForLoop; }

protected:
    void javaScriptAlert(const QUrl &securityOrigin, const QString &msg) override;
    bool javaScriptConfirm(const QUrl &securityOrigin, const QString &msg) override;
    bool javaScriptPrompt(const QUrl &securityOrigin, const QString &msg, const QString &defaultValue,
                          QString *result) override;
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;

private:
    QWidget *owner() const;
    void askPermission(const QUrl &origin, Feature feature);
    void signIn(const QUrl &url, QAuthenticator *authenticator, const QString &site);
    bool dialogBlocked();

    Services *m_services;
    DialogGuard m_dialogs;
    bool m_movedInHistory = false;
    bool m_formResult = false;
    int m_blockedCalls = 0;
    qint64 m_blockedSince = 0;
    bool m_endedForLoop = false;
};

} // namespace webview
