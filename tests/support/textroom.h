// Where a control draws one line of text and whether a text fits there, as the control's style
// and its own font metrics lay it out: the frame, the margins and the check or option indicator
// are taken off; a text box also keeps room for its cursor.
#pragma once

#include <QRect>
#include <QString>

class QWidget;

namespace textroom {

// The room for text inside the control, in the control's coordinates. For a frame with a border,
// the room of its caption on the top edge, above its first control.
QRect contentRect(const QWidget* control);

// The rectangle one line of the text takes inside contentRect(), placed by the control's
// alignment; it may reach beyond contentRect() when the text is too wide or too tall.
QRect textRect(const QWidget* control, const QString& text);

// Empty when the text fits; otherwise says by how many pixels it is too wide or too tall.
QString misfit(const QWidget* control, const QString& text);

// Where the control's own text can show, in the control's coordinates: the ink of its caption,
// the line of a text box across its whole width, the whole inside of a list.
QRect inkRect(const QWidget* control);

} // namespace textroom
