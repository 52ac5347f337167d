// The order printout behind the preview's "Load PLX": the order's values, one line each, printed
// below whatever stands on the target, in Verdana 10 points. Wire details only for wire orders,
// one line per item with its price at column 55, the occasion by the name of its option, the
// other occasion's description only for "Other". The printout never starts a page of its own. On
// paper (and in a PDF) payment card numbers are masked, in the card field and in every other field
// but the phones (cardNumberOn, textOn); the preview shows them as typed.
#pragma once

#include "modules/printout.h"

#include <QDate>
#include <QString>
#include <QtGlobal>

struct OrderSnapshot;

void printOrder(platform::PrintSurface& target, const OrderSnapshot& order);
// The order printout for the paper run, printed on the day given, which names its job.
Printout orderPrintout(const OrderSnapshot& order, const QDate& day);

// The preview's page header, at the top of each of its pages and of every sheet printed with it:
// "Current Date   " with the date and "Page " with the page number at column 72. The page is
// counted on first; the count stops at the largest number it can hold rather than wrap round.
void printPageHeader(platform::PrintSurface& target, qint16& page);
