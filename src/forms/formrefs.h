// The program-wide references to the windows, named like them: frmmain is the order form,
// frmPicture the print preview, frmDeliveries the day's orders, frmReminders the calls to make,
// frmCardNumbers the files that still hold a card number.
// The windows reach each other through them (the preview's "Load PLX" takes the order form's snapshot); using
// a reference while it is empty creates a fresh window with its whole start-up, on the orders session main()
// made (useSession), which the windows share. The modules never see them: they get the order as data.
#pragma once

#include "forms/frmcardnumbers.h"
#include "forms/frmdeliveries.h"
#include "forms/frmmain.h"
#include "forms/frmpicture.h"
#include "forms/frmreminders.h"
#include "platform/controls/formref.h"

extern platform::FormRef<forms::frmmain> frmmain;
extern platform::FormRef<forms::frmPicture> frmPicture;
extern platform::FormRef<forms::frmDeliveries> frmDeliveries;
extern platform::FormRef<forms::frmReminders> frmReminders;
extern platform::FormRef<forms::frmCardNumbers> frmCardNumbers;

namespace forms {
// The references make their windows on this session from now on; it must outlive them.
void useSession(OrdersSession& session);
} // namespace forms
