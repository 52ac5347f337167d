// The day's two printouts from the Deliveries window, for the paper run: the route sheet of the
// day's deliveries (one block per stop in time order, numbered: the recipient, where, the first
// item and "+N more", the order's file, lines to write the delivery time and who received the
// flowers on; pickups, wired-out and cancelled orders left off) and the list of the orders taken on
// a day with their status, their totals and the sum (cancelled orders listed, in no sum). Both
// print in Verdana 10 points below the page header and never start a page of their own.
#pragma once

#include "modules/daylist.h"
#include "modules/printout.h"

#include <QLocale>

// The route sheet for "Deliveries on", the orders list for "Orders taken on". The route sheet
// heads with the shop's line (shopsettings::heading) when there is one. With a driver, the route
// sheet of the orders out with that driver (the day's rows given).
Printout dayPrintout(const daylist::Day& day, const QLocale& locale, const QString& shop = QString(),
    const QString& driver = QString());

void printRouteSheet(platform::PrintSurface& target, const daylist::Day& day, const QLocale& locale,
    const QString& shop = QString(), const QString& driver = QString());
void printOrdersList(platform::PrintSurface& target, const daylist::Day& day, const QLocale& locale);

// The heading of the day: "Deliveries on Thursday, 6/25/2026" / "Orders taken on ...".
QString dayHeading(const daylist::Day& day, const QLocale& locale);
