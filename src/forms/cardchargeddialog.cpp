/*
 * Asks the clerk for the approval code and the initials in one modal dialog. ask() runs it and
 * gives back both texts trimmed; the constructor proposes the initials kept in the user settings,
 * and accept() stores them again when the clerk presses OK.
 */
#include "forms/cardchargeddialog.h"

#include "platform/core/usersettings.h"

#include <QPushButton>

namespace forms {
namespace {

const QString InitialsKey = QStringLiteral("counter/initials");

} // namespace

CardChargedDialog::CardChargedDialog(const QString& what, QWidget* parent)
    : QDialog(parent)
{
    setupUi(this);
    lblOrder->setText(QStringLiteral("The card of %1 was charged on the card terminal. Its order file then "
                                     "keeps only the last four digits of the card number.")
                          .arg(what));
    txtInitials->setText(platform::userSettings().value(InitialsKey).toString());
    connect(buttons, &QDialogButtonBox::accepted, this, &CardChargedDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CardChargedDialog::reject);
    txtApproval->setFocus();
}

void CardChargedDialog::accept()
{
    // Stored before the dialog closes, and on OK only: cancelling goes through reject() and keeps
    // the earlier initials.
    platform::userSettings().setValue(InitialsKey, txtInitials->text().trimmed());
    QDialog::accept();
}

std::optional<CardChargedDialog::Answer> CardChargedDialog::ask(const QString& what, QWidget* parent)
{
    CardChargedDialog dialog(what, parent);
    // An empty approval code after OK still gives an Answer, so nullopt means cancelled and
    // nothing else.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return Answer { dialog.txtApproval->text().trimmed(), dialog.txtInitials->text().trimmed() };
}

} // namespace forms
