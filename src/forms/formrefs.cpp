#include "forms/formrefs.h"

platform::FormRef<forms::frmmain> frmmain;
platform::FormRef<forms::frmPicture> frmPicture;
platform::FormRef<forms::frmDeliveries> frmDeliveries;
platform::FormRef<forms::frmReminders> frmReminders;
