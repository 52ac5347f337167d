/*
 * Runs two modal dialogs, built afresh on the stack for each call, and hands the clerk's answer
 * back as plain values. Each function first looks at its own sink, a function kept in a static; a
 * sink that is set answers in its place and no widget is made. Otherwise exec() blocks until the
 * dialog is accepted or rejected, and the answer is read from the widgets before the dialog goes
 * out of scope and deletes them.
 */
#include "platform/session/sharedialogs.h"

#include "platform/session/dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

#include <utility>

namespace platform {
namespace {

ListSink& listSink()
{
    static ListSink s;
    return s;
}

LoginSink& loginSink()
{
    static LoginSink s;
    return s;
}

} // namespace

int chooseFromList(QWidget* parent, const QString& title, const QString& prompt, const QStringList& items)
{
    if (listSink())
        return listSink()(prompt, items);
    QDialog dialog(parent);
    dialog.setWindowTitle(title);
    auto* layout = new QVBoxLayout(&dialog);
    auto* label = new QLabel(prompt, &dialog);
    auto* list = new QListWidget(&dialog);
    list->setObjectName(QStringLiteral("lstOrders"));
    list->addItems(items);
    // The first row starts as the current one, so Open without a click returns 0. An empty list
    // has no current row, so accepting it returns -1, the same as a cancel.
    list->setCurrentRow(items.isEmpty() ? -1 : 0);
    label->setBuddy(list);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Open | QDialogButtonBox::Cancel, &dialog);
    layout->addWidget(label);
    layout->addWidget(list);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // Activating a row accepts the dialog just as the Open button does, with that row as the
    // current one.
    QObject::connect(list, &QListWidget::itemActivated, &dialog, &QDialog::accept);
    dialog.resize(dialog.sizeHint().width() + 120, 360);
    const bool chosen = dialog.exec() == QDialog::Accepted;
    if (parent)
        parent->activateWindow();
    return chosen ? list->currentRow() : -1;
}

void setListSink(ListSink sink)
{
    listSink() = std::move(sink);
}

std::optional<LoginAnswer> askLogin(
    QWidget* parent, const QString& prompt, const QString& user, const QString& rememberNote)
{
    // The sink is given neither the parent nor the user name, so a test sees only the prompt and
    // the note.
    if (loginSink())
        return loginSink()(prompt, rememberNote);
    // Without a parent the dialog belongs to the active window, but only a parent passed in is
    // activated again afterwards.
    QDialog dialog(parent ? parent : QApplication::activeWindow());
    dialog.setWindowTitle(applicationTitle());
    auto* layout = new QVBoxLayout(&dialog);
    auto* text = new QLabel(prompt, &dialog);
    text->setWordWrap(true);
    layout->addWidget(text);
    auto* form = new QFormLayout;
    auto* userBox = new QLineEdit(user, &dialog);
    userBox->setObjectName(QStringLiteral("txtLoginUser"));
    auto* domainBox = new QLineEdit(&dialog);
    domainBox->setObjectName(QStringLiteral("txtLoginDomain"));
    auto* passwordBox = new QLineEdit(&dialog);
    passwordBox->setObjectName(QStringLiteral("txtLoginPassword"));
    passwordBox->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("&User:"), userBox);
    form->addRow(QStringLiteral("&Domain:"), domainBox);
    form->addRow(QStringLiteral("&Password:"), passwordBox);
    layout->addLayout(form);
    auto* remember = new QCheckBox(QStringLiteral("&Remember in the desktop's keyring"), &dialog);
    remember->setObjectName(QStringLiteral("chkLoginRemember"));
    layout->addWidget(remember);
    // The clerk cannot tick a disabled box, so with a note the answer's remember comes back false.
    if (!rememberNote.isEmpty()) {
        remember->setChecked(false);
        remember->setEnabled(false);
        auto* note = new QLabel(rememberNote, &dialog);
        note->setWordWrap(true);
        layout->addWidget(note);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    (user.isEmpty() ? userBox : passwordBox)->setFocus();
    const bool given = dialog.exec() == QDialog::Accepted;
    if (parent)
        parent->activateWindow();
    if (!given)
        return std::nullopt;
    // The texts go back as typed, untrimmed. Accepting with empty fields still gives an answer;
    // here only a rejected dialog gives none.
    return LoginAnswer { userBox->text(), domainBox->text(), passwordBox->text(), remember->isChecked() };
}

void setLoginSink(LoginSink sink)
{
    loginSink() = std::move(sink);
}

} // namespace platform
