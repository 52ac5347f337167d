// The order printout behind the preview's "Load PLX": the order's values, one line each, printed
// below whatever stands on the target, in Verdana 10 points. Wire details only for wire orders,
// one line per item with its price at column 55, the occasion by the name of its option, the
// other occasion's description only for "Other". The printout never starts a page of its own.
#pragma once

struct OrderSnapshot;

namespace platform {
class PrintTarget;
}

void printOrder(platform::PrintTarget& target, const OrderSnapshot& order);
