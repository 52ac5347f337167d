// Opening the print preview from the order form's "Print form".
#pragma once

namespace Print {

void ShowPreview();

} // namespace Print
