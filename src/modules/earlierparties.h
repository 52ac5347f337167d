// The senders and recipients of earlier orders, offered while the clerk types a regular
// customer's name or phone, or the name of a place the flowers went before. The orders come from
// the index of the orders folder; this keeps, for each earlier sender and recipient, only what the
// order form fills in again (never a card number or an expiry date), and finds the ones that
// match what is typed: a name from the start of any of its words, case and accents ignored; a
// phone by its digits alone. One offer per sender or recipient (the same name, address and
// phones), from its newest order, at most ten.
#pragma once

#include "modules/orderindex.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <QStringList>

namespace EarlierParties {

// A sender or a recipient as an order file holds it. Directions belong to a recipient only.
struct Party
{
    QString name;
    QString address;
    QString city;
    QString state;
    QString zip;
    QString homePhone;
    QString workPhone;
    QString directions;
};

// What an earlier order gives to the lookup: its sender and recipient, and when it was taken
// (the order date and time as read, or the file's time where they do not read as one).
struct EarlierOrder
{
    Party sender;
    Party recipient;
    QDateTime taken;
    // The order date as the file holds it, for the offer's text.
    QString orderDate;
};

// One sender or recipient offered, from its newest order, and its line in the list:
// "Smith, 12 Oak St, Charleston, 304-555-0100 (6/24/2026)".
struct Offer
{
    Party party;
    QString shown;
};

inline constexpr int MostOffers = 10;
// What must be typed before anything is looked up.
inline constexpr int NameLetters = 2;
inline constexpr int PhoneDigits = 3;

class Lookup
{
public:
    Lookup() = default;
    explicit Lookup(const QList<EarlierOrder>& orders);

    // Senders whose name matches what is typed into the customer box; none for fewer than two
    // characters.
    QList<Offer> sendersByName(const QString& typed) const;
    // Senders whose home or work phone starts with the digits typed into one of the sender's
    // phone boxes; none for fewer than three digits.
    QList<Offer> sendersByPhone(const QString& typed) const;
    // Recipients whose name matches what is typed into "Deliver to": first those of the sender on
    // the form (the same name and, where one is typed, phone), then all others.
    QList<Offer> recipientsByName(const QString& typed, const QString& senderName,
        const QString& senderHomePhone, const QString& senderWorkPhone) const;

    bool isEmpty() const { return m_senders.isEmpty(); }

private:
    // One sender or one recipient of one order, with what it is matched by, prepared once.
    struct Entry
    {
        Offer offer;
        // The name folded, its words one blank apart: a match starts where a word does.
        QString words;
        QString homeDigits;
        QString workDigits;
        // What tells one sender or recipient from another: name, address and phones.
        QString identity;
        // For a recipient, the sender of its order, folded, and that sender's phones' digits.
        QString senderWords;
        QString senderHomeDigits;
        QString senderWorkDigits;
    };
    template <class Matches>
    static void collect(const QList<Entry>& entries, Matches matches, QList<Offer>& out, QStringList& seen);

    // Newest order first.
    QList<Entry> m_senders;
    QList<Entry> m_recipients;
};

// The earlier orders of the order index's entries: taken at their order date and time where those
// read as a date and a time, at their file's last change otherwise.
QList<EarlierOrder> earlierOrdersOf(const QList<orderindex::Entry>& entries);

// A text as the lookup compares it: lower case, without accents.
QString folded(const QString& text);
// A phone's digits alone.
QString digitsOf(const QString& text);

} // namespace EarlierParties
