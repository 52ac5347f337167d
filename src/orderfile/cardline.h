// The order file's card line ("card number, house account or check number") once the card is
// charged: the whole number gives way to what paper shows of it (the card field's rule of
// orderfile/cardnumbers.h, "Visa **** **** **** 1111"), the rest of the line and every other byte
// of the file as they were, so that the file still reads as the same order.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace orderfile {

// What the card field holds of whole card numbers: each one's last four digits, and whether it
// passes the Luhn check (a number that does not may be a typing error, or no card at all).
struct WholeCardNumbers
{
    QStringList lastFours;
    bool allValid = true;
    bool isEmpty() const { return lastFours.isEmpty(); }
};
WholeCardNumbers wholeCardNumbers(const QString& cardField);

// The file's bytes with the card line masked, and the last four digits kept; none when the bytes
// are not an order file or its card line holds no whole card number.
struct MaskedCardFile
{
    QByteArray bytes;
    QStringList lastFours;
};
std::optional<MaskedCardFile> withCardLineMasked(const QByteArray& file);

// Whether a card field is one that was masked (digits hidden as "*") and still shows these last
// four digits: the file of an order charged already, whose whole number the form may still hold.
bool isMaskedWith(const QString& cardField, const QString& lastFour);
// The last four digits a masked card field still shows; none for a field that holds a whole
// number or no masked one.
std::optional<QString> maskedLastFour(const QString& cardField);

} // namespace orderfile
