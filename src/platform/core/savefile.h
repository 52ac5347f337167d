// Saving a whole file so that it survives a crash or a power cut, and never through anything but
// a plain file. The new contents go into an owner-only file in the target's folder and are
// synced; an unnamed file (where the file system has them) is then linked into place, or linked
// under a temporary name and renamed over an existing file; a named temporary (a USB stick's FAT,
// a network share) is closed and then renamed, since a share refuses to rename or remove a file
// that is still open. Then the folder is synced. The target holds the old contents or the new
// ones whole, never a mix, and once the save is confirmed both the contents and the name are on
// the disk. A name that is a symbolic link, a folder or anything else but a plain file is refused:
// a link is never followed, so a save cannot reach outside the folder.
//
// Temporary files are hidden and named ".stemledger-save-" and 16 random letters or digits, the
// same form whatever is saved: no name a clerk gives a file, and not made from the saved name, so
// that the saves of two names never take each other's temporaries for their own. A failed save
// removes its temporary file. The temporaries of saves that were killed before their rename are
// removed by a sweep of the folder of its own (removeAbandonedTemporaries, run in the background:
// a save itself never lists the folder), and only what is provably one: a plain file of this user
// under that exact form, unlocked, and at least ten minutes older than the folder's last change
// (the file system's clock, so a share's clock is compared with itself). A save holds its
// temporary locked (flock) while it has it open, from before the file has a name where it is
// unnamed; the cleanup takes that lock before it removes a file, and checks that the name is still
// the file it locked. The lock cannot cover a named temporary just after its creation, nor between
// its close and its rename, nor a save on another computer sharing the folder (its lock does not
// reach here); the age covers those, since no save takes minutes between its last write and its
// rename. A save that still finds its temporary gone at the rename starts again with a new one.
// Whatever temporary the save could not remove, or could not look for, it reports by name.
//
// A save may be told what it expects at the name, as a check before it saw it (the name free, or
// a file of certain bytes); it then replaces only that. A free name is taken only while it is
// free: the unnamed file is linked there, or the temporary renamed there without replacing
// (RENAME_NOREPLACE); where the file system cannot rename that way (a share), the name is first
// taken by an exclusively created placeholder holding a random text of its own, which the rename
// then replaces, and which any other save's check sees as a file that is not an order. A file is
// replaced by exchanging it with the new one (RENAME_EXCHANGE) and looking at what was
// exchanged: the file expected is removed, any other put back. Where the file system cannot
// exchange (a share), the file at the name is read again just before the rename, which narrows
// the time in which another computer's save can come between to that of one call. A save that
// finds something else than it expected writes nothing and says so, and the caller looks again.
// A rename or removal that a share refuses as busy is tried again for up to a second.
#pragma once

#include "platform/core/folder.h"
#include "platform/core/readfile.h"

#include <QByteArray>
#include <QFileDevice>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <sys/types.h>

namespace platform {

// What a name that is not a plain file is, in words, from its own mode (lstat's, never a link's
// target): "a symbolic link", "a folder", "a named pipe", "a socket" or "a device".
QString kindOfFile(mode_t mode);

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
        // Not saved: the name no longer holds what the save was told to expect there (another save
        // took it or replaced its file meanwhile). Whatever is there is as that save left it.
        Changed,
        // Not saved: another computer held the share's folder for its own save longer than a
        // save waits (sharefile.h).
        Busy,
    };
    Outcome outcome = NotSaved;
    // The system's reason in words, for NotSaved and SavedUnconfirmed; for NotAPlainFile, what the
    // name is ("a symbolic link", "a folder", ...).
    QString reason;

    // Temporary files that stay in the folder, each holding a whole file: for a save, its own,
    // which could not be removed (or the file it replaced); for the sweep, those of earlier saves
    // that it could not remove. Their names in the folder.
    QStringList leftovers;
    // The folder could not be searched for the temporary files of earlier saves.
    bool leftoversUnknown = false;
    // The system's reason for the leftovers or for the failed search.
    QString leftoverReason;
    // False when the file system gave others than the owner more permissions than asked for (a
    // network share whose own settings decide who may read its files).
    bool permissionsKept = true;
};

// What a save may replace at its name.
class SaveExpectation
{
public:
    // Whatever is there (a PDF that the clerk named in the print dialog, which asked first).
    static SaveExpectation anything() { return SaveExpectation(); }
    // What a reading of the name (of files up to maxSize) found: nothing (the name is free), a file
    // of those bytes, or a file that could not be read.
    static SaveExpectation seen(const ReadResult& reading, qsizetype maxSize)
    {
        return SaveExpectation(reading, maxSize);
    }

    // Whether the name holds what is expected, as a reading of it now finds it.
    bool matches(const ReadResult& now) const { return !m_seen || sameReading(*m_seen, now); }
    bool isAnything() const { return !m_seen.has_value(); }
    bool isFree() const { return m_seen && m_seen->failure == ReadResult::Missing; }
    // The reading's identity of the file it found, on a share.
    std::optional<ReadResult::Identity> identity() const
    {
        return m_seen && m_seen->ok ? m_seen->identity : std::nullopt;
    }
    qsizetype maxSize() const { return m_maxSize; }

private:
    SaveExpectation() = default;
    SaveExpectation(const ReadResult& reading, qsizetype maxSize)
        : m_seen(reading)
        , m_maxSize(maxSize)
    { }
    std::optional<ReadResult> m_seen;
    qsizetype m_maxSize = 0;
};

// Saves bytes as the file name in folder with exactly the given permissions, where the folder's
// file system keeps them, replacing only what is expected at the name. Any file of the folder
// (an order, a status or settings file, a PDF) is saved this way; in a folder on a share reached
// by its address the save follows the share's protocol (sharefile.h), which keeps two computers'
// saves from ever losing a file.
SaveResult saveFile(const Folder& folder, const QString& name, const QByteArray& bytes,
    QFileDevice::Permissions permissions, const SaveExpectation& expected = SaveExpectation::anything());
// The same, into the folder at a path.
SaveResult saveFile(const QString& folder, const QString& name, const QByteArray& bytes,
    QFileDevice::Permissions permissions, const SaveExpectation& expected = SaveExpectation::anything());

// Removes from the folder the temporaries that killed saves left, as said above. The result's
// leftovers, leftoversUnknown and leftoverReason say what could not be removed or looked for.
SaveResult removeAbandonedTemporaries(const Folder& folder);

// Whether a name in a folder is the form of a save's temporary file (".stemledger-save-" and 16
// letters or digits).
bool isSaveTemporaryName(const char* name);

// The steps of a save, in the order they run. Close is a named temporary's close before its
// rename; Rename also stands for the exchange and for the placeholder's creation;
// RemoveTemporary removes a failed save's own temporary (or the file a save replaced); ListFolder and
// RemoveLeftover are the cleanup's listing of the folder and its removal of one abandoned temporary.
enum class SaveStep {
    Open,
    Permissions,
    Write,
    SyncFile,
    Close,
    Link,
    Rename,
    RemoveTemporary,
    ListFolder,
    RemoveLeftover,
    SyncFolder
};

// Called at each step, just before its system call; a non-zero return is taken as that call's
// error number and the call is not made. For tests, to fail or stop a save at any step; an
// empty hook restores the plain save.
using SaveStepHook = std::function<int(SaveStep)>;
void setSaveStepHook(SaveStepHook hook);

} // namespace platform
