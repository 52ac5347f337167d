#include "support/orderentry.h"

#include "forms/frmmain.h"
#include "support/clerk.h"

namespace orderentry {

void fillOrder(forms::frmmain* f, const QStringList& except)
{
    const QList<QPair<QLineEdit*, QString>> texts = {
        { f->txtSENDate, "6/25/2026" },
        { f->txtSENTime, "2:05:09 PM" },
        { f->txtSENCustomer, "Ann Smith" },
        { f->txtSENAddress, "12 Main St" },
        { f->txtSENCity, "Wheeling" },
        { f->txtSENState, "WV" },
        { f->txtSENZip, "26003" },
        { f->txtSENHomePH, "304-555-0101" },
        { f->txtSENWorkPH, "304-555-0102" },
        { f->txtPAYccnumber, "4111111111111111" },
        { f->txtPAYexpdate, "12/27" },
        { f->txtPAYFloristName, "Bloom & Co" },
        { f->txtPAYFloristCity, "Pittsburgh" },
        { f->txtPAYFloristPH, "412-555-0199" },
        { f->txtPAYPersonSpoke, "Dana" },
        { f->txtPAYFloristNumber, "FTD-4471" },
        { f->txtDELDevliverto, "Mary Smith" },
        { f->txtDELAddress, "9 Elm St" },
        { f->txtDELCity, "Wheeling" },
        { f->txtDELState, "WV" },
        { f->txtDELZip, "26003" },
        { f->txtDELHomePH, "304-555-0111" },
        { f->txtDELWorkPH, "304-555-0112" },
        { f->txtDELDTime, "3:00 PM" },
        { f->txtDELDDate, "6/26/2026" },
        { f->txtDELSpecial, "Ring twice" },
        { f->txtDELDirections, "Blue house" },
        { f->txtADDdeliverycharge, "5.00" },
        { f->txtADDRelaycharge, "2.00" },
        { f->txtADDTotal, "42.50" },
    };
    for (const auto& [box, text] : texts) {
        if (!except.contains(box->objectName()))
            box->setText(text);
    }
    if (!except.contains(QStringLiteral("txtCARCard")))
        f->txtCARCard->setPlainText(QStringLiteral("Happy birthday, Mom!"));
    if (!except.contains(QStringLiteral("cmbcontacttype")))
        clerk::pick(f->cmbcontacttype, 0);
    // The wire type box is hidden for a walk-in order, so it cannot be picked from its list.
    if (!except.contains(QStringLiteral("cmbPAYWire")))
        f->cmbPAYWire->setCurrentIndex(0);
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
