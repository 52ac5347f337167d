// What the order check tells the clerk, as the clerk is to read it, for every test of the check
// (below the forms, tst_ordercore, and on the form, tst_ordercheck): the required boxes in the
// order the chain tests them, each with its message, and the chain's other messages. Written out
// from what the clerk reads, not taken from the program's field table, so that a changed message
// fails the tests.
#pragma once

#include <QString>

#include <cstring>

namespace checkmessages {

// Which part of the chain tests a box: the sender's, the other florist's details (wire orders
// only), the card, the delivery.
enum class Part {
    Sender,
    Wire,
    Card,
    Delivery,
};

struct Required
{
    const char* control;
    const char* message;
    Part part;
};

inline constexpr Required required[] = {
    { "txtSENDate", "You Must enter the Order Date", Part::Sender },
    { "txtSENTime", "You Must enter the Order Time", Part::Sender },
    { "txtSENCustomer", "You Must enter the Customer's Name", Part::Sender },
    { "txtSENAddress", "You Must enter the Customer's Address", Part::Sender },
    { "txtSENCity", "You Must enter the City", Part::Sender },
    { "txtSENState", "You Must enter the State", Part::Sender },
    { "txtSENZip", "You Must enter the Zip", Part::Sender },
    { "txtSENHomePH", "You Must enter the Home Phone Number", Part::Sender },
    { "txtSENWorkPH", "You Must enter the Work Phone Number", Part::Sender },
    { "txtPAYFloristName", "You Must enter the FloralShop Name", Part::Wire },
    { "txtPAYFloristCity", "You Must enter the FloralShop City", Part::Wire },
    { "txtPAYFloristPH", "You Must enter the FloralShop Phone Number", Part::Wire },
    { "txtPAYPersonSpoke", "You Must enter the FloralShop Employee spoken to", Part::Wire },
    { "txtPAYFloristNumber", "You Must enter the FloralShop Number", Part::Wire },
    { "txtCARCard", "You Must enter the encloser card text", Part::Card },
    { "txtDELDevliverto", "You Must enter the Delivery Reciepient", Part::Delivery },
    { "txtDELAddress", "You Must enter the Delivery Address", Part::Delivery },
    { "txtDELCity", "You Must enter the Delivery City", Part::Delivery },
    { "txtDELState", "You Must enter the Delivery State", Part::Delivery },
    { "txtDELZip", "You Must enter the Delivery Zip", Part::Delivery },
    { "txtDELHomePH", "You Must enter the Delivery Home Phone Number", Part::Delivery },
    { "txtDELWorkPH", "You Must enter the Delivery Work Phone Number", Part::Delivery },
    { "txtDELDTime", "You Must enter the Delivery Time", Part::Delivery },
    { "txtDELDDate", "You Must enter the Delivery Date", Part::Delivery },
};

// The message of a required box, by its control's name.
inline QString of(const char* control)
{
    for (const Required& r : required) {
        if (std::strcmp(r.control, control) == 0)
            return QString::fromLatin1(r.message);
    }
    qFatal("no required box %s", control);
}

inline const QString contactType = QStringLiteral("You Must select the contact type");
inline const QString wireType = QStringLiteral("You Must select the Wire type");
inline const QString discount
    = QStringLiteral("You Must enter the amount of the discount or uncheck the discount box");
inline const QString total = QStringLiteral(
    "The Total must be a valid number. Hit recalculate to have all mark items calculated again");

} // namespace checkmessages
