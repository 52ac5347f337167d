// Window placement the old way: a fixed client area with no minimise or maximise button, and
// centred on the screen once shown. Qt places a window itself only when it is much smaller than
// the screen, and the frame is known only after show(), so centring comes after showing.
#pragma once

#include <QSize>

class QWidget;

namespace platform {

void makeFixedSizeWindow(QWidget* window, QSize clientSize);
void centreOnScreen(QWidget* window);
// Shows, raises and activates the window; the first time (centred still false) it is centred too.
void showWindow(QWidget* window, bool& centred);

} // namespace platform
