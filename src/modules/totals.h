// The order's total, as "Recalculate" computes it from the order form: the items' prices (each
// read by its leading number, as the subtotal reads it), less the discount when the discount box
// is ticked, plus the delivery and the wire charges, plus the tax at the shop's rate unless the
// order is tax free. Every amount is taken to whole cents first (half a cent away from zero) and
// summed as whole numbers, and the tax is rounded half away from zero to the cent, so that two
// counters always come to the same cents. What it returns is what the form shows: the total's
// text, the status line that shows the sum, the tax label, or the box that is not a number.
#pragma once

#include "modules/shopsettings.h"
#include "orderfile/ordersnapshot.h"
#include "platform/core/notice.h"

#include <QString>

#include <optional>

namespace totals {

struct Total
{
    qint64 items = 0, discount = 0, delivery = 0, wire = 0, tax = 0, total = 0;
    // "69.06", with a full stop whatever the locale.
    QString totalText;
    // "Total 69.06 = 62.65 items + 2.50 delivery + 3.91 tax at 6 %".
    QString statusLine;
    // The tax label's caption: "NO TAX", or the rate as in ".06 TAX".
    QString taxCaption;
};

struct Result
{
    std::optional<Total> total;
    // Why there is none: the box that is not a number, named, with the focus for it.
    std::optional<platform::Notice> problem;
};

Result Recalculate(const OrderSnapshot& order, const shopsettings::Settings& shop);

// The tax label's caption at a rate: ".06 TAX" at 0.06, ".0725 TAX" at 0.0725, "0 TAX" at none.
QString taxCaption(qint64 rate);

} // namespace totals
