#include "modules/orderprintout.h"

#include "orderfile/orderfile.h"
#include "orderfile/ordersnapshot.h"
#include "platform/surface/printsurface.h"

using platform::blanks;
using platform::column;

namespace {
bool isCardSeparator(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('-') || c == QChar::Nbsp
        || c.category() == QChar::Punctuation_Dash;
}
} // namespace

QString cardNumberOnPaper(const QString& text)
{
    // Blanks before and after the number are as typed, and mask nothing.
    qsizetype first = 0;
    qsizetype end = text.size();
    while (first < end && text.at(first).isSpace())
        ++first;
    while (end > first && text.at(end - 1).isSpace())
        --end;
    if (first == end || !text.at(first).isDigit() || !text.at(end - 1).isDigit())
        return text;
    int digits = 0;
    for (qsizetype i = first; i < end; ++i) {
        if (text.at(i).isDigit())
            ++digits;
        else if (!isCardSeparator(text.at(i)))
            return text;
    }
    if (digits < 13 || digits > 19)
        return text;
    QString masked = text;
    int shown = 0;
    for (qsizetype i = end - 1; i >= first; --i) {
        if (masked.at(i).isDigit() && ++shown > 4)
            masked[i] = QLatin1Char('*');
    }
    return masked;
}

QString cardNumberOn(const platform::PrintSurface& surface, const QString& text)
{
    return surface.isPrinter() ? cardNumberOnPaper(text) : text;
}

Printout orderPrintout(const OrderSnapshot& order, const QDate& day)
{
    // Named like the order file, so that the clerk finds the job in the queue and the PDF by it.
    return { orderfile::fileName(day, order.txtSENCustomer), QStringLiteral("The order was not printed"),
        QStringLiteral("The order was saved as a PDF file:"),
        [order](platform::PrintSurface& surface) { printOrder(surface, order); } };
}

void printOrder(platform::PrintSurface& target, const OrderSnapshot& order)
{
    target.setFont(QStringLiteral("Verdana"));
    target.setFontSize(10);

    target.print({});
    target.print({ order.txtSENDate, blanks(6), order.txtSENTime });
    target.print({ order.txtSENCustomer });
    target.print({ order.txtSENAddress });
    target.print({ order.txtSENCity, blanks(3), order.txtSENState, blanks(3), order.txtSENZip });
    target.print({ order.txtSENHomePH, blanks(6), order.txtSENWorkPH });
    target.print({ cardNumberOn(target, order.txtPAYccnumber), blanks(6), order.txtPAYexpdate });
    target.print({ order.cmbcontacttypeText });
    // Positions 2 and above are the three wire contact types.
    if (order.cmbcontacttypeListIndex >= 2) {
        target.print({ order.cmbPAYWireText });
        target.print({ order.txtPAYFloristName });
        target.print({ order.txtPAYFloristCity });
        target.print({ order.txtPAYFloristPH });
        target.print({ order.txtPAYPersonSpoke });
        target.print({ order.txtPAYFloristNumber });
    }
    for (qsizetype i = 0; i < order.List1.size(); ++i)
        target.print({ blanks(6), order.List1.at(i), column(55), order.List2.value(i) });
    target.print({ order.occasion });
    target.print({ order.txtCARCard });
    if (order.occasion == QLatin1String("OptCAR9"))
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
