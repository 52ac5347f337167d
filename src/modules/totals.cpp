/*
 * Adds up an order in whole cents and words the result for the form. Recalculate takes the amounts
 * box by box and stops at the first one it can't use, so its result holds either a problem or a
 * total, not both. Item prices pass through priceCents, which goes by the leading number; the
 * discount and the two charges go straight to readCents and are refused when that yields nothing.
 * The tax comes after them because it is worked out from their cents.
 */
#include "modules/totals.h"

#include "platform/core/numbers.h"

#include <cmath>

namespace totals {

namespace {
// Beyond this (ten thousand million dollars) an order's sums are not computed: the tax's product
// stays far inside 64 bits.
constexpr qint64 SumLimit = 1'000'000'000'000;

// A price's leading number in cents, from its 15 significant digits, the way the subtotal label
// shows it: 1.005 is 1.01, not the binary fraction just below it.
std::optional<qint64> priceCents(const QString& price)
{
    const double value = platform::leadingNumber(price);
    // Under 1e8 a price has at most eight digits before the point, so 15 significant digits leave
    // several decimals and the text needs no exponent.
    if (!std::isfinite(value) || std::fabs(value) >= 1e8)
        return std::nullopt;
    // Below a ten-thousandth the text would take an exponent; it is no cent either way.
    if (std::fabs(value) < 1e-4)
        return 0;
    return shopsettings::readCents(QString::number(value, 'g', 15));
}

QString part(qint64 cents, const QString& what)
{
    const QString amount = shopsettings::centsText(cents < 0 ? -cents : cents);
    return (cents < 0 ? QStringLiteral(" - ") : QStringLiteral(" + ")) + amount + QLatin1Char(' ') + what;
}

// The rate as a percentage: 6, 7.25.
QString percent(qint64 rate)
{
    // Millionths are ten-thousandths of a percent.
    return shopsettings::rateText(rate * 100);
}
} // namespace

QString taxCaption(qint64 rate)
{
    QString text = shopsettings::rateText(rate);
    if (text.startsWith(QLatin1String("0.")))
        text.remove(0, 1);
    return text + QStringLiteral(" TAX");
}

Result Recalculate(const OrderSnapshot& order, const shopsettings::Settings& shop)
{
    Result result;
    const auto notNumber = [&](const QString& what, const QString& text, const char* box) {
        result.problem = platform::Notice(QStringLiteral("%1 \"%2\" is not a number.").arg(what, text),
            platform::vbInformation, platform::programTitle(), QLatin1String(box));
        return result;
    };
    const auto tooLarge = [&](const char* box) {
        result.problem = platform::Notice(QStringLiteral("The order's amounts are too large to add up."),
            platform::vbInformation, platform::programTitle(), QLatin1String(box));
        return result;
    };
    // A box's amount, 0 when it is empty.
    const auto amount = [](const QString& text) -> std::optional<qint64> {
        return text.isEmpty() ? std::optional<qint64>(0) : shopsettings::readCents(text);
    };

    Total t;
    for (const QString& price : order.List2) {
        const std::optional<qint64> cents = priceCents(price);
        // Testing the new sum before storing it keeps t.items under the limit after each price;
        // one price is at most 1e10 cents, so the addition itself can't overflow.
        if (!cents || std::llabs(t.items + *cents) >= SumLimit)
            return tooLarge("List2");
        t.items += *cents;
    }
    // An unticked discount is not even read, so leftover text in its box can neither change the
    // sum nor raise a message.
    const bool discounted = order.chkADDDiscountValue != 0;
    if (discounted) {
        const std::optional<qint64> discount = amount(order.txtADDDiscount);
        if (!discount)
            return notNumber(QStringLiteral("The discount"), order.txtADDDiscount, "txtADDDiscount");
        t.discount = *discount;
    }
    const std::optional<qint64> delivery = amount(order.txtADDdeliverycharge);
    if (!delivery)
        return notNumber(
            QStringLiteral("The delivery charge"), order.txtADDdeliverycharge, "txtADDdeliverycharge");
    t.delivery = *delivery;
    const std::optional<qint64> wire = amount(order.txtADDRelaycharge);
    if (!wire)
        return notNumber(QStringLiteral("The wire charge"), order.txtADDRelaycharge, "txtADDRelaycharge");
    t.wire = *wire;

    const bool taxFree = order.chkADDtaxfreeValue != 0;
    if (!taxFree) {
        const qint64 taxed
            = t.items - t.discount + (shop.taxDelivery ? t.delivery : 0) + (shop.taxWire ? t.wire : 0);
        // The rate is in millionths, so adding half a million before dividing rounds half a cent
        // up: 25 cents at 60,000 gives 1,500,000 + 500,000, which divides to 2 cents. A base of
        // zero or less, as after a large discount, leaves the tax at 0.
        if (taxed > 0)
            t.tax = (taxed * shop.rate + 500'000) / 1'000'000;
    }
    t.total = t.items - t.discount + t.delivery + t.wire + t.tax;
    if (std::llabs(t.total) >= SumLimit)
        return tooLarge("txtADDTotal");

    t.totalText = shopsettings::centsText(t.total);
    t.statusLine = QStringLiteral("Total ") + t.totalText + QStringLiteral(" = ")
        + shopsettings::centsText(t.items) + QStringLiteral(" items");
    // The parts go by the box's text, not its amount: a typed 0 is still listed, an empty box is
    // not. The discount is negated because part() writes the minus sign for a negative amount.
    if (discounted && !order.txtADDDiscount.isEmpty())
        t.statusLine += part(-t.discount, QStringLiteral("discount"));
    if (!order.txtADDdeliverycharge.isEmpty())
        t.statusLine += part(t.delivery, QStringLiteral("delivery"));
    if (!order.txtADDRelaycharge.isEmpty())
        t.statusLine += part(t.wire, QStringLiteral("wire"));
    if (taxFree)
        t.statusLine += QStringLiteral(", no tax");
    else
        t.statusLine += part(t.tax, QStringLiteral("tax at %1 %").arg(percent(shop.rate)));
    t.taxCaption = taxFree ? QStringLiteral("NO TAX") : taxCaption(shop.rate);
    result.total = t;
    return result;
}

} // namespace totals
