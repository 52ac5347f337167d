// The screen-resolution guard: the order form runs it at creation and again at load, and a
// screen lower than 9001 twips is refused with one message, after which the program ends.
#pragma once

namespace screenres {

// False when the screen was refused; the form then drops itself.
bool CheckScreenResolution();
void RefuseScreenResolution();

} // namespace screenres
