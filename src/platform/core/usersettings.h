// The clerk's own choices, kept for the user in Qt's settings (~/.config/Stemledger/Stemledger.conf):
// the orders folder, and what each window remembers of the clerk's last use of it.
#pragma once

#include <QSettings>

namespace platform {

QSettings userSettings();

} // namespace platform
