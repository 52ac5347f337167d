// Driving the order form the way a clerk does, with the mouse and the keyboard: picking an entry
// from a combo box's list, typing into a box, clicking buttons, check boxes and option buttons
// where they react, and moving on with Tab.
#pragma once

#include <QString>

class QAbstractButton;
class QComboBox;
class QWidget;

namespace clerk {

// Opens the list of the combo box and clicks the entry.
void pick(QComboBox* combo, int index);
// Clicks into the box (a combo box's edit field), selects what it holds and types the text.
void type(QWidget* box, const QString& text);
// A push button at its centre; a check box or option button inside its indicator.
void click(QAbstractButton* button);
// Presses a key on the focused widget.
void press(int key);

} // namespace clerk
