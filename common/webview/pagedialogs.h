#pragma once
// The dialogs a page opens: alert(), confirm() and prompt(), and the sign-in a site asks for.
// Each is window-modal over the window that holds the page, centred over it, and named
// for screen readers.
#include <QString>

class QWidget;

namespace webview {

struct PageDialogAnswer {
    bool accepted = false;
    QString text;            // what the user typed into a prompt
    bool stopDialogs = false;
};

enum class PageDialogKind { Alert, Confirm, Prompt };

// `offerStop` adds the box that stops further dialogs from the page.
PageDialogAnswer askPageDialog(QWidget *owner, PageDialogKind kind, const QString &site, const QString &message,
                               const QString &defaultText, bool offerStop);

// The user name and password for a site; false when the user cancelled.
bool askSignIn(QWidget *owner, const QString &site, const QString &realm, QString *user, QString *password);

} // namespace webview
