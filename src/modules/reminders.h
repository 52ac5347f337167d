// The reminders: the birthdays and anniversaries that customers sent flowers for in earlier years
// and that come round again in the next days, so that the shop can call the sender before the
// day. They are chosen from the earlier orders of the orders folder (the order index) by their
// occasion and their delivery date a year on (or more years on, when the last year brought no
// order for it), one for each sender, recipient and occasion; a sender who has already ordered
// for that recipient this time, a cancelled order and an order wired in (whose sender is another
// florist's customer) bring none. A call made is kept as a `reminded` event in the earlier order's
// status file; a reminder counts as called when such an event lies within the 60 days before its
// date. No widgets: the Reminders window shows what this returns.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QLocale>
#include <QString>

#include <optional>

namespace reminders {

inline constexpr int DefaultDays = 14;
inline constexpr int FewestDays = 1;
inline constexpr int MostDays = 60;
// A sender's order for the same recipient delivered within these days before the date means the
// order was placed already.
inline constexpr int PlacedWithinDays = 30;
// A call within these days before the date counts for it.
inline constexpr int CalledWithinDays = 60;

// A call made for an order's reminder: when, and by whom.
struct Call
{
    QDate date;
    QString initials;
};

// What an earlier order gives to the reminders.
struct Source
{
    QByteArray file;
    // The file's name for the clerk.
    QString fileName;
    // The occasion option's name, as the file holds it ("OptCAR3").
    QString occasion;
    // The contact type's position (-1 none).
    int contactType = -1;
    QString sender, senderHomePhone, senderWorkPhone;
    QString recipient, recipientCity;
    std::optional<QDate> deliveryDate;
    int itemCount = 0;
    QString firstItem;
    QString total;
    bool cancelled = false;
    QList<Call> calls;
};

struct Reminder
{
    // This year's date of the occasion: the earlier order's delivery date, years on.
    QDate date;
    // The earlier order that stands for the occasion: the newest of its sender, recipient and
    // occasion.
    Source order;
    // The call made for this date, if any.
    std::optional<Call> called;
};

// Whether an order is one of the occasions reminded of (birthday or anniversary) and not wired
// in: the orders that may bring a reminder.
bool remindsOf(const QString& occasion, int contactType);

// The date the order's occasion comes round again within the days from `from` to `from` plus
// `days`, both included; none when it does not. February 29 comes round on February 28 in a year
// without one.
std::optional<QDate> comesRound(const QDate& deliveryDate, const QDate& from, int days);

// What makes two orders the same sender's for the same recipient: both names, case and accents
// folded, blanks simplified.
QString partiesKey(const QString& sender, const QString& recipient);

// The reminders for the days from today to today plus `days`, listed by their date (then sender
// and recipient). `orders` are the earlier orders that may bring one (remindsOf); `recent` the
// orders whose delivery date lies from 30 days before today on, which tell that an order was
// placed already (the two may share orders).
QList<Reminder> select(
    const QList<Source>& orders, const QList<Source>& recent, const QDate& today, int days);

// The occasion's caption ("Birthday", "Anniversary").
QString occasionCaption(const QString& occasion);
// "Dozen red roses +1 more": the first item and how many follow.
QString itemsText(const Source& order);
// "Called 1/4 AB": the call as the list shows it, the date without its year.
QString calledText(const Call& call, const QLocale& locale);

} // namespace reminders
