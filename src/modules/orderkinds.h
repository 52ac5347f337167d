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

// The city, the state and the zip as one line of an address ("Huntington, WV 25701"); empty when
// there is no city or zip, since the state alone is the form's default, not a place.
inline QString placeLine(const QString& city, const QString& state, const QString& zip)
{
    if (city.trimmed().isEmpty() && zip.trimmed().isEmpty())
        return QString();
    QString line = city.trimmed();
    if (!state.trimmed().isEmpty())
        line += (line.isEmpty() ? QString() : QStringLiteral(", ")) + state.trimmed();
    if (!zip.trimmed().isEmpty())
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + zip.trimmed();
    return line;
}

} // namespace orderkinds
