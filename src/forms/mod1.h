// Showing and hiding the description box of the "Other" card occasion on an order form.
#pragma once

namespace forms {
class frmmain;
}

namespace MOD1 {

void HideOtherDescription(forms::frmmain& form);
void ShowOtherDescription(forms::frmmain& form);

} // namespace MOD1
