#include "modules/reminders.h"

#include "modules/earlierparties.h"
#include "orderfile/shopwords.h"
#include "platform/core/clock.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>

namespace reminders {
namespace {

// The option of an occasion by its caption on the form, as the order file names it ("OptCAR3").
QString optionOf(const char* caption)
{
    for (const shopwords::Occasion& o : shopwords::occasions()) {
        if (qstrcmp(o.caption, caption) == 0)
            return QLatin1String(o.option);
    }
    return QString();
}

// The options of the occasions reminded of.
const QString Anniversary = optionOf("Anniversary");
const QString Birthday = optionOf("Birthday");

QString nameKey(const QString& name)
{
    return EarlierParties::folded(name.simplified());
}

// The same sender for the same recipient.
QString partiesKey(const Source& o)
{
    return reminders::partiesKey(o.sender, o.recipient);
}

} // namespace

QString partiesKey(const QString& sender, const QString& recipient)
{
    return nameKey(sender) + QChar(0) + nameKey(recipient);
}

bool remindsOf(const QString& occasion, int contactType)
{
    // An order wired in is another florist's customer's.
    return (occasion == Birthday || occasion == Anniversary) && !shopwords::isWireIn(contactType);
}

std::optional<QDate> comesRound(const QDate& deliveryDate, const QDate& from, int days)
{
    if (!deliveryDate.isValid() || !from.isValid())
        return std::nullopt;
    const QDate until = from.addDays(days);
    // The window spans at most two calendar years; the occasion comes round at least a year on.
    for (int year = from.year(); year <= until.year(); ++year) {
        if (year <= deliveryDate.year())
            continue;
        // QDate::addYears keeps the day, or takes February 28 for a February 29.
        const QDate again = deliveryDate.addYears(year - deliveryDate.year());
        if (again >= from && again <= until)
            return again;
    }
    return std::nullopt;
}

QList<Reminder> select(const QList<Source>& orders, const QList<Source>& recent, const QDate& today, int days)
{
    // The newest order of each sender, recipient and occasion that comes round.
    QHash<QString, Reminder> newest;
    for (const Source& o : orders) {
        if (o.cancelled || !o.deliveryDate || !remindsOf(o.occasion, o.contactType))
            continue;
        const std::optional<QDate> again = comesRound(*o.deliveryDate, today, days);
        if (!again)
            continue;
        const QString key = partiesKey(o) + QChar(0) + o.occasion;
        const auto found = newest.constFind(key);
        if (found != newest.cend() && *found->order.deliveryDate >= *o.deliveryDate)
            continue;
        newest.insert(key, Reminder { *again, o, std::nullopt });
    }

    // The orders placed already: a delivery for the same recipient within the 30 days up to the
    // date.
    QHash<QString, QList<QDate>> delivered;
    for (const Source& o : recent) {
        if (!o.cancelled && o.deliveryDate)
            delivered[partiesKey(o)].append(*o.deliveryDate);
    }

    QList<Reminder> out;
    out.reserve(newest.size());
    for (Reminder& r : newest) {
        const QList<QDate> placed = delivered.value(partiesKey(r.order));
        const bool alreadyPlaced = std::any_of(placed.cbegin(), placed.cend(),
            [&r](const QDate& d) { return d <= r.date && d >= r.date.addDays(-PlacedWithinDays); });
        if (alreadyPlaced)
            continue;
        for (const Call& call : std::as_const(r.order.calls)) {
            if (call.date <= r.date && call.date >= r.date.addDays(-CalledWithinDays)
                && (!r.called || call.date > r.called->date))
                r.called = call;
        }
        out.append(std::move(r));
    }
    std::sort(out.begin(), out.end(), [](const Reminder& a, const Reminder& b) {
        if (a.date != b.date)
            return a.date < b.date;
        const QString ka = partiesKey(a.order), kb = partiesKey(b.order);
        if (ka != kb)
            return ka < kb;
        return a.order.file < b.order.file;
    });
    return out;
}

QString occasionCaption(const QString& occasion)
{
    const QString caption = shopwords::occasionCaption(occasion);
    return caption.isEmpty() ? occasion : caption;
}

QString itemsText(const Source& order)
{
    if (order.itemCount <= 1)
        return order.firstItem;
    return QStringLiteral("%1 +%2 more").arg(order.firstItem).arg(order.itemCount - 1);
}

QString calledText(const Call& call, const QLocale& locale)
{
    // The locale's short date without its year ("M/d" under US English): the year is the list's.
    QString format = platform::clock::shortDateFormat(locale);
    static const QRegularExpression year(QStringLiteral("[^dMy]*y+[^dMy]*"));
    const QRegularExpressionMatch m = year.match(format);
    if (m.hasMatch()) {
        const bool inside = m.capturedStart() > 0 && m.capturedEnd() < format.size();
        // Between day and month the year leaves one of its separators.
        const QString separator
            = inside ? m.captured().remove(QRegularExpression(QStringLiteral("y+"))).left(1) : QString();
        format.replace(m.capturedStart(), m.capturedLength(), separator);
    }
    QString text = QStringLiteral("Called ") + locale.toString(call.date, format);
    if (!call.initials.isEmpty())
        text += QLatin1Char(' ') + call.initials;
    return text;
}

} // namespace reminders
