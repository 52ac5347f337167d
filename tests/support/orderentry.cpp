#include "support/orderentry.h"

#include "forms/frmmain.h"
#include "platform/controls/controls.h"
#include "support/clerk.h"

namespace orderentry {

void fillOrder(forms::frmmain* f, const OrderSnapshot& o, const QStringList& keep)
{
    const auto fill = [&keep](QWidget* control) { return !keep.contains(control->objectName()); };
    const QList<QPair<QLineEdit*, QString>> texts = {
        { f->txtSENDate, o.txtSENDate },
        { f->txtSENTime, o.txtSENTime },
        { f->txtSENCustomer, o.txtSENCustomer },
        { f->txtSENAddress, o.txtSENAddress },
        { f->txtSENCity, o.txtSENCity },
        { f->txtSENState, o.txtSENState },
        { f->txtSENZip, o.txtSENZip },
        { f->txtSENHomePH, o.txtSENHomePH },
        { f->txtSENWorkPH, o.txtSENWorkPH },
        { f->txtPAYccnumber, o.txtPAYccnumber },
        { f->txtPAYexpdate, o.txtPAYexpdate },
        { f->txtPAYFloristName, o.txtPAYFloristName },
        { f->txtPAYFloristCity, o.txtPAYFloristCity },
        { f->txtPAYFloristPH, o.txtPAYFloristPH },
        { f->txtPAYPersonSpoke, o.txtPAYPersonSpoke },
        { f->txtPAYFloristNumber, o.txtPAYFloristNumber },
        { f->txtDELDevliverto, o.txtDELDevliverto },
        { f->txtDELAddress, o.txtDELAddress },
        { f->txtDELCity, o.txtDELCity },
        { f->txtDELState, o.txtDELState },
        { f->txtDELZip, o.txtDELZip },
        { f->txtDELHomePH, o.txtDELHomePH },
        { f->txtDELWorkPH, o.txtDELWorkPH },
        { f->txtDELDTime, o.txtDELDTime },
        { f->txtDELDDate, o.txtDELDDate },
        { f->txtDELSpecial, o.txtDELSpecial },
        { f->txtDELDirections, o.txtDELDirections },
        { f->txtADDDiscount, o.txtADDDiscount },
        { f->txtADDdeliverycharge, o.txtADDdeliverycharge },
        { f->txtADDRelaycharge, o.txtADDRelaycharge },
        { f->txtADDTotal, o.txtADDTotal },
    };
    for (const auto& [box, text] : texts) {
        if (fill(box))
            box->setText(text);
    }
    if (fill(f->cmbcontacttype)) {
        if (o.cmbcontacttypeListIndex >= 0)
            clerk::pick(f->cmbcontacttype, o.cmbcontacttypeListIndex);
        else
            platform::setComboNoEntry(f->cmbcontacttype, o.cmbcontacttypeText);
    }
    // The wire type box is hidden unless the order is wired, so it is not picked from its list.
    if (fill(f->cmbPAYWire)) {
        const int wire = f->cmbPAYWire->findText(o.cmbPAYWireText);
        if (wire >= 0)
            f->cmbPAYWire->setCurrentIndex(wire);
        else
            platform::setComboNoEntry(f->cmbPAYWire, o.cmbPAYWireText);
    }
    for (QRadioButton* option : { f->OptCAR1, f->OptCAR2, f->OptCAR3, f->OptCAR4, f->OptCAR5, f->OptCAR6,
             f->OptCAR7, f->OptCAR8, f->OptCAR9 }) {
        if (!fill(option))
            continue;
        if (option->objectName() == o.occasion)
            option->click();
        else
            platform::clearOption(option);
    }
    if (fill(f->chkADDDiscount))
        f->chkADDDiscount->setChecked(o.chkADDDiscountValue == 1);
    if (fill(f->chkADDtaxfree))
        f->chkADDtaxfree->setChecked(o.chkADDtaxfreeValue == 1);
    if (fill(f->lblADDSubtotalresult))
        f->lblADDSubtotalresult->setText(o.lblADDSubtotalresultCaption);
    if (fill(f->lblADDTaxresult))
        f->lblADDTaxresult->setText(o.lblADDTaxresultCaption);
    for (const auto& [list, items] : { qMakePair(f->List1, &o.List1), qMakePair(f->List2, &o.List2) }) {
        if (fill(list)) {
            list->clear();
            list->addItems(*items);
        }
    }
    if (fill(f->txtCARCard))
        f->txtCARCard->setPlainText(o.txtCARCard);
    if (fill(f->txtCAROther))
        f->txtCAROther->setPlainText(o.txtCAROther);
}

void addItem(forms::frmmain* f, const QString& item, const QString& price)
{
    clerk::type(f->txtORDItem, item);
    clerk::type(f->txtORDPrice, price);
    clerk::click(f->cmdORDaddtolist);
}

QStringList entries(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out.append(list->item(i)->text());
    return out;
}

QList<QWidget*> wireFields(forms::frmmain* f)
{
    return { f->cmbPAYWire, f->txtPAYFloristName, f->txtPAYFloristCity, f->txtPAYFloristPH,
        f->txtPAYPersonSpoke, f->txtPAYFloristNumber, f->lblPAYFloristName, f->lblPAYFloristCity,
        f->lblPAYFloristPH, f->lblPAYPersonspoke, f->lblPAYFloristNumber };
}

} // namespace orderentry
