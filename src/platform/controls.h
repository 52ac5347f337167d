// Old-style control semantics on Qt widgets: an editable combo box whose position is -1 (no
// entry chosen) while it shows its own text, an option group that can be cleared, the 0/1 value
// of a check box, the leading-number reading of a price text, and a number's text to 15
// significant digits.
#pragma once

#include <QLocale>
#include <QString>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QWidget;

namespace platform {

// Makes a combo box editable, keeping position -1 while the clerk types: typed text never selects
// or inserts an entry, on Enter or on leaving the box. Only picking from the list chooses one.
void makeFreeTextCombo(QComboBox* combo);
// No entry chosen, with the given text in the edit field.
void setComboNoEntry(QComboBox* combo, const QString& text);

// Unchecks an option button of an auto-exclusive group, which Qt otherwise refuses.
void clearOption(QAbstractButton* option);

// 0 not ticked, 1 ticked (2 for the greyed state).
int checkValue(const QCheckBox* box);

// The leading number of a text: blanks, tabs and line feeds are skipped anywhere; then a sign,
// digits with one decimal point (always '.') and an E exponent, or &H / &O with a hexadecimal
// or octal whole number. No leading number reads as 0.
double leadingNumber(const QString& text);

// 15 significant digits, no trailing zeros, no group separators, the locale's decimal point.
QString numberText(double value, const QLocale& locale);

// Moves the focus like the old SetFocus: only to a control the clerk can see.
void setFocusIfVisible(QWidget* w);

} // namespace platform
