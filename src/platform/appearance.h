// How the program's text is drawn: hinted by the font's own instructions rather than by
// FreeType's automatic hinter, which studies the whole font before the first letter is drawn,
// and, for scripts that need no shaping (the Latin letters of an order), set letter by letter
// rather than through the shaping engine.
#pragma once

namespace platform {

// Sets the application font's hinting and shaping. Call once the application object exists;
// calling again changes nothing.
void setUpAppearance();

} // namespace platform
