// Opening the orders folder at a path or a share's address, with the login a share may need: the
// desktop's Kerberos ticket, then the guest account (platform::share); when the server refuses
// those, a login kept in the desktop's keyring, then the clerk's (asked again while the server
// refuses it). A login is kept in memory while the program runs and, when the clerk ticks
// "Remember", in the keyring; never in a settings file.
#pragma once

#include "platform/core/folder.h"

#include <QByteArray>
#include <QString>

class QWidget;

namespace platform {

struct OpenedFolder
{
    Folder folder;
    // What the clerk is told besides (the login could not be remembered, and why); empty for
    // nothing.
    QString note;
};
OpenedFolder openFolderAsking(QWidget* parent, const QByteArray& path);

} // namespace platform
