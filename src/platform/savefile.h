// Saving a whole file so that it survives a crash or a power cut, and never through anything but
// a plain file. The new contents are written into an unnamed file in the target's folder, synced,
// given a temporary name and renamed over the target, and the folder is synced: the target holds
// the old contents or the new ones whole, never a mix, and once the save is confirmed both the
// contents and the name are on the disk. A name that is a symbolic link, a folder or anything else
// but a plain file is refused: a link is never followed, so a save cannot reach outside the folder.
// A failed save removes its temporary file; a temporary file left by a save that was killed before
// its rename is removed by the next save of the same file.
#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>

#include <functional>

namespace platform {

struct SaveResult
{
    enum Outcome {
        // The file and its name are on the disk.
        Saved,
        // The file replaced the old one, but the folder could not be synced: a power cut may still
        // lose the new name.
        SavedUnconfirmed,
        // The old file, if any, is as it was.
        NotSaved,
        // Not saved: the folder does not exist (any more).
        NoFolder,
        // Not saved: the name is a symbolic link, a folder or another thing that is not a plain file.
        NotAPlainFile,
    };
    Outcome outcome = NotSaved;
    // The system's reason in words, for NotSaved and SavedUnconfirmed; for NotAPlainFile, what the
    // name is ("a symbolic link", "a folder", ...).
    QString reason;
};

// Saves bytes as the file name in folder with exactly the given permissions.
SaveResult saveFile(const QString& folder, const QString& name, const QByteArray& bytes,
    QFileDevice::Permissions permissions);

// The steps of a save, in the order they run.
enum class SaveStep { Open, Permissions, Write, SyncFile, Link, Rename, SyncFolder };

// Called at each step, just before its system call; a non-zero return is taken as that call's
// error number and the call is not made. For tests, to fail or stop a save at any step; an
// empty hook restores the plain save.
using SaveStepHook = std::function<int(SaveStep)>;
void setSaveStepHook(SaveStepHook hook);

} // namespace platform
