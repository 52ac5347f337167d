// Window placement the old way: a fixed client area with no minimise or maximise button, and
// centred on the screen once shown. Qt places a window itself only when it is much smaller than
// the screen, and the frame is known only after show(), so centring comes after showing. A screen
// lower than a window of controls at fixed places (no layout) gets the window as tall as the
// screen allows, with the controls scrolling inside it.
#pragma once

#include <QSize>

class QWidget;

namespace platform {

void makeFixedSizeWindow(QWidget* window, QSize clientSize);
// Centres the window, frame and all, on its screen's available area; a window larger than that
// area keeps its title bar on it.
void centreOnScreen(QWidget* window);
// Shows, raises and activates the window; the first time (centred still false) it is fitted to
// its screen and centred too.
void showWindow(QWidget* window, bool& centred);

} // namespace platform
