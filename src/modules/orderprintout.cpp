#include "modules/orderprintout.h"

#include "modules/ordersnapshot.h"
#include "platform/printtarget.h"

using platform::blanks;
using platform::column;

void printOrder(platform::PrintTarget& target, const OrderSnapshot& order)
{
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
