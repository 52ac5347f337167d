// Payment card numbers on paper: the one rule every printout applies to what it prints (and that
// the order file's card line can be masked by). A number is a run of digits whose groups stand
// apart by one to three characters that are neither letters nor digits ("4111 1111", "4111 - 1111",
// "4111,1111", a soft hyphen); the masked digits become "*", every other character stays where it
// stood, so nothing after a number moves.
#pragma once

#include <QString>
#include <QStringList>

namespace orderfile {

// The card field: every run of 13 digits or more keeps the last four digits of its card number
// and is "*" otherwise. A run of up to 19 digits is that number; in a longer one (a number and its
// expiry date) the number is its longest first 13 to 19 digits that pass the Luhn check, or else
// its first 16. A field of nothing but digits and separators is one run, however far apart its
// groups. A house account or a check number (fewer digits) and words stay as typed.
QString maskedCardField(const QString& text);
// The card numbers that rule finds in the card field, each as its digits alone; none for a field
// that holds no whole card number (a house account, a check number, a masked number).
QStringList cardFieldNumbers(const QString& text);

// Any other printed field but the phones: within each run, any 13 to 19 digits in a row that
// pass the Luhn check are "*" but for their last four; digits that are in no such number (an
// order number, a date, a phone) stay as typed.
QString maskedCardNumbers(const QString& text);

// Whether the digits, a card number's, pass the Luhn check.
bool passesLuhn(QStringView digits);

} // namespace orderfile
