// The order file's name and bytes, made from a snapshot of the order form without touching any
// widget. Other programs read these files, so their layout is fixed: one value per line in the
// form's order, the card occasion line only when an occasion is chosen, number lines as signed
// 16-bit values (" 2 ", "-1 "), the section markers after the lists and free texts, Windows-1252
// bytes without a byte-order mark, and CR LF after every line, the last one included.
#pragma once

#include "orderfile/ordersnapshot.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <QVarLengthArray>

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

// No order file is larger: a file beyond it is refused before it is read.
inline constexpr qsizetype MaxFileSize = 16 * 1024 * 1024;

// Why a file is not an order file: the line (counted from 1; 0 for the file as a whole), what
// the writer puts there, and what the file holds instead (empty where there is nothing to show).
struct DecodeError
{
    qsizetype line = 0;
    QString expected;
    QString found;
};

// A text field's line as the file holds it (Windows-1252 bytes, without CR LF), by the snapshot's
// member; a view into the bytes read, valid while they live.
struct FieldLine
{
    QString OrderSnapshot::*member = nullptr;
    QByteArrayView line;
};

struct Decoded
{
    // The order the file holds; none when the file is not one the writer can have made.
    std::optional<OrderSnapshot> order;
    DecodeError error;
    // How many items the order holds (List1's size, also where a summary keeps only the first).
    qsizetype itemCount = 0;
    // A summary's texts: the lines of the single-line text fields (the card occasion's where there
    // is one) and the first item's, in place of the snapshot's texts.
    QVarLengthArray<FieldLine, 48> lines;
    QByteArrayView firstItem;
    // The member's line in a summary; empty where the file has none.
    QByteArrayView line(QString OrderSnapshot::*member) const;
};

// How much of an order a reading keeps: all of it, or what a list of orders shows: no text made
// at all, the single-line fields' lines and the first item's as the file holds them (Decoded::
// lines), the numbers and the items' count; so that a reader keeping a few fields converts those
// alone. Both refuse exactly the same files with the same words.
enum class Keep { Whole, Summary };

// The characters of a line of the file, as text or appended to UTF-8 bytes.
QString textOf(QByteArrayView line);
void appendUtf8(QByteArray& out, QByteArrayView line);

// Reads the bytes back into the order the writer made them from, and only where that order is
// certain: both layouts, the number lines exactly in the writer's form and in the range of their
// controls, Windows-1252 without NUL or the five bytes it leaves undefined, CR LF after every line
// and texts no longer than their box can hold. A value equal to a marker line can make a file
// readable in more than one way; such a file is refused rather than read as one of them. The
// snapshot's combo box positions that the file does not hold (the wire type's) are -1, and the
// contact type's text is its entry in the shop's words (shopwords.h) or, with none chosen, the
// text the form's box shows then.
Decoded decode(const QByteArray& bytes, Keep keep = Keep::Whole);

} // namespace orderfile
