// Reading and saving a file in a folder on a share reached by its address (platform::share), for
// readFileAt and saveFile, which call these for such a folder.
//
// Every save into the folder is made while holding the folder's lock file, ".stemledger-lock":
// created only if the name is free (the server's create-if-free) and held open in a mode that
// denies every other connection, for the whole check and the renames. A lock file that the server
// lets this connection open in that mode is held by no one: its holder's connection is gone
// (killed, or the computer off), and what that save left is put right first. While another
// counter holds it, a save waits for up to five seconds, then gives up (SaveResult::Busy).
//
// Under the lock the name is checked against what the caller expects; the new contents go into a
// temporary created if free (".stemledger-save-" and 16 letters) and closed; a file at the name is
// renamed away to a backup (".stemledger-old-", 16 letters, "." and the name), the temporary renamed
// onto the name, now free, and only then the backup removed. So the name always holds a whole
// file or, for the moment between the two renames, none, and every rename goes onto a name that
// is free. Before each rename the save checks that it still holds the lock (its connection is the
// one the server holds the lock for). A save whose lock was abandoned, taking over, renames a
// backup back onto its name where that name is free, removes a backup whose name holds a whole
// file again, and removes abandoned temporaries.
#pragma once

#include "platform/core/folder.h"
#include "platform/core/readfile.h"
#include "platform/core/savefile.h"

namespace platform::sharefile {

ReadResult read(const Folder& folder, const QByteArray& name, qsizetype maxSize);
SaveResult save(
    const Folder& folder, const QByteArray& name, const QByteArray& bytes, const SaveExpectation& expected);

// The names the protocol gives its own files.
extern const QByteArray LockName;
bool isOwnFileName(const QByteArray& name);

} // namespace platform::sharefile
