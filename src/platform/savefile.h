// Saving a whole file so that it survives a crash or a power cut. The new contents appear under
// the file's name complete or not at all: an older file of that name stays as it was until the
// new one replaces it whole, nothing partly written is left behind, and once saveFile returns
// without a reason the file and its name are on the disk. Every step is checked, because Qt's
// QSaveFile alone reports success on a full disk (a short write has no error, and the sync that
// commit() runs is not checked).
#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>

#include <optional>

namespace platform {

// The reason the file could not be saved, in words for the clerk; nothing when it was saved.
// The file gets exactly the given permissions, also when it replaces an older file.
std::optional<QString> saveFile(
    const QString& path, const QByteArray& bytes, QFileDevice::Permissions permissions);

} // namespace platform
