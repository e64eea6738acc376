/*
 * Gives each engine page the browser's answers to what the engine asks: sign-in for sites and
 * proxies, certificate errors, site permissions and script dialogs, each shown over the window
 * holding the page's view. Certificate and permission questions are posted with a zero-time timer,
 * so they are asked after the engine's call returns. Their answers go into two process-wide stores
 * shared by every page. Script dialogs pass through the DialogGuard member and dialogBlocked,
 * which can end the renderer of a page that keeps asking. acceptNavigationRequest records the
 * flags the view reads about the last main-frame navigation.
 */
#include "webview/enginepage.h"
#include "webview/pagedialogs.h"
#include "webview/pageengine.h"
#include <QAuthenticator>
#include <QDateTime>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QWebEngineCertificateError>
#include <QWebEngineView>
#include <csignal>

namespace webview {

namespace {

// Result codes and buttons of the program's message box.
constexpr int YesNo = 4, Exclamation = 48, Question = 32, DefaultButton2 = 256, Yes = 6;

// Answers that hold until the program ends: the sites whose certificate the user chose to
// accept, and the permissions given or refused, by site and feature.
QSet<QString> &trustedSites()
{
    // Filled only when the user says Yes to an overridable error. Later overridable errors for
    // that site are then accepted without a question until the program ends.
    static QSet<QString> sites;
    return sites;
}

QHash<QString, bool> &permissionAnswers()
{
    // Keyed as askPermission builds the key: site name, a slash, then the engine's feature number.
    // It holds refusals as well as grants, so each site and feature pair is asked only once.
    static QHash<QString, bool> answers;
    return answers;
}

// Returns false for any feature that has no SiteFeature, and askPermission then refuses it without
// asking. Both desktop capture kinds map to the same Screen question.
bool toSiteFeature(QWebEnginePage::Feature feature, SiteFeature *out)
{
    switch (feature) {
    case QWebEnginePage::Geolocation: *out = SiteFeature::Location; return true;
    case QWebEnginePage::Notifications: *out = SiteFeature::Notifications; return true;
    case QWebEnginePage::MediaVideoCapture: *out = SiteFeature::Camera; return true;
    case QWebEnginePage::MediaAudioCapture: *out = SiteFeature::Microphone; return true;
    case QWebEnginePage::MediaAudioVideoCapture: *out = SiteFeature::CameraAndMicrophone; return true;
    case QWebEnginePage::DesktopVideoCapture:
    case QWebEnginePage::DesktopAudioVideoCapture: *out = SiteFeature::Screen; return true;
    case QWebEnginePage::MouseLock: *out = SiteFeature::MousePointer; return true;
    }
    return false;
}

} // namespace

EnginePage::EnginePage(QWebEngineProfile *profile, QObject *parent, Services *services)
    : QWebEnginePage(profile, parent), m_services(services)
{
    connect(this, &QWebEnginePage::authenticationRequired, this,
            [this](const QUrl &url, QAuthenticator *authenticator) { signIn(url, authenticator, siteName(url)); });
    connect(this, &QWebEnginePage::proxyAuthenticationRequired, this,
            [this](const QUrl &url, QAuthenticator *authenticator, const QString &proxyHost) {
                signIn(url, authenticator, proxyHost);
            });
    connect(this, &QWebEnginePage::certificateError, this, [this](const QWebEngineCertificateError &error) {
        // The copy is what the timer lambda holds and answers once this handler has returned.
        QWebEngineCertificateError decision = error;
        const QString site = siteName(error.url());
        // Only an overridable error uses a remembered Yes; any other error still gets its notice
        // and is rejected.
        if (error.isOverridable() && trustedSites().contains(site)) {
            decision.acceptCertificate();
            return;
        }
        // The question waits for the engine's own work to finish; the answer comes later.
        decision.defer();
        QTimer::singleShot(0, this, [this, decision, site]() mutable {
            // An error that cannot be overridden gets a notice and a rejection. Only an
            // overridable one asks Yes or No, and only Yes trusts the site.
            const bool canGoOn = decision.isOverridable();
            const QString text = certificateWarning(site, decision.description(), canGoOn);
            if (!canGoOn) {
                m_services->messageBox(text, Exclamation, owner());
                decision.rejectCertificate();
                return;
            }
            if (m_services->messageBox(text, YesNo + Exclamation + DefaultButton2, owner()) == Yes) {
                trustedSites().insert(site);
                decision.acceptCertificate();
            } else {
                decision.rejectCertificate();
            }
        });
    });
    connect(this, &QWebEnginePage::featurePermissionRequested, this, [this](const QUrl &origin, Feature feature) {
        // Asked after the engine's call returns, so the page never waits inside it.
        QTimer::singleShot(0, this, [this, origin, feature] { askPermission(origin, feature); });
    });
}

QWidget *EnginePage::owner() const
{
    // Returns null when no view shows the page, and the questions then have no owner window.
    QWebEngineView *view = QWebEngineView::forPage(this);
    return view ? view->window() : nullptr;
}

void EnginePage::askPermission(const QUrl &origin, Feature feature)
{
    SiteFeature what;
    if (!toSiteFeature(feature, &what)) {
        setFeaturePermission(origin, feature, PermissionDeniedByUser);
        return;
    }
    const QString site = siteName(origin);
    // Answers are kept per site and per feature, not per full address, so two pages of one site
    // share an answer.
    const QString key = site + QLatin1Char('/') + QString::number(int(feature));
    auto known = permissionAnswers().constFind(key);
    bool granted;
    if (known != permissionAnswers().constEnd()) {
        granted = *known;
    } else {
        // The answer is stored whichever way it goes, so this site is not asked about this feature
        // again during the run.
        granted = m_services->messageBox(permissionQuestion(site, what), YesNo + Question, owner()) == Yes;
        permissionAnswers().insert(key, granted);
    }
    setFeaturePermission(origin, feature, granted ? PermissionGrantedByUser : PermissionDeniedByUser);
}

void EnginePage::signIn(const QUrl &, QAuthenticator *authenticator, const QString &site)
{
    // The URL is not used. site is either the page's site name or the proxy's host. It is shown
    // with the realm, and the user field starts with any name the authenticator already holds.
    QString user = authenticator->user();
    QString password;
    if (askSignIn(owner(), site, authenticator->realm(), &user, &password)) {
        authenticator->setUser(user);
        authenticator->setPassword(password);
    } else {
        *authenticator = QAuthenticator();   // the engine shows the site's own answer
    }
}

bool EnginePage::dialogBlocked()
{
    // Returns true when this page's dialogs are stopped, so the caller must answer without showing
    // one.
    if (!m_dialogs.blocked(url()))
        return false;
    // A script that asks for dialogs in a loop spins once they are stopped, and its
    // renderer then takes no navigation of the site any more; a few hundred refusals in a
    // moment end that renderer, as a browser ends an unresponsive page.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // Refusals are counted in windows: the count restarts once more than 2000 ms have passed since
    // the window began.
    if (now - m_blockedSince > 2000) {
        m_blockedSince = now;
        m_blockedCalls = 0;
    }
    // Only the 300th refusal in a window acts, so the kill is posted once per window. Refusals
    // after it only raise the count.
    if (++m_blockedCalls == 300) {
        m_endedForLoop = true;
        // The kill waits until the engine's call has returned, and only happens while the page has
        // a renderer pid. endedForDialogLoop stays true until the next main-frame navigation.
        QTimer::singleShot(0, this, [this] {
            if (renderProcessPid() > 0)
                ::kill(pid_t(renderProcessPid()), SIGKILL);
        });
    }
    return true;
}

void EnginePage::javaScriptAlert(const QUrl &securityOrigin, const QString &msg)
{
    if (dialogBlocked())
        return;
    // Whether to offer the stop choice is decided before the dialog is shown. If the user takes
    // it, stop(url()) makes later dialogs for this address end in dialogBlocked.
    const bool offer = m_dialogs.offerStop(url());
    const PageDialogAnswer answer = askPageDialog(owner(), PageDialogKind::Alert, siteName(securityOrigin), msg,
                                                  QString(), offer);
    if (answer.stopDialogs)
        m_dialogs.stop(url());
}

bool EnginePage::javaScriptConfirm(const QUrl &securityOrigin, const QString &msg)
{
    // A blocked confirm answers false, the same as Cancel.
    if (dialogBlocked())
        return false;
    const bool offer = m_dialogs.offerStop(url());
    const PageDialogAnswer answer = askPageDialog(owner(), PageDialogKind::Confirm, siteName(securityOrigin), msg,
                                                  QString(), offer);
    if (answer.stopDialogs)
        m_dialogs.stop(url());
    return answer.accepted;
}

bool EnginePage::javaScriptPrompt(const QUrl &securityOrigin, const QString &msg, const QString &defaultValue,
                                  QString *result)
{
    // A blocked or cancelled prompt returns false and leaves result untouched.
    if (dialogBlocked())
        return false;
    const bool offer = m_dialogs.offerStop(url());
    const PageDialogAnswer answer = askPageDialog(owner(), PageDialogKind::Prompt, siteName(securityOrigin), msg,
                                                  defaultValue, offer);
    if (answer.stopDialogs)
        m_dialogs.stop(url());
    if (answer.accepted)
        *result = answer.text;
    return answer.accepted;
}

bool EnginePage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    // Only main-frame navigations change these flags. Each one clears the dialog-loop mark, and
    // m_movedInHistory is true only for a back or forward step.
    if (isMainFrame) {
        m_endedForLoop = false;
        m_movedInHistory = type == NavigationTypeBackForward;
        // A reload shows the same answer again; anything else replaces it.
        if (type == NavigationTypeFormSubmitted)
            m_formResult = true;
        else if (type != NavigationTypeReload)
            m_formResult = false;
    }
    // Every request is passed on to the base class; this override only records what kind it was.
    return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
}

} // namespace webview
