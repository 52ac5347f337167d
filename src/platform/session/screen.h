// The screen height in twips (1/1440 inch), the one screen measure the start-up guard reads.
#pragma once

#include <optional>

namespace platform::screen {

// Logical pixels x 1440 / logical dots per inch of the primary screen, or the override.
float heightTwips();
// Tests can pose as a screen of any height; an empty value restores the real screen.
void setHeightTwipsOverride(std::optional<float> twips);

} // namespace platform::screen
