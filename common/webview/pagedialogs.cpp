/*
 * Builds and runs the modal dialogs for a page's alert, confirm and prompt and for a site's
 * sign-in. newDialog and messageLabel supply the shared parts. Each ask function makes its widgets
 * as children of the dialog, runs exec(), reads the answers only if the dialog still exists
 * afterwards, and then deletes it.
 */
#include "webview/pagedialogs.h"
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace webview {

namespace {

QDialog *newDialog(QWidget *owner, const QString &title, const QString &name)
{
    // Without an owner there is no window to be modal for, so the dialog blocks the whole
    // application instead.
    auto *dialog = new QDialog(owner);
    dialog->setObjectName(name);
    dialog->setWindowTitle(title);
    dialog->setAccessibleName(title);
    // Modal for its own window only: the program's other windows stay usable.
    dialog->setWindowModality(owner ? Qt::WindowModal : Qt::ApplicationModal);
    return dialog;
}

QLabel *messageLabel(QWidget *parent, const QString &text)
{
    auto *label = new QLabel(text, parent);
    // Plain text, because the message comes from the page: markup in it is shown as written, not
    // rendered.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Gives wrapped text room, so a one-word message still gets a dialog of usable width.
    label->setMinimumWidth(320);
    return label;
}

} // namespace

PageDialogAnswer askPageDialog(QWidget *owner, PageDialogKind kind, const QString &site, const QString &message,
                               const QString &defaultText, bool offerStop)
{
    // The dialog goes away with its window should that close while it is up.
    QPointer<QDialog> dialog = newDialog(owner, QStringLiteral("The page at %1 says").arg(site),
                                         QStringLiteral("pageDialog"));
    auto *layout = new QVBoxLayout(dialog);
    layout->addWidget(messageLabel(dialog, message));
    QLineEdit *input = nullptr;
    // Only a prompt has an input; for the other kinds the answer's text stays empty.
    if (kind == PageDialogKind::Prompt) {
        input = new QLineEdit(defaultText, dialog);
        input->setAccessibleName(QStringLiteral("Answer"));
        layout->addWidget(input);
    }
    QCheckBox *stop = nullptr;
    if (offerStop) {
        stop = new QCheckBox(QStringLiteral("&Stop this page from opening more dialogs"), dialog);
        stop->setObjectName(QStringLiteral("stopDialogs"));
        layout->addWidget(stop);
    }
    // An alert gets only Ok. Escape still rejects it, so accepted comes back false.
    auto *buttons = new QDialogButtonBox(kind == PageDialogKind::Alert ? QDialogButtonBox::Ok
                                                                       : QDialogButtonBox::Ok | QDialogButtonBox::Cancel,
                                         dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(buttons);
    // Ok is the default, so Enter accepts even while focus is in the line edit.
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    if (input)
        input->setFocus();
    else
        buttons->button(QDialogButtonBox::Ok)->setFocus();

    PageDialogAnswer answer;
    // exec() runs a nested event loop, during which the owner window may close and delete the
    // dialog along with input and stop.
    const int result = dialog->exec();
    // Returns before touching input or stop, which died with the dialog; the default answer reads
    // as a cancel.
    if (!dialog)
        return answer;
    answer.accepted = result == QDialog::Accepted;
    if (input)
        answer.text = input->text();
    // stop is null when the box was not offered, giving false.
    answer.stopDialogs = stop && stop->isChecked();
    // Deleted here because its parent is the owner, which lives on; otherwise each dialog would
    // stay behind as a hidden child.
    delete dialog.data();
    return answer;
}

// user is read and written: it prefills the name box. The password box always starts empty, and
// both values are written only on acceptance.
bool askSignIn(QWidget *owner, const QString &site, const QString &realm, QString *user, QString *password)
{
    QPointer<QDialog> dialog = newDialog(owner, QStringLiteral("Sign in"), QStringLiteral("signInDialog"));
    auto *layout = new QVBoxLayout(dialog);
    QString text = QStringLiteral("%1 asks for a user name and password.").arg(site);
    // The site's own words are added only when it gave a realm.
    if (!realm.isEmpty())
        text += QStringLiteral("\nThe site says: \u201C%1\u201D").arg(realm);
    layout->addWidget(messageLabel(dialog, text));
    auto *form = new QFormLayout;
    auto *userBox = new QLineEdit(*user, dialog);
    userBox->setObjectName(QStringLiteral("userName"));
    userBox->setAccessibleName(QStringLiteral("User name"));
    auto *passwordBox = new QLineEdit(dialog);
    passwordBox->setObjectName(QStringLiteral("password"));
    passwordBox->setAccessibleName(QStringLiteral("Password"));
    passwordBox->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("&User name:"), userBox);
    form->addRow(QStringLiteral("&Password:"), passwordBox);
    layout->addLayout(form);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    // Ok keeps its accept role, so Enter and the accepted signal still work under the new label.
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Sign in"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(buttons);
    userBox->setFocus();

    const int result = dialog->exec();
    // If the dialog is already gone, delete on its null pointer does nothing.
    if (!dialog || result != QDialog::Accepted) {
        delete dialog.data();
        return false;
    }
    *user = userBox->text();
    *password = passwordBox->text();
    delete dialog.data();
    return true;
}

} // namespace webview
