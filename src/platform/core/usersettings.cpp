/*
 * Opens the current user's settings afresh, naming format and scope outright.
 */
#include "platform/core/usersettings.h"

namespace platform {

QSettings userSettings()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Stemledger"),
        QStringLiteral("Stemledger"));
}

} // namespace platform
