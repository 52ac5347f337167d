#include "modules/sfile.h"

#include "orderfile/orderfields.h"
#include "orderfile/shopwords.h"

namespace Sfile {
namespace {
platform::Notice problem(const char* message, const QString& focus, bool reveal = false)
{
    return { QString::fromLatin1(message), platform::vbOKOnly, platform::programTitle(), focus, reveal };
}

// The first empty field of the check's part, in the order of the fields.
std::optional<platform::Notice> firstEmpty(const OrderSnapshot& order, orderfields::Check part)
{
    for (const orderfields::Field& f : orderfields::fields()) {
        if (f.check == part && (order.*f.member.text).isEmpty())
            return problem(f.missing, QLatin1String(f.control));
    }
    return std::nullopt;
}
} // namespace

QList<platform::Notice> CheckOrderInfo(const OrderSnapshot& order)
{
    if (std::optional<platform::Notice> p = firstEmpty(order, orderfields::Check::Sender))
        return { *p };
    if (order.cmbcontacttypeListIndex < 0)
        return { problem("You Must select the contact type", QStringLiteral("cmbcontacttype")) };
    QList<platform::Notice> found;
    // A missing wire detail is reported, but the rest of the order is still checked.
    if (shopwords::isWireOrder(order.cmbcontacttypeListIndex)) {
        if (std::optional<platform::Notice> wire = CheckWireInfo(order))
            found.append(*wire);
    }
    std::optional<platform::Notice> next;
    if (order.txtCARCard.isEmpty())
        next = problem("You Must enter the encloser card text", QStringLiteral("txtCARCard"));
    else if (std::optional<platform::Notice> delivery = firstEmpty(order, orderfields::Check::Delivery))
        next = delivery;
    else if (order.chkADDDiscountValue != 0)
        next = CheckDiscountAmount(order);
    else if (order.txtADDTotal.isEmpty())
        next = problem(
            "The Total must be a valid number. Hit recalculate to have all mark items calculated again",
            QStringLiteral("cmdRecalculate"));
    if (next)
        found.append(*next);
    return found;
}

std::optional<platform::Notice> CheckWireInfo(const OrderSnapshot& order)
{
    if (order.cmbPAYWireListIndex < 0)
        return problem("You Must select the Wire type", QStringLiteral("cmbPAYWire"));
    return firstEmpty(order, orderfields::Check::Wire);
}

std::optional<platform::Notice> CheckDiscountAmount(const OrderSnapshot& order)
{
    if (!order.txtADDDiscount.isEmpty())
        return std::nullopt;
    // "Reset form" hides the amount box but leaves the discount box ticked; the message speaks
    // of the box, so it comes back into view and takes the focus.
    return problem("You Must enter the amount of the discount or uncheck the discount box",
        QStringLiteral("txtADDDiscount"), true);
}

} // namespace Sfile
