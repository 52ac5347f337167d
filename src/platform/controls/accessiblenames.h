// Names for assistive software where a control's own would say too little: a frame of fields
// heard as a group by its name ("Sender"), and a value label heard with its caption
// ("Subtotal 45") whatever value it shows.
#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace platform {

// The frame is a group of that name.
void nameAsGroup(QWidget* frame, const QString& name);

// The label's name is the caption, a space and the text it shows at the time.
void nameByCaption(QLabel* value, const QString& caption);

} // namespace platform
