/*
 * Defines the global window references and gives each the function that makes its window on the
 * session.
 */
#include "forms/formrefs.h"

platform::FormRef<forms::frmmain> frmmain;
platform::FormRef<forms::frmPicture> frmPicture;
platform::FormRef<forms::frmDeliveries> frmDeliveries;
platform::FormRef<forms::frmReminders> frmReminders;
platform::FormRef<forms::frmCardNumbers> frmCardNumbers;

namespace forms {

// Inside this namespace the plain names are the window classes; the leading :: picks the global
// references. The makers hold the session by reference, not a copy.
void useSession(OrdersSession& session)
{
    ::frmmain.setMaker([&session] { return new forms::frmmain(session); });
    ::frmPicture.setMaker([&session] { return new forms::frmPicture(session); });
    ::frmDeliveries.setMaker([&session] { return new forms::frmDeliveries(session); });
    ::frmReminders.setMaker([&session] { return new forms::frmReminders(session); });
    ::frmCardNumbers.setMaker([&session] { return new forms::frmCardNumbers(session); });
}

} // namespace forms
