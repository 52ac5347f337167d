// Numbers the way the order form reads and shows them: the leading number of a price text, read
// with '.' as the decimal point whatever the clerk's settings and with anything after the number
// left out (Qt's own reading follows the locale and refuses the whole text), and a number's text to
// 15 significant digits (Qt's default is 6). Qt Core alone, so that the reading is tested without
// widgets.
#pragma once

#include <QLocale>
#include <QString>

namespace platform {

// The leading number of a text: blanks, tabs and line feeds are skipped anywhere; then a sign,
// digits with one decimal point (always '.') and an E exponent, or &H / &O with a hexadecimal
// or octal whole number. No leading number reads as 0; a number beyond the range of a double reads
// as an infinity of its sign, so that callers can refuse it.
double leadingNumber(const QString& text);

// 15 significant digits, no trailing zeros, no group separators, the locale's decimal point.
QString numberText(double value, const QLocale& locale);

} // namespace platform
