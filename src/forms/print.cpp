#include "forms/print.h"

#include "forms/formrefs.h"

namespace Print {

void ShowPreview()
{
    // A preview that is open already only comes to the front.
    if (forms::frmPicture* preview = frmPicture.get())
        preview->Show();
}

} // namespace Print
