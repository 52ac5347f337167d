// What kind of work an order is for the shop, by its fields: a wired-out order, which the other
// florist makes and delivers, and a pickup, which has no address to go to. The Deliveries window,
// the route sheet and the tickets all ask these.
#pragma once

#include <QString>

namespace orderkinds {

// The contact types "Wire out(Walk in)" and "Wire out(Phone in)", positions 3 and 4 of the list.
inline bool isWiredOut(int contactType)
{
    return contactType == 3 || contactType == 4;
}

// No delivery address: the flowers are picked up. What else the delivery fields hold (the form's
// state "WV" is there from the start) makes no address to go to.
inline bool isPickup(const QString& address)
{
    return address.trimmed().isEmpty();
}

} // namespace orderkinds
