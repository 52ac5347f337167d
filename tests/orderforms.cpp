/*
 * Fills a fresh form from the complete sample and flattens a form's snapshot into one list of
 * strings, so that two lists taken before and after a step can be compared entry by entry.
 */
#include "orderforms.h"

#include "forms/frmmain.h"
#include "orderfixtures.h"
#include "support/orderentry.h"
#include "support/testsupport.h"

namespace orderfixtures {

forms::frmmain* formWithOrder(const QString& customer)
{
    forms::frmmain* f = testsupport::freshOrderForm();
    if (!f)
        return nullptr;
    // The change replaces only the sample's customer, found by its control name; all other fields
    // stay the sample's.
    orderentry::fillOrder(f, order(Sample::Complete, { { "txtSENCustomer", customer } }));
    return f;
}

QStringList formValues(const forms::frmmain* f)
{
    const OrderSnapshot o = f->takeSnapshot();
    QStringList values { o.txtSENDate, o.txtSENTime, o.txtSENCustomer, o.txtSENAddress, o.txtSENCity,
        o.txtSENState, o.txtSENZip, o.txtSENHomePH, o.txtSENWorkPH, o.txtPAYccnumber, o.txtPAYexpdate,
        o.cmbPAYWireText, o.txtPAYFloristName, o.txtPAYFloristCity, o.txtPAYFloristPH, o.txtPAYPersonSpoke,
        o.txtPAYFloristNumber, QString::number(o.cmbcontacttypeListIndex), o.cmbcontacttypeText, o.occasion,
        o.txtDELDevliverto, o.txtDELAddress, o.txtDELCity, o.txtDELState, o.txtDELZip, o.txtDELHomePH,
        o.txtDELWorkPH, o.txtDELDTime, o.txtDELDDate, QString::number(o.chkADDDiscountValue),
        o.txtADDDiscount, o.txtADDdeliverycharge, o.txtADDRelaycharge, o.lblADDSubtotalresultCaption,
        QString::number(o.chkADDtaxfreeValue), o.lblADDTaxresultCaption, o.txtADDTotal };
    // The bars mark where each list ends: "a", "b" and "c" split as two and one give a, b, |, c,
    // |, but split as one and two a, |, b, c, |. Without them both would read a, b, c.
    values << o.List1 << QStringLiteral("|") << o.List2 << QStringLiteral("|") << o.txtCARCard
           << o.txtCAROther << o.txtDELSpecial << o.txtDELDirections;
    return values;
}

} // namespace orderfixtures
