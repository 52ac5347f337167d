#include "modules/orderprintout.h"

#include "orderfile/orderfile.h"
#include "orderfile/ordersnapshot.h"
#include "orderfile/shopwords.h"
#include "platform/core/clock.h"
#include "platform/surface/printsurface.h"

#include <QList>

#include <algorithm>
#include <limits>

using platform::blanks;
using platform::column;

namespace {
// What stands between the digit groups of a card number as clerks type it: blanks, dashes, dots,
// slashes, underscores, parentheses.
bool isCardSeparator(QChar c)
{
    return c.isSpace() || c.category() == QChar::Punctuation_Dash || c == QLatin1Char('.')
        || c == QLatin1Char('/') || c == QLatin1Char('_') || c == QLatin1Char('(') || c == QLatin1Char(')');
}

// A card number is this many digits or more; the last ones show.
constexpr int CardDigits = 13;
constexpr int ShownDigits = 4;
// Separators in a row that still join two digit groups into one number.
constexpr int JoiningSeparators = 2;
} // namespace

QString cardNumberOnPaper(const QString& text)
{
    // A field of nothing but digits and separators is one number, however far apart its groups.
    const bool numberOnly
        = std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit() || isCardSeparator(c); });
    const qsizetype joining = numberOnly ? text.size() : JoiningSeparators;
    QString masked = text;
    qsizetype i = 0;
    while (i < text.size()) {
        if (!text.at(i).isDigit()) {
            ++i;
            continue;
        }
        // One run of digit groups: the positions of its digits.
        QList<qsizetype> digits;
        qsizetype next = i;
        while (next < text.size() && text.at(next).isDigit()) {
            digits.append(next++);
            qsizetype after = next;
            while (after < text.size() && after - next < joining && isCardSeparator(text.at(after)))
                ++after;
            if (after > next && after < text.size() && text.at(after).isDigit())
                next = after;
        }
        if (digits.size() >= CardDigits) {
            for (qsizetype d = 0; d < digits.size() - ShownDigits; ++d)
                masked[digits.at(d)] = QLatin1Char('*');
        }
        i = next;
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
    return { orderfile::fileName(day, order.txtSENCustomer), QString(),
        QStringLiteral("The order was not printed"), QStringLiteral("The order was saved as a PDF file:"),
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
    if (shopwords::isWireOrder(order.cmbcontacttypeListIndex)) {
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

void printPageHeader(platform::PrintSurface& target, qint16& page)
{
    if (page < std::numeric_limits<qint16>::max())
        ++page;
    target.print({ QStringLiteral("Current Date   ") + platform::clock::ddMmmYyyyNow(), platform::zone() },
        platform::LineEnd::Open);
    target.print({ platform::column(72), QStringLiteral("Page ") + QString::number(page) });
}
