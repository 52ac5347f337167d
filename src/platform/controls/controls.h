// Old-style control semantics on Qt widgets: a combo box showing a text of its own with no
// entry chosen (position -1), list boxes, single-line text boxes (emptied without an undo
// history), an option group that can be cleared and the 0/1 value of a check box. (Reading and
// writing the numbers they show: numbers.h.)
#pragma once

#include <QString>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QWidget;

namespace platform {

// No entry chosen, with the given text in the edit field, shown from its start.
void setComboNoEntry(QComboBox* combo, const QString& text);

// Unchecks an option button of an auto-exclusive group, which Qt otherwise refuses.
void clearOption(QAbstractButton* option);

// 0 not ticked, 1 ticked (2 for the greyed state).
int checkValue(const QCheckBox* box);

// A list box the old way: one line per entry, each as wide as the box, long entries cut off at
// its edge, no horizontal scroll bar. All entries have the height of the first, so adding one
// never measures the others again (a list of entries of their own sizes measures them all
// after every add).
void makeListBox(QListWidget* list);
// Appends an entry to a list box made by makeListBox.
void addListEntry(QListWidget* list, const QString& text);
// Two list boxes side by side whose entries belong together row by row: they scroll as one,
// whether by the wheel over either, the keys or the outer one's scroll bar, the only one shown;
// the current entry of one is the current entry of the other.
void scrollTogether(QListWidget* inner, QListWidget* outer);

// Keeps every single-line text box under the window (the combo boxes' edit fields too) on one
// line: a line break that arrives by pasting becomes a blank, as a single-line box holds one
// line and the order file one value per line.
void keepSingleLine(QWidget* window);

// Sets a text box's text the way the old text box did: the box shows the start of the text. (Qt
// would show its end, and a date wider than its box would read "2/22/2026" for 12/22/2026.)
void setBoxText(QLineEdit* box, const QString& text);

// Empties a text box for the next order or item, leaving no undo history behind. Qt's clear() can
// be undone, so each one, and every character typed before it, would stay on the box's undo
// stack for as long as the form is open (and Ctrl+Z would bring the last order back).
void clearBox(QLineEdit* box);
// Drops the undo history of a text box that keeps its text for the next order.
void forgetUndoHistory(QLineEdit* box);

// Moves the focus like the old SetFocus: only to a control the clerk can see.
void setFocusIfVisible(QWidget* w);

} // namespace platform
