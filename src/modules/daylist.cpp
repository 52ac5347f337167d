/*
 * Turns order index entries into the list of one day with its counts and sums, and picks out the
 * orders the shop should be reminded of. Both listDay forms only gather: the day's entries, those
 * whose chosen date cannot be read and the unreadable files. They hand these to dayOf, which
 * builds the rows, filters and sorts them, then totals what is left, so the figures always
 * describe the rows shown. remindersOf works apart from this, on the store's day numbers, and
 * makes entries only of the orders it reports.
 */
#include "modules/daylist.h"

#include "modules/orderkinds.h"
#include "orderfile/shopwords.h"
#include "platform/core/clock.h"
#include "platform/core/numbers.h"

#include <algorithm>

namespace daylist {

// Looks only at how the text begins: blanks, one sign, one point, then a digit. " -.5" passes and
// so does "12 dollars", while "- 5" fails at the blank after the sign.
bool isNumberText(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    if (i < text.size() && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-')))
        ++i;
    if (i < text.size() && text.at(i) == QLatin1Char('.'))
        ++i;
    // "&HFF" passes on its letter alone, the digits after it unchecked. A bare "&H" has nothing
    // after the letter, so it falls through to the digit test and fails there.
    if (i < text.size() && text.at(i) == QLatin1Char('&') && i + 2 < text.size())
        return text.at(i + 1).toUpper() == QLatin1Char('H') || text.at(i + 1).toUpper() == QLatin1Char('O');
    return i < text.size() && text.at(i).isDigit();
}

namespace {

// The time text is kept even when it does not read as a time; timeReadable tells the two apart.
Row rowOf(const orderindex::Entry& e, Choice choice, const QDate& today, const QLocale& locale)
{
    Row row;
    row.order = e;
    const bool deliveries = choice == Choice::DeliveriesOn;
    row.time = deliveries ? e.deliveryTimeText : e.orderTimeText;
    row.timeReadable = (deliveries ? e.deliveryTime : e.orderTime).has_value();
    row.wiredOut = orderkinds::isWiredOut(e.contactType);
    // Wired out is settled first, so a row is never both wired out and a pickup, even when its
    // address would read as one.
    row.pickup = !row.wiredOut && orderkinds::isPickup(e.delAddress);
    if (row.wiredOut) {
        QStringList florist;
        for (const QString& part : { e.payFloristName, e.payFloristCity }) {
            if (!part.trimmed().isEmpty())
                florist.append(part.trimmed());
        }
        row.address = QStringLiteral("Wired out: ") + florist.join(QStringLiteral(", "));
        // With neither name nor city the caption ends in ": "; dropping two characters leaves
        // "Wired out".
        if (florist.isEmpty())
            row.address.chop(2);
    } else {
        row.address = row.pickup ? QStringLiteral("Pickup") : e.delAddress;
    }
    QStringList phones;
    for (const QString& p : { e.delHomePH, e.delWorkPH }) {
        if (!p.trimmed().isEmpty())
            phones.append(p);
    }
    row.phone = phones.join(QStringLiteral(", "));
    row.items = e.firstItem;
    if (e.itemCount > 1)
        row.items += QStringLiteral(" +%1 more").arg(e.itemCount - 1);
    row.occasion = shopwords::occasionCaption(e.occasion);
    row.contactType = shopwords::contactType(e.contactType);
    row.totalIsNumber = isNumberText(e.total);
    // The 0 for a total that is not a number is only a filler; totalIsNumber must be asked before
    // the value is used.
    row.total = row.totalIsNumber ? platform::leadingNumber(e.total) : 0;
    // With an unreadable status file the row keeps the default status Taken. It is therefore not
    // cancelled, counts in the totals and, unless wired out, stays among the orders still to do
    // instead of dropping out of sight.
    if (e.statusUnreadable.isEmpty()) {
        row.statusLines = orderindex::statusLines(e);
        row.status = e.status;
        row.statusText = orderstatus::statusText(row.statusLines, today, locale);
    } else {
        row.statusText = QStringLiteral("Status file unreadable");
    }
    row.cancelled = row.status == orderstatus::Status::Cancelled;
    const bool wiredOut = orderstatus::kindOf(e.contactType, e.delAddress).wiredOut;
    switch (row.status) {
    case orderstatus::Status::Taken:
    case orderstatus::Status::Made:
    case orderstatus::Status::Out:
    case orderstatus::Status::NotDelivered:
        row.stillToDo = !wiredOut;
        break;
    default:
        break;
    }
    return row;
}

// A cancelled row raises only the cancelled count. A total that is not a number still counts as an
// order, and its file name is kept to explain why the sum lacks it.
void add(Totals& totals, const Row& row)
{
    if (row.cancelled) {
        ++totals.cancelled;
        return;
    }
    ++totals.count;
    if (row.totalIsNumber)
        totals.sum += row.total;
    else
        totals.notNumbers.append(row.order.fileName);
}

QString notADateReason(bool deliveries, const orderindex::Entry& e)
{
    return QStringLiteral("its %1 \"%2\" is not a date")
        .arg(deliveries ? QStringLiteral("delivery date") : QStringLiteral("order date"),
            deliveries ? e.deliveryDateText : e.orderDateText);
}

// The day from its orders alone (and the problems of the whole folder).
Day dayOf(const QList<orderindex::Entry>& ofDay, QList<Problem> notADate, QList<Problem> unreadable,
    Choice choice, const QDate& date, bool notYetDelivered)
{
    Day day;
    day.choice = choice;
    day.date = date;
    const bool deliveries = choice == Choice::DeliveriesOn;
    // The times of today's events show alone, those of other days with their date.
    const QDate today = platform::clock::now().date();
    const QLocale locale = platform::clock::locale();
    day.rows.reserve(ofDay.size());
    for (const orderindex::Entry& e : ofDay) {
        Row row = rowOf(e, choice, today, locale);
        // Filtering here, before the totals and the list of unreadable status files, keeps both to
        // the rows that are listed.
        if (notYetDelivered && !row.stillToDo)
            continue;
        if (!e.statusUnreadable.isEmpty())
            day.statusUnreadable.append({ e.fileName, e.statusUnreadable });
        day.rows.append(std::move(row));
    }
    const auto timeOf
        = [deliveries](const Row& r) { return deliveries ? r.order.deliveryTime : r.order.orderTime; };
    // Rows with a time come first, by time, then those without. std::sort does not keep the order
    // of equal rows, so the file name settles ties and the same day always lists the same way.
    std::sort(day.rows.begin(), day.rows.end(), [&](const Row& a, const Row& b) {
        const std::optional<QTime> ta = timeOf(a);
        const std::optional<QTime> tb = timeOf(b);
        if (ta.has_value() != tb.has_value())
            return ta.has_value();
        if (ta && *ta != *tb)
            return *ta < *tb;
        return a.order.fileName < b.order.fileName;
    });
    for (const Row& row : day.rows) {
        add(day.totals, row);
        // Cancelled rows reach the day's totals but no contact type, so the cancelled count of
        // each type stays 0.
        if (row.cancelled)
            continue;
        // Exactly one of the three counters rises for each row not cancelled, so together they
        // equal totals.count.
        ++(row.wiredOut ? day.wiredOut : row.pickup ? day.pickups : day.deliveries);
        auto at = std::find_if(day.byContactType.begin(), day.byContactType.end(),
            [&row](const Totals& t) { return t.contactType == row.contactType; });
        if (at == day.byContactType.end()) {
            day.byContactType.append(Totals { row.contactType, 0, 0, {}, 0 });
            // Appending may move the list's storage, which would leave the old iterator dangling;
            // it is taken again from the end.
            at = day.byContactType.end() - 1;
        }
        add(*at, row);
    }
    // The contact types in the order of their list, one not given last.
    const auto rank = [](const Totals& t) {
        // An unlisted type ranks one past the last: with five listed types it gets 5. The stable
        // sort then leaves several such types in the order in which their rows came up.
        const qsizetype i = shopwords::contactTypes().indexOf(t.contactType);
        return i < 0 ? shopwords::contactTypes().size() : i;
    };
    std::stable_sort(day.byContactType.begin(), day.byContactType.end(),
        [&](const Totals& a, const Totals& b) { return rank(a) < rank(b); });
    const auto byName = [](const Problem& a, const Problem& b) { return a.fileName < b.fileName; };
    std::sort(unreadable.begin(), unreadable.end(), byName);
    std::sort(notADate.begin(), notADate.end(), byName);
    std::sort(day.statusUnreadable.begin(), day.statusUnreadable.end(), byName);
    day.unreadable = std::move(unreadable);
    day.notADate = std::move(notADate);
    return day;
}

} // namespace

Day listDay(const QList<orderindex::Entry>& entries, const QList<orderindex::Unreadable>& unreadable,
    Choice choice, const QDate& date, bool notYetDelivered)
{
    const bool deliveries = choice == Choice::DeliveriesOn;
    QList<orderindex::Entry> ofDay;
    QList<Problem> notADate;
    for (const orderindex::Entry& e : entries) {
        const std::optional<QDate>& on = deliveries ? e.deliveryDate : e.orderDate;
        // An order whose chosen date does not read belongs to no day, so it is reported whichever
        // day is asked for.
        if (!on)
            notADate.append({ e.fileName, notADateReason(deliveries, e) });
        else if (*on == date)
            ofDay.append(e);
    }
    QList<Problem> problems;
    for (const orderindex::Unreadable& u : unreadable)
        problems.append({ u.fileName, u.reason });
    return dayOf(ofDay, notADate, problems, choice, date, notYetDelivered);
}

Day listDay(const orderindex::Store& store, Choice choice, const QDate& date, bool notYetDelivered)
{
    const bool deliveries = choice == Choice::DeliveriesOn;
    const orderindex::Store::Day which
        = deliveries ? orderindex::Store::Day::Delivered : orderindex::Store::Day::Taken;
    QList<orderindex::Entry> ofDay;
    // An invalid QDate has no usable day number to look up. The rows stay empty then, but the
    // problems of the folder are still gathered below.
    if (date.isValid()) {
        const QList<orderindex::Record> records = store.on(which, qint32(date.toJulianDay()));
        ofDay.reserve(records.size());
        for (const orderindex::Record& r : records)
            ofDay.append(r.entry());
    }
    QList<Problem> notADate;
    for (const orderindex::Record& r : store.on(which, orderindex::Record::NoDay))
        notADate.append({ r.fileName(), notADateReason(deliveries, r.entry()) });
    QList<Problem> problems;
    for (const orderindex::Record& r : store.unreadable())
        problems.append({ r.fileName(), r.reason() });
    return dayOf(ofDay, notADate, problems, choice, date, notYetDelivered);
}

std::optional<QDate> dueDate(const orderindex::Entry& e)
{
    return e.deliveryDate ? e.deliveryDate : e.orderDate;
}

// If today is day 1000, from is 986 and the delivery days looked at run from 972 to 1001. An
// undelivered order must be due on 986 to 999. The wider range is for confirmations, which go by
// when the order was marked delivered, not by its delivery date.
Reminders remindersOf(const orderindex::Store& store, const QDate& today)
{
    Reminders reminders;
    const QDate from = today.addDays(-ReminderDays);
    const qint32 fromDay = qint32(from.toJulianDay());
    const qint32 todayDay = qint32(today.toJulianDay());
    // Only the days that can bring a reminder are looked at, so that the lines cost the same in a
    // folder of years: the orders delivered in the last 14 days, and those without a delivery
    // date taken then; for a confirmation owed, the wired-in orders delivered in the 28 days up
    // to tomorrow (a delivery is marked around its day) and those without a delivery date.
    using orderindex::Record;
    using orderindex::Store;
    QList<Record> recent;
    for (qint32 d = fromDay - ReminderDays; d <= todayDay + 1; ++d)
        recent += store.on(Store::Day::Delivered, d);
    for (const Record& r : store.on(Store::Day::Delivered, Record::NoDay)) {
        if (r.orderDay() != Record::NoDay && r.orderDay() >= fromDay - ReminderDays
            && r.orderDay() <= todayDay)
            recent.append(r);
    }
    for (const Record& r : std::as_const(recent)) {
        // An order whose status cannot be read is left out, since nothing tells whether it is
        // finished.
        if (!r.isOrder() || !r.statusUnreadable().isEmpty())
            continue;
        const orderstatus::Status status = orderstatus::Status(r.status());
        const bool wiredOut = orderkinds::isWiredOut(r.contactType());
        // The same rule as dueDate, on day numbers. The two must stay in step, because the lists
        // are sorted by dueDate.
        const qint32 due = r.deliveryDay() != Record::NoDay ? r.deliveryDay() : r.orderDay();
        const bool final = status == orderstatus::Status::Delivered || status == orderstatus::Status::PickedUp
            || status == orderstatus::Status::Cancelled || status == orderstatus::Status::Confirmed;
        // An order due today is not late yet, hence the strict comparison; one due exactly 14 days
        // ago still shows.
        if (!wiredOut && !final && due != Record::NoDay && due < todayDay && due >= fromDay)
            reminders.undelivered.append(r.entry());
        // The status must be Delivered itself, so the reminder goes once the order is Confirmed.
        // The mark's time is turned into a local date before it is compared. As Delivered is final
        // above, no order lands in both lists.
        if (r.contactType() == 2 && status == orderstatus::Status::Delivered
            && QDateTime::fromMSecsSinceEpoch(r.statusSinceMs()).date() >= from)
            reminders.unconfirmed.append(r.entry());
    }
    const auto byDue = [](const orderindex::Entry& a, const orderindex::Entry& b) {
        const QDate da = dueDate(a).value_or(QDate());
        const QDate db = dueDate(b).value_or(QDate());
        return da != db ? da < db : a.fileName < b.fileName;
    };
    std::sort(reminders.undelivered.begin(), reminders.undelivered.end(), byDue);
    std::sort(reminders.unconfirmed.begin(), reminders.unconfirmed.end(), byDue);
    return reminders;
}

} // namespace daylist
