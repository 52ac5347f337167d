// The senders and recipients of earlier orders, offered while the clerk types a regular
// customer's name or phone, or the name of a place the flowers went before. The orders come from
// the index of the orders folder; this keeps, for each earlier sender and recipient, only what the
// order form fills in again (never a card number or an expiry date), and finds the ones that
// match what is typed: a name from the start of any of its words, case and accents ignored; a
// phone by its digits alone. One offer per sender or recipient (the same name, address and
// phones), from its newest order, at most ten. The lookup is prepared once from the index's
// records (off the window's thread): one entry per sender and one per recipient of each sender,
// pointing at the record of its newest order, and sorted tables of their folded words and phone
// digits, so that a key typed finds its matches by prefix without looking at the others; the
// line a list shows is made only for the offers it returns.
#pragma once

#include "modules/orderindex.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <QStringList>

#include <utility>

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
    // The orders among the index's records (Store::records()).
    explicit Lookup(const QList<orderindex::Record>& records);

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
    // A text's place in m_texts.
    struct Span
    {
        quint32 at = 0;
        quint32 size = 0;
    };
    // One sender, or one recipient of one sender, with the record of its newest order.
    struct Entry
    {
        orderindex::Record record;
        // The name folded, its words one blank apart; the phones' digits.
        Span words, homeDigits, workDigits;
        // A recipient's sender: its words and phones' digits, and which recipient it is (the same
        // name, address and phones have one number).
        Span senderWords, senderHomeDigits, senderWorkDigits;
        quint32 party = 0;
    };
    // A place to start matching: a word of an entry's name to its end, or a phone's digits.
    struct Key
    {
        quint32 entry;
        Span text;
    };
    void build(const QList<orderindex::Record>& records);
    Span keep(const QString& text);
    QStringView textOf(Span span) const;
    void addKeys(QList<Key>& keys, quint32 entry, Span words) const;
    void sortKeys(QList<Key>& keys) const;
    // Keys sorted by their text, and for each stretch of them that a segment tree halves down
    // to, the place of the key with the newest entry (the smallest number): the newest entries
    // of any run of keys are then found one at a time, without looking at the others.
    struct Table
    {
        QList<Key> keys;
        QList<quint32> newest;
    };
    void index(Table& table) const;
    // The place of the key with the newest entry among keys [from, to) of the table.
    quint32 newestIn(const Table& table, quint32 from, quint32 to) const;
    // Calls take(entry) for the entries of keys [from, to), newest first, each once, while it
    // returns true.
    template <typename Take> void newestFirst(const Table& table, quint32 from, quint32 to, Take take) const;
    // The keys whose text starts with prefix, the ones of senderWords alone when it is given
    // (m_recipientsOfSender).
    std::pair<quint32, quint32> startingWith(
        const Table& table, QStringView prefix, const QStringView* senderWords = nullptr) const;
    // The entries whose key starts with prefix, newest first, each once, at most MostOffers.
    QList<quint32> matching(const Table& table, QStringView prefix) const;
    Offer offerOf(const Entry& e, bool recipient) const;

    // Newest order first.
    QList<Entry> m_senders;
    QList<Entry> m_recipients;
    QString m_texts;
    Table m_senderWords, m_senderPhones, m_recipientWords;
    // The recipients' word keys sorted by their sender's words first, so that the recipients of
    // the sender on the form are found without walking all the others of the same name.
    Table m_recipientsOfSender;
};

// A text as the lookup compares it: lower case, without accents.
QString folded(const QString& text);
// A phone's digits alone.
QString digitsOf(const QString& text);

} // namespace EarlierParties
