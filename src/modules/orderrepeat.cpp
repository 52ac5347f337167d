/*
 * Both new orders begin as a copy of fresh, and the earlier order's parties, directions and
 * occasion are then laid over it field by field, so a field not named here, payment included,
 * stays as fresh has it. repeated() goes on to add the two lists and their subtotal, while
 * reminded() adds only the date it is given.
 */
#include "modules/orderrepeat.h"

namespace orderrepeat {
namespace {

// What every new order takes of the earlier one: who sends, who receives and where, and why.
OrderSnapshot withParties(const OrderSnapshot& earlier, const OrderSnapshot& fresh)
{
    OrderSnapshot o = fresh;
    o.txtSENCustomer = earlier.txtSENCustomer;
    o.txtSENAddress = earlier.txtSENAddress;
    o.txtSENCity = earlier.txtSENCity;
    o.txtSENState = earlier.txtSENState;
    o.txtSENZip = earlier.txtSENZip;
    o.txtSENHomePH = earlier.txtSENHomePH;
    o.txtSENWorkPH = earlier.txtSENWorkPH;
    o.txtDELDevliverto = earlier.txtDELDevliverto;
    o.txtDELAddress = earlier.txtDELAddress;
    o.txtDELCity = earlier.txtDELCity;
    o.txtDELState = earlier.txtDELState;
    o.txtDELZip = earlier.txtDELZip;
    o.txtDELHomePH = earlier.txtDELHomePH;
    o.txtDELWorkPH = earlier.txtDELWorkPH;
    o.txtDELDirections = earlier.txtDELDirections;
    o.occasion = earlier.occasion;
    o.txtCAROther = earlier.txtCAROther;
    // Emptied even where fresh has a value. repeated() leaves both so; reminded() sets the date
    // afterwards, so its assignment has to follow this call.
    o.txtDELDDate.clear();
    o.txtDELDTime.clear();
    return o;
}

} // namespace

OrderSnapshot repeated(const OrderSnapshot& earlier, const OrderSnapshot& fresh)
{
    OrderSnapshot o = withParties(earlier, fresh);
    o.List1 = earlier.List1;
    o.List2 = earlier.List2;
    // The subtotal is what adding those items gave.
    o.lblADDSubtotalresultCaption = earlier.lblADDSubtotalresultCaption;
    return o;
}

OrderSnapshot reminded(const OrderSnapshot& earlier, const OrderSnapshot& fresh, const QString& deliveryDate)
{
    OrderSnapshot o = withParties(earlier, fresh);
    o.txtDELDDate = deliveryDate;
    return o;
}

} // namespace orderrepeat
