// The order file's name and bytes, made from a snapshot of the order form without touching any
// widget. Other programs read these files, so their layout is fixed: one value per line in the
// form's order, the card occasion line only when an occasion is chosen, number lines as signed
// 16-bit values (" 2 ", "-1 "), the section markers after the lists and free texts, Windows-1252
// bytes without a byte-order mark, and CR LF after every line, the last one included.
#pragma once

#include "modules/ordersnapshot.h"

#include <QByteArray>
#include <QDate>
#include <QString>

#include <optional>

namespace orderfile {

// Month "." day of the given date, the customer text as typed, ".DAT": 6.25Smith.DAT.
QString fileName(const QDate& today, const QString& customer);

// The first character of the customer text that would take the file out of the current
// directory, or make its name unusable on the shop's other machines: '/', '\\' or NUL.
std::optional<QChar> forbiddenNameCharacter(const QString& customer);

// A character that Windows-1252 has no byte for, with the field that holds it.
struct Unencodable
{
    // What the clerk knows the field by, such as "Customer" or "Item description 3".
    QString field;
    // The whole code point, so that a character outside the BMP is named as one.
    char32_t character = 0;
};

struct Encoded
{
    // The whole file; empty when a character could not be encoded.
    QByteArray bytes;
    // The first character in file order that Windows-1252 cannot hold.
    std::optional<Unencodable> unencodable;
};

Encoded encode(const OrderSnapshot& order);

} // namespace orderfile
