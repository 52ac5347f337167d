// Window placement the old way: a fixed client area with no minimise or maximise button, and
// centred on the screen once shown. Qt places a window itself only when it is much smaller than
// the screen, and the frame is known only after show(), so centring comes after showing. Also
// the window icon, read from the program's resources.
#pragma once

#include <QIcon>
#include <QSize>
#include <QStringList>

class QWidget;

namespace platform {

void makeFixedSizeWindow(QWidget* window, QSize clientSize);
void centreOnScreen(QWidget* window);
// Shows, raises and activates the window; the first time (centred still false) it is centred too.
void showWindow(QWidget* window, bool& centred);

// One icon of several sizes from PNG resources. They are read as PNG outright: a reader left
// to guess the format loads every image-format plugin first, which the start-up need not wait for.
QIcon pngIcon(const QStringList& resources);

} // namespace platform
