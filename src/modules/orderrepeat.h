// New orders made from an earlier one, so that a regular customer's order is not keyed again:
// "Repeat order" (a standing order by hand: the same sender, recipient, directions, occasion and
// items with their prices) and the order a reminder starts (the same sender and recipient with
// its directions and the occasion, delivered on this year's date). Each starts from the form as
// a new order leaves it (its dates now) and takes nothing of the earlier order's payment: no card
// number, expiry date or card text, no contact type or wire details.
#pragma once

#include "orderfile/ordersnapshot.h"

namespace orderrepeat {

// The order on the form made again: fresh's values, with the earlier order's sender, recipient
// and directions, occasion and items with their prices; the delivery date and time empty.
OrderSnapshot repeated(const OrderSnapshot& earlier, const OrderSnapshot& fresh);

// The order a reminder starts: fresh's values, with the earlier order's sender, recipient and
// directions and its occasion, to be delivered on deliveryDate (as the form writes a date); the
// delivery time, the items and the totals empty.
OrderSnapshot reminded(const OrderSnapshot& earlier, const OrderSnapshot& fresh, const QString& deliveryDate);

} // namespace orderrepeat
