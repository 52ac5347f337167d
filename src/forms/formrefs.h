// The program-wide references to the two windows. Modules reach the order form and its controls
// through frmmain (frmmain->txtSENCustomer->text()); using a reference while it is empty creates
// a fresh window with its whole start-up.
#pragma once

#include "forms/frmmain.h"
#include "forms/frmpicture.h"
#include "platform/formref.h"

extern platform::FormRef<forms::frmmain> frmmain;
extern platform::FormRef<forms::frmPicture> frmPicture;
