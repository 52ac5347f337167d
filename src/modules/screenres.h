// The screen-resolution guard: the order form runs it at creation and again at load, on the
// screen's height, and a screen lower than 9001 twips is refused with one message, after which
// the form ends the program.
#pragma once

#include "platform/core/notice.h"

#include <optional>

namespace screenres {

// The refusal of a screen heightTwips high; none when the screen will do.
std::optional<platform::Notice> CheckScreenResolution(float heightTwips);
platform::Notice RefuseScreenResolution();

} // namespace screenres
