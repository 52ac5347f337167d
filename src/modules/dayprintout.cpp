/*
 * Prints a day made by daylist, as a route sheet for the driver or as a table of the orders with
 * their sums. dayPrintout picks between the two by the day's choice and packs the texts and the
 * printing function into a Printout; nothing is printed until that function is called with a
 * surface. Both printing functions take rows, order and totals as the day holds them and compute
 * no sums of their own.
 */
#include "modules/dayprintout.h"

#include "modules/orderkinds.h"
#include "platform/core/clock.h"
#include "platform/core/numbers.h"
#include "platform/surface/printsurface.h"

using platform::blanks;
using platform::column;

namespace {

// QString::number ignores the locale: 1234.5 prints as "1234.50", with a point and no thousands
// separator.
QString money(double value)
{
    return QString::number(value, 'f', 2);
}

// Blank parts are dropped before joining, so a missing home phone leaves no stray comma in front
// of the work phone.
QString joined(const QStringList& parts, const QString& between)
{
    QStringList kept;
    for (const QString& p : parts) {
        if (!p.trimmed().isEmpty())
            kept.append(p.trimmed());
    }
    return kept.join(between);
}

} // namespace

QString dayHeading(const daylist::Day& day, const QLocale& locale)
{
    const QString on = day.choice == daylist::Choice::DeliveriesOn ? QStringLiteral("Deliveries on ")
                                                                   : QStringLiteral("Orders taken on ");
    // QDate and QLocale both number the weekdays from 1 for Monday to 7 for Sunday, so the value
    // passes straight through.
    return on + locale.dayName(day.date.dayOfWeek()) + QStringLiteral(", ")
        + platform::clock::shortDateText(day.date, locale);
}

Printout dayPrintout(
    const daylist::Day& day, const QLocale& locale, const QString& shop, const QString& driver)
{
    const bool route = day.choice == daylist::Choice::DeliveriesOn;
    const QString date = day.date.toString(QStringLiteral("yyyy-MM-dd"));
    // The blank belongs to the driver's part: "JD" gives "Route sheet JD " before the date, and no
    // driver leaves a single blank. The orders list does not use it.
    const QString of = driver.isEmpty() ? QString() : driver + QLatin1Char(' ');
    // The values fill Printout's fields by position, so their order here must follow its
    // declaration.
    return { (route ? QStringLiteral("Route sheet ") + of : QStringLiteral("Orders taken ")) + date,
        QString(),
        route ? QStringLiteral("The route sheet was not printed")
              : QStringLiteral("The orders list was not printed"),
        route ? QStringLiteral("The route sheet was saved as a PDF file:")
              : QStringLiteral("The orders list was saved as a PDF file:"),
        route ? QStringLiteral("Route sheet") : QStringLiteral("Orders list"),
        [day, locale, route, shop, driver](platform::PrintSurface& surface) {
            // The day, the locale and both names are captured by value, so the function can run
            // after the caller's own objects are gone.
            if (route)
                printRouteSheet(surface, day, locale, shop, driver);
            else
                printOrdersList(surface, day, locale);
        } };
}

void printRouteSheet(platform::PrintSurface& target, const daylist::Day& day, const QLocale& locale,
    const QString& shop, const QString& driver)
{
    target.setFont(QStringLiteral("Verdana"));
    target.setFontSize(10);
    // Pointers into day.rows avoid copying whole rows; they hold because the day is const here and
    // outlives the list. Choosing the stops first also lets their number be printed above them.
    QList<const daylist::Row*> stops;
    // Pickups come to the shop; wired-out orders are the other florist's to deliver.
    for (const daylist::Row& row : day.rows) {
        if (!row.pickup && !row.wiredOut && !row.cancelled)
            stops.append(&row);
    }
    const auto text = [&target](const QString& field) { return textOn(target, field); };
    target.print({});
    if (!shop.isEmpty())
        target.print({ shop });
    target.print({ dayHeading(day, locale) });
    if (!driver.isEmpty())
        target.print({ QStringLiteral("Out with ") + driver });
    target.print(
        { stops.size() == 1 ? QStringLiteral("1 stop") : QStringLiteral("%1 stops").arg(stops.size()) });
    int number = 0;
    for (const daylist::Row* stop : stops) {
        const orderindex::Entry& o = stop->order;
        target.print({});
        // Numbers run over the printed stops alone, with no gaps for rows left out: if the second
        // of three rows is a pickup, the others are 1 and 2. The lines below start at column 24 to
        // stand under the recipient.
        target.print({ QStringLiteral("%1.").arg(++number), blanks(2), text(stop->time), column(24),
            text(o.delDeliverTo) });
        if (!o.delAddress.trimmed().isEmpty())
            target.print({ column(24), text(o.delAddress) });
        // The state alone (the form's "WV" stands there from the start) is no place.
        const QString place = orderkinds::placeLine(o.delCity, o.delState, o.delZip);
        if (!place.isEmpty())
            target.print({ column(24), text(place) });
        const QString phones = joined({ o.delHomePH, o.delWorkPH }, QStringLiteral(", "));
        if (!phones.isEmpty())
            target.print({ column(24), QStringLiteral("Phone: ") + phones });
        if (!o.delDirections.trimmed().isEmpty())
            target.print({ column(24), QStringLiteral("Directions: ") + text(o.delDirections.trimmed()) });
        if (!o.delSpecial.trimmed().isEmpty())
            target.print(
                { column(24), QStringLiteral("Special instructions: ") + text(o.delSpecial.trimmed()) });
        // What to hand over, and the file to find the order by.
        if (!stop->items.trimmed().isEmpty())
            target.print({ column(24), text(stop->items) });
        target.print({ column(24), QStringLiteral("Order: ") + text(o.fileName) });
        // The underscores are blanks to be filled in by hand at the door.
        target.print({ column(24), QStringLiteral("Delivered at ______"), column(48),
            QStringLiteral("Received by ______________") });
    }
}

void printOrdersList(platform::PrintSurface& target, const daylist::Day& day, const QLocale& locale)
{
    target.setFont(QStringLiteral("Verdana"));
    target.setFontSize(10);
    target.print({});
    target.print({ dayHeading(day, locale) });
    // The count leaves cancelled orders out though the table lists them: ten rows with two
    // cancelled give "8 orders (2 cancelled)".
    QString count = day.totals.count == 1 ? QStringLiteral("1 order")
                                          : QStringLiteral("%1 orders").arg(day.totals.count);
    if (day.totals.cancelled > 0)
        count += QStringLiteral(" (%1 cancelled)").arg(day.totals.cancelled);
    target.print({ count });
    target.print({});
    target.print({ QStringLiteral("Time"), column(14), QStringLiteral("Customer"), column(40),
        QStringLiteral("Contact type"), column(62), QStringLiteral("Total"), column(74),
        QStringLiteral("Status") });
    // The total takes one of three forms: a cancelled order's own text in parentheses, as
    // "(45.5)"; a number with two decimals, as "45.50"; or the text as it stands, as "N/A (not a
    // number)".
    for (const daylist::Row& row : day.rows) {
        // A cancelled order's total is in no sum.
        const QString total = row.cancelled
            ? QStringLiteral("(") + textOn(target, row.order.total.trimmed()) + QStringLiteral(")")
            : row.totalIsNumber ? money(row.total)
                                : textOn(target, row.order.total) + QStringLiteral(" (not a number)");
        target.print({ textOn(target, row.time), column(14), textOn(target, row.order.senCustomer),
            column(40), row.contactType, column(62), total, column(74), textOn(target, row.statusText) });
    }
    target.print({});
    target.print({ QStringLiteral("Sum"), column(62), money(day.totals.sum) });
    // Each order not cancelled is in exactly one of these lines, so their counts add up to the
    // count at the top.
    for (const daylist::Totals& t : day.byContactType) {
        target.print(
            { column(14), t.contactType.isEmpty() ? QStringLiteral("(no contact type)") : t.contactType,
                column(40), QStringLiteral("%1").arg(t.count), column(62), money(t.sum) });
    }
    // These orders are in the count but add nothing to the sum; naming their files shows which
    // amounts are lacking.
    if (!day.totals.notNumbers.isEmpty())
        target.print({ QStringLiteral("Totals that are not numbers: ")
            + day.totals.notNumbers.join(QStringLiteral(", ")) });
    if (day.totals.cancelled > 0)
        target.print({ QStringLiteral("%1 cancelled, in no sum").arg(day.totals.cancelled) });
}
