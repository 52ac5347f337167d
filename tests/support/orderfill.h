// A complete walk-in order keyed into the order form: every text box filled, "Walk in" picked
// from the contact types, wire type 1, a total, no discount and no items. Tests change from
// there what their case needs.
#pragma once

#include <QStringList>

namespace forms {
class frmmain;
}

namespace orderfill {

// Fills every text box except those named in `except` (they keep what they hold).
void fillOrder(forms::frmmain* form, const QStringList& except = {});

} // namespace orderfill
