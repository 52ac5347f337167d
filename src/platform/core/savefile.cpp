#include "platform/core/savefile.h"

#include "platform/core/sharefile.h"

#include <QFile>
#include <QRandomGenerator>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace platform {
namespace {

SaveStepHook& stepHook()
{
    static SaveStepHook hook;
    return hook;
}

// One step's system call, unless the hook fails it first.
template <class Call> auto runStep(SaveStep step, Call call) -> decltype(call())
{
    if (stepHook()) {
        if (const int error = stepHook()(step)) {
            errno = error;
            return -1;
        }
    }
    return call();
}

// A share may refuse a rename or a removal for a moment while it still holds the file (another
// computer's save, its own cache); such a call is tried again, for up to a second in all.
constexpr int BusyTries = 5;
constexpr useconds_t BusyPause = 200 * 1000;

template <class Call> int unlessBusy(Call call)
{
    for (int tries = 1;; ++tries) {
        const int done = call();
        if (done == 0 || errno != EBUSY || tries == BusyTries)
            return done;
        ::usleep(BusyPause);
    }
}

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

class Descriptor
{
public:
    explicit Descriptor(int fd = -1)
        : m_fd(fd)
    { }
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }
    // Closes it now: 0, or -1 with errno (the descriptor is gone either way).
    int close()
    {
        if (m_fd < 0)
            return 0;
        return ::close(std::exchange(m_fd, -1));
    }

private:
    int m_fd;
};

mode_t toMode(QFileDevice::Permissions permissions)
{
    mode_t mode = 0;
    const std::pair<QFileDevice::Permission, mode_t> bits[] = {
        { QFileDevice::ReadOwner, S_IRUSR },
        { QFileDevice::WriteOwner, S_IWUSR },
        { QFileDevice::ExeOwner, S_IXUSR },
        { QFileDevice::ReadGroup, S_IRGRP },
        { QFileDevice::WriteGroup, S_IWGRP },
        { QFileDevice::ExeGroup, S_IXGRP },
        { QFileDevice::ReadOther, S_IROTH },
        { QFileDevice::WriteOther, S_IWOTH },
        { QFileDevice::ExeOther, S_IXOTH },
    };
    for (const auto& [permission, bit] : bits) {
        if (permissions & permission)
            mode |= bit;
    }
    return mode;
}

// Temporary names: the mark and random letters or digits, nothing else. Sixteen of 62 letters
// make a name that no two saves ever draw alike.
const QByteArray TemporaryMark = QByteArrayLiteral(".stemledger-save-");
constexpr int TemporaryLetters = 16;
const char Letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
// A temporary whose file is this much older than a save's new one is no save's any more.
constexpr time_t AbandonedAfter = 10 * 60;
// A save whose temporary vanishes before its rename starts again; so many times in all.
constexpr int Attempts = 3;

QByteArray temporaryName()
{
    QByteArray temporary = TemporaryMark;
    for (int i = 0; i < TemporaryLetters; ++i)
        temporary += Letters[QRandomGenerator::global()->bounded(int(sizeof Letters) - 1)];
    return temporary;
}

} // namespace

bool isSaveTemporaryName(const char* entry)
{
    if (std::strlen(entry) != size_t(TemporaryMark.size() + TemporaryLetters)
        || std::strncmp(entry, TemporaryMark.constData(), size_t(TemporaryMark.size())) != 0)
        return false;
    for (const char* c = entry + TemporaryMark.size(); *c; ++c) {
        if (!std::isalnum(static_cast<unsigned char>(*c)))
            return false;
    }
    return true;
}

namespace {

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

void keepLeftover(SaveResult& result, const char* name, int error)
{
    result.leftovers.append(QString::fromLatin1(name));
    if (result.leftoverReason.isEmpty())
        result.leftoverReason = systemReason(error);
}

// Removes one temporary if it is provably abandoned: a plain file of this user, old by the folder's
// own clock (now), and held by no save.
void removeIfAbandoned(int folder, const char* name, time_t now, SaveResult& result)
{
    struct stat seen;
    if (::fstatat(folder, name, &seen, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(seen.st_mode)
        || seen.st_uid != ::geteuid() || now - seen.st_mtime < AbandonedAfter)
        return;
    {
        // The lock is let go before the removal, which a share refuses for an open file; nothing
        // opens an existing temporary name again, so the file stays abandoned meanwhile.
        const Descriptor file(::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (file.get() < 0) {
            if (errno != ENOENT)
                keepLeftover(result, name, errno);
            return;
        }
        struct stat opened;
        if (::fstat(file.get(), &opened) != 0 || !sameFile(opened, seen))
            return;
        if (::flock(file.get(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
            return;
    }
    struct stat again;
    if (::fstatat(folder, name, &again, AT_SYMLINK_NOFOLLOW) != 0 || !sameFile(again, seen))
        return;
    if (unlessBusy([&] {
            return runStep(SaveStep::RemoveLeftover, [&] { return ::unlinkat(folder, name, 0); });
        }) != 0
        && errno != ENOENT)
        keepLeftover(result, name, errno);
}

// Removes what saves left that were killed between naming their file and the rename.
void removeAbandoned(int folder, time_t now, SaveResult& result)
{
    const int listing = runStep(
        SaveStep::ListFolder, [&] { return ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
    DIR* dir = listing < 0 ? nullptr : ::fdopendir(listing);
    if (!dir) {
        const int error = errno;
        if (listing >= 0)
            ::close(listing);
        result.leftoversUnknown = true;
        result.leftoverReason = systemReason(error);
        return;
    }
    errno = 0;
    while (const dirent* entry = ::readdir(dir)) {
        if (isSaveTemporaryName(entry->d_name))
            removeIfAbandoned(folder, entry->d_name, now, result);
        errno = 0;
    }
    if (errno != 0) {
        result.leftoversUnknown = true;
        result.leftoverReason = systemReason(errno);
    }
    ::closedir(dir);
    result.leftovers.sort();
}

int writeAll(int fd, const QByteArray& bytes)
{
    const char* next = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = runStep(SaveStep::Write, [&] { return ::write(fd, next, size_t(left)); });
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        next += written;
        left -= written;
    }
    return 0;
}

SaveResult outcome(SaveResult::Outcome outcome, const QString& reason = QString())
{
    SaveResult result;
    result.outcome = outcome;
    result.reason = reason;
    return result;
}

SaveResult notSaved(int error)
{
    return outcome(SaveResult::NotSaved, systemReason(error));
}

// The folder was removed while it was held open (a renamed one is followed).
bool folderGone(int folder)
{
    struct stat st;
    if (::fstat(folder, &st) != 0)
        return errno == ENOENT || errno == ESTALE;
    return st.st_nlink == 0;
}

int renameIn(int folder, const QByteArray& from, const QByteArray& to, unsigned flags)
{
    return unlessBusy([&] {
        return runStep(SaveStep::Rename, [&] {
            return flags == 0 ? ::renameat(folder, from.constData(), folder, to.constData())
                              : ::renameat2(folder, from.constData(), folder, to.constData(), flags);
        });
    });
}

int removeIn(int folder, const QByteArray& name)
{
    return unlessBusy([&] {
        return runStep(SaveStep::RemoveTemporary, [&] { return ::unlinkat(folder, name.constData(), 0); });
    });
}

// The file system has no such rename.
bool unsupported(int error)
{
    return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP;
}

enum class Placed {
    // The temporary has the name.
    Done,
    // The name does not hold what was expected; nothing was replaced, the temporary is as it was.
    Changed,
    // The temporary is gone (removed by another's cleanup): start again.
    Vanished,
    // A system call failed, with errno.
    Failed,
    // Another save's file could not be put back and stays under the temporary name, reported.
    Stranded,
};

// Where a file system cannot take a free name by a rename, the name is taken by creating a file
// there exclusively: an owner-only placeholder holding a random text of its own (so that no
// check takes it for an order, and no other save's placeholder for this one's), replaced by the
// temporary once it is read back as this save's own. Its text, or none when the name is taken.
std::optional<QByteArray> takeWithPlaceholder(int folder, const QByteArray& name)
{
    const Descriptor placeholder(runStep(SaveStep::Rename, [&] {
        return ::openat(folder, name.constData(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC,
            S_IRUSR | S_IWUSR);
    }));
    if (placeholder.get() < 0)
        return std::nullopt;
    const QByteArray text = temporaryName() + '\n';
    if (writeAll(placeholder.get(), text) != 0)
        return std::nullopt;
    return text;
}

ReadResult placeholderReading(const QByteArray& text)
{
    return ReadResult { true, text, QString(), ReadResult::None, std::nullopt };
}

// The temporary onto the name, while the name holds the placeholder of this save: read once more
// just before the rename. A placeholder that stays because the rename failed is removed.
Placed replacePlaceholder(
    int folder, const QByteArray& temporary, const QByteArray& name, const QByteArray& text)
{
    const SaveExpectation own = SaveExpectation::seen(placeholderReading(text), text.size());
    if (!own.matches(readFileAt(folder, name, text.size())))
        return Placed::Changed;
    if (renameIn(folder, temporary, name, 0) == 0)
        return Placed::Done;
    const int error = errno;
    if (own.matches(readFileAt(folder, name, text.size())))
        removeIn(folder, name);
    errno = error;
    return error == ENOENT ? Placed::Vanished : Placed::Failed;
}

// Replacing a file without exchanging it (a share): the file at the name is read once more just
// before the rename. Another computer's save can still come between the two calls.
Placed renameIfExpected(
    int folder, const QByteArray& temporary, const QByteArray& name, const SaveExpectation& expected)
{
    if (!expected.matches(readFileAt(folder, name, expected.maxSize())))
        return Placed::Changed;
    if (renameIn(folder, temporary, name, 0) == 0)
        return Placed::Done;
    return errno == ENOENT ? Placed::Vanished : Placed::Failed;
}

// Puts the temporary at the name, replacing only what is expected there.
Placed placeTemporary(int folder, const QByteArray& temporary, const QByteArray& name,
    const SaveExpectation& expected, SaveResult& result)
{
    if (expected.isAnything()) {
        if (renameIn(folder, temporary, name, 0) == 0)
            return Placed::Done;
        return errno == ENOENT ? Placed::Vanished : Placed::Failed;
    }

    if (expected.isFree()) {
        if (renameIn(folder, temporary, name, RENAME_NOREPLACE) == 0)
            return Placed::Done;
        if (errno == EEXIST)
            return Placed::Changed;
        if (errno == ENOENT)
            return Placed::Vanished;
        if (!unsupported(errno))
            return Placed::Failed;
        const std::optional<QByteArray> placeholder = takeWithPlaceholder(folder, name);
        if (!placeholder)
            return errno == EEXIST ? Placed::Changed : Placed::Failed;
        return replacePlaceholder(folder, temporary, name, *placeholder);
    }

    // The file at the name is exchanged with the new one, and then looked at where the new one
    // was: kept when it is the one expected, put back when it is not.
    if (renameIn(folder, temporary, name, RENAME_EXCHANGE) != 0) {
        if (errno == ENOENT) {
            struct stat st;
            return ::fstatat(folder, temporary.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 ? Placed::Changed
                                                                                           : Placed::Vanished;
        }
        if (!unsupported(errno))
            return Placed::Failed;
        return renameIfExpected(folder, temporary, name, expected);
    }
    if (expected.matches(readFileAt(folder, temporary, expected.maxSize()))) {
        if (removeIn(folder, temporary) != 0 && errno != ENOENT)
            keepLeftover(result, temporary.constData(), errno);
        return Placed::Done;
    }
    // Another save's file: back to its name. Should its name have gone meanwhile, it takes the
    // name again; should even that fail, it stays under the temporary name and is reported.
    if (renameIn(folder, temporary, name, RENAME_EXCHANGE) != 0
        && renameIn(folder, temporary, name, RENAME_NOREPLACE) != 0) {
        keepLeftover(result, temporary.constData(), errno);
        return Placed::Stranded;
    }
    return Placed::Changed;
}

// One save from a new temporary file; nothing when the temporary vanished before its rename.
std::optional<SaveResult> saveOnce(int folder, const QByteArray& name, bool replacing,
    const SaveExpectation& expected, const QByteArray& bytes, mode_t mode)
{
    // An unnamed file where the file system has them, so that nothing shows in the folder before
    // the contents are complete; on others a named one from the start.
    QByteArray temporary;
    bool named = false;
    int fd = runStep(SaveStep::Open,
        [&] { return ::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, S_IRUSR | S_IWUSR); });
    if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR)) {
        named = true;
        do {
            temporary = temporaryName();
            fd = runStep(SaveStep::Open, [&] {
                return ::openat(folder, temporary.constData(),
                    O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR);
            });
        } while (fd < 0 && errno == EEXIST);
    }
    if (fd < 0)
        return notSaved(errno);
    Descriptor file(fd);
    // A file system without locks still has the age to protect the file.
    ::flock(file.get(), LOCK_EX | LOCK_NB);

    SaveResult result;
    // Closed before its name goes, which a share refuses for an open file.
    const auto discard = [&](int error) {
        result.outcome = SaveResult::NotSaved;
        if (error != 0)
            result.reason = systemReason(error);
        file.close();
        if (named && removeIn(folder, temporary) != 0 && errno != ENOENT)
            keepLeftover(result, temporary.constData(), errno);
        return result;
    };

    // Exactly these permissions, whatever the umask, before the first byte is written; a file
    // system that has no say in them (a share) may refuse, and then the file's mode below tells.
    if (runStep(SaveStep::Permissions, [&] { return ::fchmod(file.get(), mode); }) != 0 && errno != EPERM
        && errno != EOPNOTSUPP && errno != ENOSYS)
        return discard(errno);
    if (const int error = writeAll(file.get(), bytes))
        return discard(error);
    // A file system may report a full disk only here.
    if (runStep(SaveStep::SyncFile, [&] { return ::fdatasync(file.get()); }) != 0)
        return discard(errno);
    struct stat written;
    if (::fstat(file.get(), &written) != 0)
        return discard(errno);
    // What matters is who else may read it: a share that adds its own bits for the owner alone
    // still keeps the file to the owner.
    result.permissionsKept = (written.st_mode & ~mode & (S_IRWXG | S_IRWXO)) == 0;

    const auto changed = [&] {
        discard(0);
        result.outcome = SaveResult::Changed;
        result.reason.clear();
        return result;
    };
    if (named) {
        const int closed = runStep(SaveStep::Close, [&] { return file.close(); });
        const int error = errno;
        if (closed != 0)
            return discard(error);
    } else {
        // A new file is linked under its own name at once, so that no temporary name ever shows; an
        // existing one is replaced from a temporary name.
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(file.get());
        const auto linkAs = [&](const QByteArray& as) {
            return runStep(SaveStep::Link, [&] {
                return ::linkat(AT_FDCWD, self.constData(), folder, as.constData(), AT_SYMLINK_FOLLOW);
            });
        };
        bool linked = false;
        if (expected.isFree() || (expected.isAnything() && !replacing)) {
            linked = linkAs(name) == 0;
            if (!linked && errno != EEXIST)
                return notSaved(errno);
            // Another save took the name meanwhile.
            if (!linked && expected.isFree())
                return changed();
        }
        if (!linked) {
            int made;
            do {
                temporary = temporaryName();
                made = linkAs(temporary);
            } while (made != 0 && errno == EEXIST);
            if (made != 0)
                return notSaved(errno);
            named = true;
        }
    }
    if (named) {
        switch (placeTemporary(folder, temporary, name, expected, result)) {
        case Placed::Done:
            break;
        case Placed::Changed:
            return changed();
        case Placed::Vanished:
            return std::nullopt;
        case Placed::Failed:
            return discard(errno);
        case Placed::Stranded:
            result.outcome = SaveResult::NotSaved;
            result.reason = systemReason(errno);
            return result;
        }
    }

    // The new name is only safe from a power cut once the folder that holds it is synced.
    if (runStep(SaveStep::SyncFolder, [&] { return ::fsync(folder); }) != 0) {
        result.outcome = SaveResult::SavedUnconfirmed;
        result.reason = systemReason(errno);
    } else {
        result.outcome = SaveResult::Saved;
    }
    return result;
}

// The lock file that saves through a share's address take (sharefile.h), taken on a mounted
// folder too, so that a counter on a mount waits for one that reaches the share by its address,
// and the other way round: created only where the name is free, held open for the save, removed
// after. One left by a counter whose connection is gone is removed (the server refuses to remove
// one still held) and taken again. A mount that cannot create it saves without it, as one counter.
class MountLock
{
public:
    MountLock() = default;
    ~MountLock() { release(); }
    MountLock(const MountLock&) = delete;
    MountLock& operator=(const MountLock&) = delete;

    // 0, or EBUSY when another counter held it for five seconds.
    int take(int folder)
    {
        const QByteArray name = sharefile::LockName;
        for (int waited = 0;; waited += 20) {
            const int fd = ::openat(folder, name.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
            if (fd >= 0) {
                m_folder = folder;
                m_fd = fd;
                return 0;
            }
            if (errno != EEXIST)
                return 0;
            if (::unlinkat(folder, name.constData(), 0) == 0 || errno == ENOENT)
                continue;
            if (waited >= 5000)
                return EBUSY;
            ::usleep(20 * 1000);
        }
    }
    void release()
    {
        if (m_fd < 0)
            return;
        ::close(std::exchange(m_fd, -1));
        // A FUSE mount lets the file go a moment after the close.
        unlessBusy([&] { return ::unlinkat(m_folder, sharefile::LockName.constData(), 0); });
    }

private:
    int m_folder = -1;
    int m_fd = -1;
};

} // namespace

int saveStepError(SaveStep step)
{
    return stepHook() ? stepHook()(step) : 0;
}

QString kindOfFile(mode_t mode)
{
    if (S_ISLNK(mode))
        return QStringLiteral("a symbolic link");
    if (S_ISDIR(mode))
        return QStringLiteral("a folder");
    if (S_ISFIFO(mode))
        return QStringLiteral("a named pipe");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    return QStringLiteral("a device");
}

SaveResult saveFile(const Folder& folder, const QString& fileName, const QByteArray& bytes,
    QFileDevice::Permissions permissions, const SaveExpectation& expected)
{
    if (folder.isShare())
        return sharefile::save(folder, QFile::encodeName(fileName), bytes, expected);
    if (!folder.isOpen()) {
        if (folder.error() == ENOENT || folder.error() == ENOTDIR)
            return outcome(SaveResult::NoFolder);
        return notSaved(folder.error());
    }
    const int dir = folder.descriptor();
    if (folderGone(dir))
        return outcome(SaveResult::NoFolder);
    const QByteArray name = QFile::encodeName(fileName);
    // Checked again by the rename itself, which replaces a link put there meanwhile rather than
    // writing through it.
    struct stat existing;
    const bool replacing = ::fstatat(dir, name.constData(), &existing, AT_SYMLINK_NOFOLLOW) == 0;
    if (replacing && !S_ISREG(existing.st_mode))
        return outcome(SaveResult::NotAPlainFile, kindOfFile(existing.st_mode));
    MountLock lock;
    if (folder.isMounted() && lock.take(dir) == EBUSY)
        return outcome(SaveResult::Busy);

    for (int attempt = 1;; ++attempt) {
        if (std::optional<SaveResult> result
            = saveOnce(dir, name, replacing, expected, bytes, toMode(permissions)))
            return *result;
        if (folderGone(dir))
            return outcome(SaveResult::NoFolder);
        if (attempt == Attempts)
            return notSaved(ENOENT);
    }
}

SaveResult saveFile(const QString& folder, const QString& name, const QByteArray& bytes,
    QFileDevice::Permissions permissions, const SaveExpectation& expected)
{
    return saveFile(Folder::open(QFile::encodeName(folder)), name, bytes, permissions, expected);
}

SaveResult removeAbandonedTemporaries(const Folder& folder)
{
    SaveResult result;
    result.outcome = SaveResult::Saved;
    if (!folder.isOpen()) {
        result.leftoversUnknown = true;
        result.leftoverReason = systemReason(folder.error());
        return result;
    }
    // The folder's own clock, as it stood at its last change (a file added or removed), so that a
    // share's clock is compared with itself; a temporary only counts as old by it.
    struct stat dir;
    if (::fstat(folder.descriptor(), &dir) != 0) {
        result.leftoversUnknown = true;
        result.leftoverReason = systemReason(errno);
        return result;
    }
    removeAbandoned(folder.descriptor(), dir.st_mtime, result);
    return result;
}

void setSaveStepHook(SaveStepHook hook)
{
    stepHook() = std::move(hook);
}

} // namespace platform
