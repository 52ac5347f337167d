// Showing and hiding the description box of the "Other" card occasion on the order form.
#pragma once

namespace MOD1 {

void HideOtherDescription();
void ShowOtherDescription();

} // namespace MOD1
