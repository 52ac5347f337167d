/*
 * Copies what the widgets of the order form hold at the time of the call into a plain struct,
 * which later edits on the form do not reach. Single-line texts go over as they stand, with no
 * trimming or parsing. Lists, multi-line boxes and the group of occasion buttons each have a
 * helper, since no single getter gives their value in the form the struct needs.
 */
#include "modules/ordersnapshot.h"

#include "forms/frmmain.h"
#include "platform/controls.h"

#include <QTextDocument>

namespace {
// A long order holds thousands of entries: the texts are moved into a list made at its full size
// rather than appended one by one.
QStringList entries(const QListWidget* list)
{
    const int count = list->count();
    QStringList out(count);
    // The pointer holds only while the list keeps its size. Each slot below count exists already
    // as an empty string, and with no entries the loop never runs.
    QString* const texts = out.data();
    for (int i = 0; i < count; ++i)
        texts[i] = list->item(i)->text();
    return out;
}

// toPlainText() turns no-break spaces into plain ones; the raw text keeps every character and
// marks line breaks as paragraph or line separators.
QString multiLineText(const QPlainTextEdit* box)
{
    QString text = box->document()->toRawText();
    // One character replaces one character, so the length stays the same and positions do not
    // shift.
    for (QChar& c : text) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = QLatin1Char('\n');
    }
    return text;
}

QString chosenOccasion(const forms::frmmain& f)
{
    const QRadioButton* options[] = { f.OptCAR1, f.OptCAR2, f.OptCAR3, f.OptCAR4, f.OptCAR5, f.OptCAR6,
        f.OptCAR7, f.OptCAR8, f.OptCAR9 };
    // The first checked button ends the search. Its object name is passed on rather than its
    // caption, so captions can be reworded without touching printOrder().
    for (const QRadioButton* option : options) {
        if (option->isChecked())
            return option->objectName();
    }
    return QString();
}
} // namespace

// Reads widgets directly, so it has to run on the GUI thread, as Qt requires.
OrderSnapshot takeSnapshot(const forms::frmmain& f)
{
    OrderSnapshot s;
    s.txtSENDate = f.txtSENDate->text();
    s.txtSENTime = f.txtSENTime->text();
    s.txtSENCustomer = f.txtSENCustomer->text();
    s.txtSENAddress = f.txtSENAddress->text();
    s.txtSENCity = f.txtSENCity->text();
    s.txtSENState = f.txtSENState->text();
    s.txtSENZip = f.txtSENZip->text();
    s.txtSENHomePH = f.txtSENHomePH->text();
    s.txtSENWorkPH = f.txtSENWorkPH->text();
    s.txtPAYccnumber = f.txtPAYccnumber->text();
    s.txtPAYexpdate = f.txtPAYexpdate->text();
    // Counted from 0, and -1 when nothing is selected. printOrder() adds the wire lines from 2
    // upwards, so reordering the box's entries changes what is printed.
    s.cmbcontacttypeListIndex = f.cmbcontacttype->currentIndex();
    s.cmbcontacttypeText = f.cmbcontacttype->currentText();
    s.cmbPAYWireText = f.cmbPAYWire->currentText();
    s.txtPAYFloristName = f.txtPAYFloristName->text();
    s.txtPAYFloristCity = f.txtPAYFloristCity->text();
    s.txtPAYFloristPH = f.txtPAYFloristPH->text();
    s.txtPAYPersonSpoke = f.txtPAYPersonSpoke->text();
    s.txtPAYFloristNumber = f.txtPAYFloristNumber->text();
    s.occasion = chosenOccasion(f);
    s.txtDELDevliverto = f.txtDELDevliverto->text();
    s.txtDELAddress = f.txtDELAddress->text();
    s.txtDELCity = f.txtDELCity->text();
    s.txtDELState = f.txtDELState->text();
    s.txtDELZip = f.txtDELZip->text();
    s.txtDELHomePH = f.txtDELHomePH->text();
    s.txtDELWorkPH = f.txtDELWorkPH->text();
    s.txtDELDTime = f.txtDELDTime->text();
    s.txtDELDDate = f.txtDELDDate->text();
    s.txtDELSpecial = f.txtDELSpecial->text();
    s.txtDELDirections = f.txtDELDirections->text();
    s.chkADDDiscountValue = platform::checkValue(f.chkADDDiscount);
    s.txtADDDiscount = f.txtADDDiscount->text();
    s.txtADDdeliverycharge = f.txtADDdeliverycharge->text();
    s.txtADDRelaycharge = f.txtADDRelaycharge->text();
    // The subtotal, like the tax below, is the text the label shows; nothing is calculated here.
    s.lblADDSubtotalresultCaption = f.lblADDSubtotalresult->text();
    s.chkADDtaxfreeValue = platform::checkValue(f.chkADDtaxfree);
    s.lblADDTaxresultCaption = f.lblADDTaxresult->text();
    s.txtADDTotal = f.txtADDTotal->text();
    // The two lists are read separately and belong together only by position: entry i of List2 is
    // printed beside entry i of List1.
    s.List1 = entries(f.List1);
    s.List2 = entries(f.List2);
    s.txtCARCard = multiLineText(f.txtCARCard);
    s.txtCAROther = multiLineText(f.txtCAROther);
    return s;
}
