/*
 * Puts an order's values straight onto the order form's controls and reads lists back from it, so
 * a test can start from a known form without keying each box. Most values are set on the widget
 * directly, while the contact type, the occasion and new items go through the same picks, clicks
 * and typing that a user makes. The controls are reached through testsupport::ui(), and nothing is
 * kept between calls.
 */
#include "support/orderentry.h"

#include "forms/frmmain.h"
#include "platform/controls/controls.h"
#include "support/clerk.h"
#include "support/testsupport.h"

using testsupport::ui;

namespace orderentry {

// Works in a fixed order: text boxes, contact type, wire type, occasion, check boxes, computed
// labels, item lists, then the two card texts. Subtotal and tax are copied from the order as text,
// never worked out here, so an order whose sums do not add up reaches the form as it is.
void fillOrder(forms::frmmain* f, const OrderSnapshot& o, const QStringList& keep)
{
    // Compares object names exactly, so a misspelt name in keep protects nothing and gives no
    // warning.
    const auto fill = [&keep](QWidget* control) { return !keep.contains(control->objectName()); };
    const QList<QPair<QLineEdit*, QString>> texts = {
        { ui(f)->txtSENDate, o.txtSENDate },
        { ui(f)->txtSENTime, o.txtSENTime },
        { ui(f)->txtSENCustomer, o.txtSENCustomer },
        { ui(f)->txtSENAddress, o.txtSENAddress },
        { ui(f)->txtSENCity, o.txtSENCity },
        { ui(f)->txtSENState, o.txtSENState },
        { ui(f)->txtSENZip, o.txtSENZip },
        { ui(f)->txtSENHomePH, o.txtSENHomePH },
        { ui(f)->txtSENWorkPH, o.txtSENWorkPH },
        { ui(f)->txtPAYccnumber, o.txtPAYccnumber },
        { ui(f)->txtPAYexpdate, o.txtPAYexpdate },
        { ui(f)->txtPAYFloristName, o.txtPAYFloristName },
        { ui(f)->txtPAYFloristCity, o.txtPAYFloristCity },
        { ui(f)->txtPAYFloristPH, o.txtPAYFloristPH },
        { ui(f)->txtPAYPersonSpoke, o.txtPAYPersonSpoke },
        { ui(f)->txtPAYFloristNumber, o.txtPAYFloristNumber },
        { ui(f)->txtDELDevliverto, o.txtDELDevliverto },
        { ui(f)->txtDELAddress, o.txtDELAddress },
        { ui(f)->txtDELCity, o.txtDELCity },
        { ui(f)->txtDELState, o.txtDELState },
        { ui(f)->txtDELZip, o.txtDELZip },
        { ui(f)->txtDELHomePH, o.txtDELHomePH },
        { ui(f)->txtDELWorkPH, o.txtDELWorkPH },
        { ui(f)->txtDELDTime, o.txtDELDTime },
        { ui(f)->txtDELDDate, o.txtDELDDate },
        { ui(f)->txtDELSpecial, o.txtDELSpecial },
        { ui(f)->txtDELDirections, o.txtDELDirections },
        { ui(f)->txtADDDiscount, o.txtADDDiscount },
        { ui(f)->txtADDdeliverycharge, o.txtADDdeliverycharge },
        { ui(f)->txtADDRelaycharge, o.txtADDRelaycharge },
        { ui(f)->txtADDTotal, o.txtADDTotal },
    };
    // setText() emits textChanged but not textEdited, so anything on the form that listens only
    // for typing does not run.
    for (const auto& [box, text] : texts) {
        if (fill(box))
            box->setText(text);
    }
    // An index of 0 or more is a row of the list; a negative one means the text was not taken from
    // the list.
    if (fill(ui(f)->cmbcontacttype)) {
        if (o.cmbcontacttypeListIndex >= 0)
            clerk::pick(ui(f)->cmbcontacttype, o.cmbcontacttypeListIndex);
        else
            platform::setComboNoEntry(ui(f)->cmbcontacttype, o.cmbcontacttypeText);
    }
    // The wire type box is hidden unless the order is wired, so it is not picked from its list.
    if (fill(ui(f)->cmbPAYWire)) {
        // findText() matches the whole text and its case by default, and gives -1 when no row has
        // it.
        const int wire = ui(f)->cmbPAYWire->findText(o.cmbPAYWireText);
        if (wire >= 0)
            ui(f)->cmbPAYWire->setCurrentIndex(wire);
        else
            platform::setComboNoEntry(ui(f)->cmbPAYWire, o.cmbPAYWireText);
    }
    // The order names its occasion by the button's object name: "OptCAR3" clicks the third button
    // and clears the other eight. A name that fits none of the nine leaves all of them cleared,
    // apart from those in keep.
    for (QRadioButton* option : { ui(f)->OptCAR1, ui(f)->OptCAR2, ui(f)->OptCAR3, ui(f)->OptCAR4,
             ui(f)->OptCAR5, ui(f)->OptCAR6, ui(f)->OptCAR7, ui(f)->OptCAR8, ui(f)->OptCAR9 }) {
        if (!fill(option))
            continue;
        if (option->objectName() == o.occasion)
            option->click();
        else
            platform::clearOption(option);
    }
    // Only the value 1 ticks the box; any other number unticks it.
    if (fill(ui(f)->chkADDDiscount))
        ui(f)->chkADDDiscount->setChecked(o.chkADDDiscountValue == 1);
    if (fill(ui(f)->chkADDtaxfree))
        ui(f)->chkADDtaxfree->setChecked(o.chkADDtaxfreeValue == 1);
    if (fill(ui(f)->lblADDSubtotalresult))
        ui(f)->lblADDSubtotalresult->setText(o.lblADDSubtotalresultCaption);
    if (fill(ui(f)->lblADDTaxresult))
        ui(f)->lblADDTaxresult->setText(o.lblADDTaxresultCaption);
    // The lists are held by pointer, so the order's items are not copied into the pairs. Each
    // widget is emptied first, so filling the form twice does not double its rows.
    for (const auto& [list, items] :
        { qMakePair(ui(f)->List1, &o.List1), qMakePair(ui(f)->List2, &o.List2) }) {
        if (fill(list)) {
            list->clear();
            list->addItems(*items);
        }
    }
    if (fill(ui(f)->txtCARCard))
        ui(f)->txtCARCard->setPlainText(o.txtCARCard);
    if (fill(ui(f)->txtCAROther))
        ui(f)->txtCAROther->setPlainText(o.txtCAROther);
}

// Both boxes must be filled before the click, since the click is what takes them into the list.
void addItem(forms::frmmain* f, const QString& item, const QString& price)
{
    clerk::type(ui(f)->txtORDItem, item);
    clerk::type(ui(f)->txtORDPrice, price);
    clerk::click(ui(f)->cmdORDaddtolist);
}

// Goes from the top row down; a list without rows gives an empty result.
QStringList entries(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out.append(list->item(i)->text());
    return out;
}

// The wire type box comes first, then the five text boxes, then their five labels in the same
// order.
QList<QWidget*> wireFields(forms::frmmain* f)
{
    return { ui(f)->cmbPAYWire, ui(f)->txtPAYFloristName, ui(f)->txtPAYFloristCity, ui(f)->txtPAYFloristPH,
        ui(f)->txtPAYPersonSpoke, ui(f)->txtPAYFloristNumber, ui(f)->lblPAYFloristName,
        ui(f)->lblPAYFloristCity, ui(f)->lblPAYFloristPH, ui(f)->lblPAYPersonspoke,
        ui(f)->lblPAYFloristNumber };
}

} // namespace orderentry
