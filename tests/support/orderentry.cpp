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

OrderSnapshot walkInOrder()
{
    OrderSnapshot o;
    o.txtSENDate = QStringLiteral("6/25/2026");
    o.txtSENTime = QStringLiteral("2:05:09 PM");
    o.txtSENCustomer = QStringLiteral("Ann Smith");
    o.txtSENAddress = QStringLiteral("12 Main St");
    o.txtSENCity = QStringLiteral("Wheeling");
    o.txtSENState = QStringLiteral("WV");
    o.txtSENZip = QStringLiteral("26003");
    o.txtSENHomePH = QStringLiteral("304-555-0101");
    o.txtSENWorkPH = QStringLiteral("304-555-0102");
    o.txtPAYccnumber = QStringLiteral("4111111111111111");
    o.txtPAYexpdate = QStringLiteral("12/27");
    o.cmbcontacttypeListIndex = 0;
    o.cmbPAYWireText = QStringLiteral("1");
    o.txtPAYFloristName = QStringLiteral("Bloom & Co");
    o.txtPAYFloristCity = QStringLiteral("Pittsburgh");
    o.txtPAYFloristPH = QStringLiteral("412-555-0199");
    o.txtPAYPersonSpoke = QStringLiteral("Dana");
    o.txtPAYFloristNumber = QStringLiteral("FTD-4471");
    o.txtDELDevliverto = QStringLiteral("Mary Smith");
    o.txtDELAddress = QStringLiteral("9 Elm St");
    o.txtDELCity = QStringLiteral("Wheeling");
    o.txtDELState = QStringLiteral("WV");
    o.txtDELZip = QStringLiteral("26003");
    o.txtDELHomePH = QStringLiteral("304-555-0111");
    o.txtDELWorkPH = QStringLiteral("304-555-0112");
    o.txtDELDTime = QStringLiteral("3:00 PM");
    o.txtDELDDate = QStringLiteral("6/26/2026");
    o.txtDELSpecial = QStringLiteral("Ring twice");
    o.txtDELDirections = QStringLiteral("Blue house");
    o.txtADDdeliverycharge = QStringLiteral("5.00");
    o.txtADDRelaycharge = QStringLiteral("2.00");
    o.txtADDTotal = QStringLiteral("42.50");
    o.txtCARCard = QStringLiteral("Happy birthday, Mom!");
    return o;
}

OrderSnapshot wireOrder(int moreItems)
{
    OrderSnapshot o;
    o.txtSENDate = QStringLiteral("6/25/2026");
    o.txtSENTime = QStringLiteral("2:05:09 PM");
    o.txtSENCustomer = QStringLiteral("Jane Smith");
    o.txtSENAddress = QStringLiteral("12 Elm St");
    o.txtSENCity = QStringLiteral("Wheeling");
    o.txtSENState = QStringLiteral("WV");
    o.txtSENZip = QStringLiteral("26003");
    o.txtSENHomePH = QStringLiteral("304-555-0101");
    o.txtPAYccnumber = QStringLiteral("4111111111111111");
    o.txtPAYexpdate = QStringLiteral("09/27");
    o.cmbcontacttypeListIndex = 2;
    o.cmbPAYWireText = QStringLiteral("1");
    o.txtPAYFloristName = QStringLiteral("Bloom & Co");
    o.occasion = QStringLiteral("OptCAR9");
    o.txtDELDevliverto = QStringLiteral("Mary Jones");
    o.txtDELAddress = QStringLiteral("3 Oak Ave");
    o.txtDELState = QStringLiteral("WV");
    o.txtDELDTime = QStringLiteral("2:05:09 PM");
    o.txtDELDDate = QStringLiteral("6/25/2026");
    o.txtDELSpecial = QStringLiteral("Ring twice");
    o.lblADDSubtotalresultCaption = QStringLiteral("41.25");
    o.lblADDTaxresultCaption = QStringLiteral(".06 TAX");
    o.txtADDTotal = QStringLiteral("43.73");
    o.List1 = QStringList { QStringLiteral("Red roses"), QStringLiteral("Vase"), QStringLiteral("Balloon") };
    o.List2 = QStringList { QStringLiteral("25.00"), QStringLiteral("12.50"), QStringLiteral("3.75") };
    for (int i = 1; i <= moreItems; ++i) {
        o.List1.append(QStringLiteral("Item %1").arg(i));
        o.List2.append(QStringLiteral("%1.00").arg(i));
    }
    o.txtCARCard = QStringLiteral("Love, Jane");
    o.txtCAROther = QStringLiteral("Shop anniversary");
    return o;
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
