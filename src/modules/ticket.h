// The shop's ticket, printed from the order form's "Print ticket...": one sheet per order in three
// parts of a third of the page each, for the three people an order goes to, separated by dashed
// cut lines, each headed in bold with its name. The work ticket is the designer's (the order, how
// it came in and "PICKUP" beside it for a pickup, the wire details, the recipient, the delivery,
// the occasion, the items and their prices, the card, the instructions and whom to ask), the
// delivery slip the driver's (the order's file, where to, when, how to get there, from whom, a
// line to sign; for a pickup the "Pickup" slip: who picks it up and when) and the enclosure card
// the recipient's (the occasion and the card's text, centred). The work ticket's items have the
// order's sums under them, as the order form holds them; the delivery slip heads with the shop's
// line (shopsettings::heading) when there is one. No part prints the card number or
// its expiry date, and a card number typed elsewhere shows its last four alone (orderOn); only the
// work ticket prints prices. Texts wrap inside their part; a part that does not fit its third goes on under
// its heading at the top of a next sheet, the other thirds of that sheet left empty (each part
// that goes on has sheets of its own, in the parts' order). Delivery dates that read as dates show their
// weekday (platform::clock::readDate).
#pragma once

#include "modules/printout.h"
#include "orderfile/ordersnapshot.h"

#include <QDate>
#include <QList>
#include <QString>

// The occasion as the ticket names it: its caption, the description typed for "Other", nothing
// when none is chosen.
QString ticketOccasion(const OrderSnapshot& order);

// Lays the ticket out on the surface, from its top left corner; further sheets start with
// NewPage. day is the day of printing. The order is named by its file (orderName, "6.24Smith.DAT"
// for an order saved or opened), or, for one not yet in a file, by the name the day of printing
// gives it, as the preview's printout does.
void printTicket(platform::PrintSurface& surface, const OrderSnapshot& order, const QDate& day,
    const QString& orderName = QString(), const QString& shop = QString());
// An order and the name of its file, for the tickets of several orders.
struct NamedOrder
{
    OrderSnapshot order;
    QString fileName;
};
// The tickets of the orders as one job, in their order, each from a sheet of its own.
Printout ticketsPrintout(const QList<NamedOrder>& orders, const QDate& day, const QString& jobName,
    const QString& shop = QString());

// The ticket for the paper run: the job "6.25Smith.DAT ticket", the PDF "6.25Smith-ticket.pdf".
Printout ticketPrintout(const OrderSnapshot& order, const QDate& day, const QString& orderName = QString(),
    const QString& shop = QString());
