/*
 * Gives the page engine one static Services object that sends message boxes and the save dialog to
 * the forms library. It also passes mailto: addresses to the desktop's own handler.
 */
#include "webview/engineservices.h"
#include "forms/filedialog.h"
#include "forms/msgbox.h"
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace webview {

namespace {

class FormsServices : public Services {
public:
    int messageBox(const QString &text, int buttons, QWidget *owner) override
    {
        return forms::msgBox(text, buttons, QString(), QString(), 0, owner);
    }

    QString saveFileName(const QString &suggestedPath, QWidget *owner) override
    {
        // Splits the suggestion into folder and name for the dialog. The folder is created first
        // so the dialog can open in it. An empty string means cancelled, which is what
        // startDownload checks for.
        const QFileInfo suggested(suggestedPath);
        forms::FileDialogRequest request;
        request.mode = forms::FileDialogRequest::Save;
        request.title = QStringLiteral("Save File");
        request.filter = QStringLiteral("All Files (*.*)|*.*");
        request.fileName = suggested.fileName();
        request.initialFolder = suggested.absolutePath();
        request.confirmOverwrite = true;
        request.owner = owner;
        QDir().mkpath(request.initialFolder);
        const forms::FileDialogResult result = forms::showFileDialog(request);
        return result.accepted ? result.fileName : QString();
    }
};

} // namespace

Services *engineServices()
{
    static FormsServices services;
    return &services;
}

bool isDesktopAddress(const QUrl &url)
{
    // Only the mailto scheme counts, compared in any letter case.
    return url.scheme().compare(QLatin1String("mailto"), Qt::CaseInsensitive) == 0;
}

void openOnDesktop(const QUrl &url)
{
    QDesktopServices::openUrl(url);
}

} // namespace webview
