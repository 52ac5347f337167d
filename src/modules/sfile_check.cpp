#include "modules/sfile.h"

#include "forms/formrefs.h"
#include "platform/controls.h"
#include "platform/dialogs.h"

namespace Sfile {
namespace {
struct TextStep
{
    QLineEdit* box;
    const char* message;
};

void report(const char* message, QWidget* focusTarget)
{
    platform::MsgBox(QString::fromLatin1(message), platform::vbOKOnly, QStringLiteral("PLX Stemledger"));
    platform::setFocusIfVisible(focusTarget);
}

// Reports the first empty box of the steps; true when one was empty.
template <size_t N> bool firstEmpty(const TextStep (&steps)[N])
{
    for (const TextStep& step : steps) {
        if (step.box->text().isEmpty()) {
            report(step.message, step.box);
            return true;
        }
    }
    return false;
}
} // namespace

void CheckOrderInfo()
{
    forms::frmmain* f = frmmain.get();
    if (!f)
        return;
    const TextStep sender[] = {
        { f->txtSENDate, "You Must enter the Order Date" },
        { f->txtSENTime, "You Must enter the Order Time" },
        { f->txtSENCustomer, "You Must enter the Customer's Name" },
        { f->txtSENAddress, "You Must enter the Customer's Address" },
        { f->txtSENCity, "You Must enter the City" },
        { f->txtSENState, "You Must enter the State" },
        { f->txtSENZip, "You Must enter the Zip" },
        { f->txtSENHomePH, "You Must enter the Home Phone Number" },
        { f->txtSENWorkPH, "You Must enter the Work Phone Number" },
    };
    if (firstEmpty(sender))
        return;
    if (f->cmbcontacttype->currentIndex() < 0) {
        report("You Must select the contact type", f->cmbcontacttype);
        return;
    }
    // A missing wire detail is reported, but the rest of the order is still checked.
    if (f->cmbcontacttype->currentIndex() >= 2)
        CheckWireInfo();
    if (f->txtCARCard->toPlainText().isEmpty()) {
        report("You Must enter the encloser card text", f->txtCARCard);
        return;
    }
    const TextStep delivery[] = {
        { f->txtDELDevliverto, "You Must enter the Delivery Reciepient" },
        { f->txtDELAddress, "You Must enter the Delivery Address" },
        { f->txtDELCity, "You Must enter the Delivery City" },
        { f->txtDELState, "You Must enter the Delivery State" },
        { f->txtDELZip, "You Must enter the Delivery Zip" },
        { f->txtDELHomePH, "You Must enter the Delivery Home Phone Number" },
        { f->txtDELWorkPH, "You Must enter the Delivery Work Phone Number" },
        { f->txtDELDTime, "You Must enter the Delivery Time" },
        { f->txtDELDDate, "You Must enter the Delivery Date" },
    };
    if (firstEmpty(delivery))
        return;
    if (platform::checkValue(f->chkADDDiscount) != 0) {
        CheckDiscountAmount();
        return;
    }
    if (f->txtADDTotal->text().isEmpty())
        report("The Total must be a valid number. Hit recalculate to have all mark items calculated again",
            f->cmdRecalculate);
}

void CheckWireInfo()
{
    forms::frmmain* f = frmmain.get();
    if (!f)
        return;
    if (f->cmbPAYWire->currentIndex() < 0) {
        report("You Must select the Wire type", f->cmbPAYWire);
        return;
    }
    const TextStep wire[] = {
        { f->txtPAYFloristName, "You Must enter the FloralShop Name" },
        { f->txtPAYFloristCity, "You Must enter the FloralShop City" },
        { f->txtPAYFloristPH, "You Must enter the FloralShop Phone Number" },
        { f->txtPAYPersonSpoke, "You Must enter the FloralShop Employee spoken to" },
        { f->txtPAYFloristNumber, "You Must enter the FloralShop Number" },
    };
    firstEmpty(wire);
}

void CheckDiscountAmount()
{
    forms::frmmain* f = frmmain.get();
    if (!f)
        return;
    if (!f->txtADDDiscount->text().isEmpty())
        return;
    // "Reset form" hides the amount box but leaves the discount box ticked; the message speaks
    // of the box, so it comes back into view and takes the focus.
    f->txtADDDiscount->show();
    report("You Must enter the amount of the discount or uncheck the discount box", f->txtADDDiscount);
}

} // namespace Sfile
