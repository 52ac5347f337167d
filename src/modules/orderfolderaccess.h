// How the order index reaches the files of the orders folder: by the descriptor of a local (or
// mounted) folder, or through Samba's client library for a share reached by its address. The scan
// lists the order files, looks at each one's identity, and reads those that changed, the same way
// on either.
#pragma once

#include "modules/orderindex.h"
#include "platform/core/folder.h"
#include "platform/core/readfile.h"

#include <QByteArray>
#include <QList>

#include <optional>

namespace orderindex {

// The names of the order files in the folder (*.DAT); none when it cannot be listed.
QList<QByteArray> listOrderFiles(const platform::Folder& folder);
// A file's identity (its size, the time of its last change, its file number); none when it is gone.
std::optional<FileIdentity> identityIn(const platform::Folder& folder, const QByteArray& name);
// A file's contents, never through a link.
platform::ReadResult readIn(const platform::Folder& folder, const QByteArray& name, qsizetype maxSize);

} // namespace orderindex
