/*
 * Holds the order's field table and a second list that picks out the rows the order file stores.
 * fields() builds the table once, on its first call; fileFields() walks it once and keeps pointers
 * to the rows marked InFile, in table order. Code that lays out the file loops over those pointers
 * and reaches each value through the row's member pointer, so moving, adding or removing a stored
 * row changes the file's layout. Both lists are constant after they are built and live until the
 * program ends.
 */
#include "orderfile/orderfields.h"

namespace orderfields {
namespace {
using S = OrderSnapshot;
// Short names that keep each table row on one line. The rows are filled by position, so a row that
// sets a later value, such as an end marker, must also spell out the check, message and focus
// before it, even where they equal the defaults.
constexpr Check Sender = Check::Sender;
constexpr Check Wire = Check::Wire;
constexpr Check Delivery = Check::Delivery;
constexpr Check No = Check::No;
constexpr Focus Highlighted = Focus::Highlighted;
constexpr Focus Plain = Focus::Plain;
} // namespace

// The kind and the member's type must agree, which the compiler does not check: the file's writer
// picks the text, number or list pointer by the kind, and the other two are null. Rows with an end
// marker stay together at the end, because the writer puts SectionsStart before the first of them
// and nothing marks a return to single lines. The card number has nine stored rows before it, and
// withCardLineMasked() skips one line end for each, so no row that can take several lines or none
// may come before it. A control can have two rows, as cmbPAYWire and cmbcontacttype do, one stored
// and one form-only.
const QList<Field>& fields()
{
    // clang-format off
    static const QList<Field> table = {
        { "txtSENDate", Kind::Text, &S::txtSENDate, "Date", Sender, "You Must enter the Order Date" },
        { "txtSENTime", Kind::Text, &S::txtSENTime, "Time", Sender, "You Must enter the Order Time" },
        { "txtSENCustomer", Kind::Text, &S::txtSENCustomer, "Customer", Sender, "You Must enter the Customer's Name", Highlighted },
        { "txtSENAddress", Kind::Text, &S::txtSENAddress, "Customer address", Sender, "You Must enter the Customer's Address", Highlighted },
        { "txtSENCity", Kind::Text, &S::txtSENCity, "Customer city", Sender, "You Must enter the City", Highlighted },
        { "txtSENState", Kind::Text, &S::txtSENState, "Customer state/province", Sender, "You Must enter the State", Highlighted },
        { "txtSENZip", Kind::Text, &S::txtSENZip, "Customer zip", Sender, "You Must enter the Zip", Highlighted },
        { "txtSENHomePH", Kind::Text, &S::txtSENHomePH, "Customer home phone", Sender, "You Must enter the Home Phone Number", Highlighted },
        { "txtSENWorkPH", Kind::Text, &S::txtSENWorkPH, "Customer work phone", Sender, "You Must enter the Work Phone Number", Highlighted },
        { "txtPAYccnumber", Kind::Text, &S::txtPAYccnumber, "Card Number/ House Account/ Check Number", No, nullptr, Highlighted },
        { "txtPAYexpdate", Kind::Text, &S::txtPAYexpdate, "EXP. Date", No, nullptr, Highlighted },
        // The wire type is checked by its position in the list, which the file does not hold.
        { "cmbPAYWire", Kind::ComboText, &S::cmbPAYWireText, "Wire type" },
        formOnly({ "cmbPAYWire", Kind::ListIndex, &S::cmbPAYWireListIndex, "Wire type" }),
        { "txtPAYFloristName", Kind::Text, &S::txtPAYFloristName, "Florist Name", Wire, "You Must enter the FloralShop Name", Highlighted },
        { "txtPAYFloristCity", Kind::Text, &S::txtPAYFloristCity, "Florist City", Wire, "You Must enter the FloralShop City", Highlighted },
        { "txtPAYFloristPH", Kind::Text, &S::txtPAYFloristPH, "Florist Phone", Wire, "You Must enter the FloralShop Phone Number", Highlighted },
        { "txtPAYPersonSpoke", Kind::Text, &S::txtPAYPersonSpoke, "Person Spoken to", Wire, "You Must enter the FloralShop Employee spoken to", Highlighted },
        { "txtPAYFloristNumber", Kind::Text, &S::txtPAYFloristNumber, "Florist Number", Wire, "You Must enter the FloralShop Number", Highlighted },
        { "cmbcontacttype", Kind::ListIndex, &S::cmbcontacttypeListIndex, "Contact type" },
        // The printout shows the contact type's text; the file holds its position alone.
        formOnly({ "cmbcontacttype", Kind::ComboText, &S::cmbcontacttypeText, "Contact type" }),
        { "OptCAR", Kind::Occasion, &S::occasion, "Card occasion" },
        { "txtDELDevliverto", Kind::Text, &S::txtDELDevliverto, "Deliver to", Delivery, "You Must enter the Delivery Reciepient", Highlighted },
        { "txtDELAddress", Kind::Text, &S::txtDELAddress, "Delivery address", Delivery, "You Must enter the Delivery Address", Highlighted },
        { "txtDELCity", Kind::Text, &S::txtDELCity, "Delivery city", Delivery, "You Must enter the Delivery City", Highlighted },
        { "txtDELState", Kind::Text, &S::txtDELState, "Delivery state/province", Delivery, "You Must enter the Delivery State", Highlighted },
        { "txtDELZip", Kind::Text, &S::txtDELZip, "Delivery zip", Delivery, "You Must enter the Delivery Zip", Highlighted },
        { "txtDELHomePH", Kind::Text, &S::txtDELHomePH, "Delivery home phone", Delivery, "You Must enter the Delivery Home Phone Number", Highlighted },
        { "txtDELWorkPH", Kind::Text, &S::txtDELWorkPH, "Delivery work phone", Delivery, "You Must enter the Delivery Work Phone Number", Highlighted },
        { "txtDELDTime", Kind::Text, &S::txtDELDTime, "Delivery Time", Delivery, "You Must enter the Delivery Time", Highlighted },
        { "txtDELDDate", Kind::Text, &S::txtDELDDate, "Delivery Date", Delivery, "You Must enter the Delivery Date", Highlighted },
        { "chkADDDiscount", Kind::CheckValue, &S::chkADDDiscountValue, "Discount" },
        // The discount amount and the total have checks of their own (Sfile).
        { "txtADDDiscount", Kind::Text, &S::txtADDDiscount, "Discount amount" },
        { "txtADDdeliverycharge", Kind::Text, &S::txtADDdeliverycharge, "Delivery charge" },
        { "txtADDRelaycharge", Kind::Text, &S::txtADDRelaycharge, "Wire charge" },
        { "lblADDSubtotalresult", Kind::Caption, &S::lblADDSubtotalresultCaption, "Subtotal" },
        { "chkADDtaxfree", Kind::CheckValue, &S::chkADDtaxfreeValue, "Tax free" },
        { "lblADDTaxresult", Kind::Caption, &S::lblADDTaxresultCaption, "Tax" },
        { "txtADDTotal", Kind::Text, &S::txtADDTotal, "Total" },
        { "List1", Kind::List, &S::List1, "Item description", No, nullptr, Plain, "***END LIST1***" },
        { "List2", Kind::List, &S::List2, "Item price", No, nullptr, Plain, "***END LIST2***" },
        { "txtCARCard", Kind::MultiLine, &S::txtCARCard, "Encloser Card", No, nullptr, Highlighted, "***END CARD***" },
        { "txtCAROther", Kind::MultiLine, &S::txtCAROther, "Other description", No, nullptr, Plain, "***END OTHER DESCRIPTION***" },
        { "txtDELSpecial", Kind::Section, &S::txtDELSpecial, "Special Instructions", No, nullptr, Highlighted, "***END SPECIAL***" },
        { "txtDELDirections", Kind::Section, &S::txtDELDirections, "Directions", No, nullptr, Highlighted, "***END DIRECTIONS***", Reset::Kept },
    };
    // clang-format on
    return table;
}

// Positions here differ from those in fields() once a form-only row has been passed:
// txtPAYFloristName is at index 13 there and 12 here, counted from 0.
const QList<const Field*>& fileFields()
{
    // The lambda runs on the first call only. It calls fields(), so the table is complete before
    // the first pointer to it is taken, and it is destroyed after this list.
    static const QList<const Field*> rows = [] {
        QList<const Field*> out;
        // The loop variable has to be a reference: the address of a copy would dangle as soon as
        // the loop moved on, while the table's own rows stay where they are.
        for (const Field& f : fields()) {
            if (f.stored == Stored::InFile)
                out.append(&f);
        }
        return out;
    }();
    return rows;
}

} // namespace orderfields
