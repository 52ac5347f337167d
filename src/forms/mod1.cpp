/*
 * Each function switches the text box and its help label together, reached through frmmain.
 */
#include "forms/mod1.h"

#include "forms/formrefs.h"

namespace MOD1 {

void HideOtherDescription()
{
    frmmain->txtCAROther->hide();
    frmmain->lblCAROtherhelp->hide();
}

void ShowOtherDescription()
{
    frmmain->txtCAROther->show();
    frmmain->lblCAROtherhelp->show();
}

} // namespace MOD1
