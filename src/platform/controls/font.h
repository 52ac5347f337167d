// The program's own font, in place of the small system font the old form was laid out for: its
// controls keep their places and sizes, and in the desktop's usual font, DejaVu Sans at 9 points,
// 50 of the form's 79 captions, options, buttons, clock and combo box texts were cut. Measured
// with each control's own font metrics (tests/tst_captionfit.cpp), Liberation Sans
// (metric-compatible with Arial, Debian's fonts-liberation2) cuts 13 of them at 8 points and none
// at 10 pixels. It is given as 7.5 points, which is 10 pixels at the 96 logical dots per inch that
// Qt keeps under its high-DPI scaling, so that it grows with the controls' geometry; Qt's own
// dialogs need a point size to derive theirs from.
#pragma once

namespace platform {

// Makes the program's font the application font; call once the application object exists, before
// the first window is built. Where the font is not installed, text is drawn in the system's sans
// serif font at the same size, and a line on stderr says so once the event loop runs.
void useProgramFont();

} // namespace platform
