// Which folder the orders go to: the one given for this run (--orders-folder), else the one the
// clerk chose with "Orders folder..." and the program remembers for the user in Qt's settings,
// under the program's name, else the folder the program was started in. The remembered folder is
// kept as the file system's bytes, so that a folder whose name is not valid UTF-8 is found again.
#pragma once

#include "platform/core/folder.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace platform::ordersfolder {

// The folder given for this run; it takes the place of the remembered one and is not remembered.
// None goes back to the remembered one.
void setForThisRun(std::optional<Folder> folder);

// The orders folder at start-up. A remembered folder that cannot be opened is returned unopened,
// named by its path: nothing is saved into another folder that the clerk has not chosen.
Folder atStart();

// The remembered folder's path; empty when none was chosen.
QByteArray remembered();
// Remembers path (absolute, as the file system's bytes) for the runs to come; an empty path
// forgets the folder remembered. Why it could not be kept (a home folder that cannot be written),
// for the clerk; empty when it was.
QString remember(const QByteArray& path);
// Why the user's settings could not be read (so that no folder is remembered), for the clerk;
// empty when they could, or when there are none yet.
QString settingsProblem();

// Why a folder could not be opened, for the clerk: "the folder does not exist".
QString problem(const Folder& folder);

} // namespace platform::ordersfolder
