/*
 * Toggles the box and its help label together; hiding leaves any text typed in place.
 */
#include "forms/mod1.h"

#include "forms/frmmain.h"

namespace MOD1 {

void HideOtherDescription(forms::frmmain& form)
{
    form.txtCAROther->hide();
    form.lblCAROtherhelp->hide();
}

void ShowOtherDescription(forms::frmmain& form)
{
    form.txtCAROther->show();
    form.lblCAROtherhelp->show();
}

} // namespace MOD1
