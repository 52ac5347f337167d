/*
 * Writes an order as plain lines on a print surface, one value or group of values to a line. The
 * surface decides what may be shown: printOrder asks orderOn for the order as that surface may
 * have it, and prints from the result alone. orderPrintout wraps the same call as a job, so paper
 * and preview share one layout. printPageHeader stands apart and keeps its count in the caller's
 * variable.
 */
#include "modules/orderprintout.h"

#include "orderfile/cardnumbers.h"
#include "orderfile/orderfields.h"
#include "orderfile/orderfile.h"
#include "orderfile/ordersnapshot.h"
#include "orderfile/shopwords.h"
#include "platform/core/clock.h"
#include "platform/surface/printsurface.h"

#include <limits>

using platform::blanks;
using platform::column;

QString cardNumberOn(const platform::PrintSurface& surface, const QString& text)
{
    return surface.isPrinter() ? orderfile::maskedCardField(text) : text;
}

QString textOn(const platform::PrintSurface& surface, const QString& text)
{
    return surface.isPrinter() ? orderfile::maskedCardNumbers(text) : text;
}

// Goes by the table of fields, so a text or list added to the table is masked without a change
// here. The rule hangs on control names: the card field is known by its exact name, and a phone by
// the ending "PH". A member that has no entry in the table passes through unchanged.
OrderSnapshot orderOn(const platform::PrintSurface& surface, const OrderSnapshot& order)
{
    if (!surface.isPrinter())
        return order;
    // Masks go into this copy while the values are read from the order given, which stays as
    // typed.
    OrderSnapshot shown = order;
    for (const orderfields::Field& field : orderfields::fields()) {
        const QLatin1String control(field.control);
        if (field.member.text && control == QLatin1String("txtPAYccnumber"))
            shown.*field.member.text = orderfile::maskedCardField(order.*field.member.text);
        // A phone is ten digits or so, never a card number; nothing of it is masked.
        else if (field.member.text && !control.endsWith(QLatin1String("PH")))
            shown.*field.member.text = orderfile::maskedCardNumbers(order.*field.member.text);
        else if (field.member.list) {
            for (QString& entry : shown.*field.member.list)
                entry = orderfile::maskedCardNumbers(entry);
        }
    }
    return shown;
}

// The callback holds its own copy of the order, so later changes to the caller's order do not
// reach the print. It is still unmasked there; printOrder masks it once the surface is known.
Printout orderPrintout(const OrderSnapshot& order, const QDate& day)
{
    // Named like the order file, so that the clerk finds the job in the queue and the PDF by it.
    return { orderfile::fileName(day, order.txtSENCustomer), QString(),
        QStringLiteral("The order was not printed"), QStringLiteral("The order was saved as a PDF file:"),
        QStringLiteral("Order"), [order](platform::PrintSurface& surface) { printOrder(surface, order); } };
}

void printOrder(platform::PrintSurface& target, const OrderSnapshot& typed)
{
    // Every line below must print from this order; one that used the typed order would put a full
    // card number on paper.
    const OrderSnapshot order = orderOn(target, typed);
    target.setFont(QStringLiteral("Verdana"));
    target.setFontSize(10);

    target.print({});
    target.print({ order.txtSENDate, blanks(6), order.txtSENTime });
    target.print({ order.txtSENCustomer });
    target.print({ order.txtSENAddress });
    target.print({ order.txtSENCity, blanks(3), order.txtSENState, blanks(3), order.txtSENZip });
    target.print({ order.txtSENHomePH, blanks(6), order.txtSENWorkPH });
    target.print({ order.txtPAYccnumber, blanks(6), order.txtPAYexpdate });
    target.print({ order.cmbcontacttypeText });
    if (shopwords::isWireOrder(order.cmbcontacttypeListIndex)) {
        target.print({ order.cmbPAYWireText });
        target.print({ order.txtPAYFloristName });
        target.print({ order.txtPAYFloristCity });
        target.print({ order.txtPAYFloristPH });
        target.print({ order.txtPAYPersonSpoke });
        target.print({ order.txtPAYFloristNumber });
    }
    // A price list shorter than the item list gives an empty price, since value() allows an index
    // past the end where at() does not.
    for (qsizetype i = 0; i < order.List1.size(); ++i)
        target.print({ blanks(6), order.List1.at(i), column(55), order.List2.value(i) });
    target.print({ order.occasion });
    target.print({ order.txtCARCard });
    if (order.occasion == shopwords::otherOccasion())
        target.print({ order.txtCAROther });
    target.print({ order.txtDELDevliverto });
    target.print({ order.txtDELAddress });
    target.print({ order.txtDELCity });
    target.print({ order.txtDELState });
    target.print({ order.txtDELZip });
    target.print({ order.txtDELHomePH });
    target.print({ order.txtDELWorkPH });
    target.print({ order.txtDELDDate });
    target.print({ order.txtDELDTime });
    target.print({ order.txtDELSpecial });
    target.print({ order.txtDELDirections });
    target.print({ order.txtADDDiscount });
    target.print({ order.txtADDdeliverycharge });
    target.print({ order.txtADDRelaycharge });
    target.print({ order.lblADDSubtotalresultCaption });
    target.print({ order.lblADDTaxresultCaption });
    target.print({ order.txtADDTotal });
}

// A count that starts at 0 prints "Page 1"; at 32767 it stays there, and further pages repeat that
// number.
void printPageHeader(platform::PrintSurface& target, qint16& page)
{
    if (page < std::numeric_limits<qint16>::max())
        ++page;
    // The line is left open so that the page number lands on it.
    target.print({ QStringLiteral("Current Date   ") + platform::clock::ddMmmYyyyNow(), platform::zone() },
        platform::LineEnd::Open);
    target.print({ platform::column(72), QStringLiteral("Page ") + QString::number(page) });
}
