#include "platform/savefile.h"

#include <QFile>
#include <QRandomGenerator>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// What a name that is not a plain file is, in words.
QString kindOf(mode_t mode)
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

// The temporary name of a save of name: name, ".stemledger-" and six letters or digits.
const QByteArray TemporaryMark = QByteArrayLiteral(".stemledger-");
constexpr int TemporaryLetters = 6;

// The temporary names of a save of name begin thus; a name too long to take the mark and the
// letters is shortened first, so that the temporary name stays within the file system's limit.
QByteArray temporaryPrefix(const QByteArray& name)
{
    constexpr qsizetype longestName = NAME_MAX;
    return name.left(longestName - TemporaryMark.size() - TemporaryLetters) + TemporaryMark;
}

QByteArray temporaryName(const QByteArray& name)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray temporary = temporaryPrefix(name);
    for (int i = 0; i < TemporaryLetters; ++i)
        temporary += letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)];
    return temporary;
}

bool isTemporaryOf(const char* entry, const QByteArray& name)
{
    const QByteArray prefix = temporaryPrefix(name);
    if (std::strlen(entry) != size_t(prefix.size() + TemporaryLetters)
        || std::strncmp(entry, prefix.constData(), size_t(prefix.size())) != 0)
        return false;
    for (const char* c = entry + prefix.size(); *c; ++c) {
        if (!std::isalnum(static_cast<unsigned char>(*c)))
            return false;
    }
    return true;
}

// Removes what earlier saves of name left when they were stopped between naming their file and
// the rename: plain files of this user under the temporary name pattern, and nothing else.
void removeLeftovers(int folder, const QByteArray& name)
{
    DIR* dir = ::fdopendir(::dup(folder));
    if (!dir)
        return;
    const uid_t user = ::geteuid();
    while (const dirent* entry = ::readdir(dir)) {
        struct stat st;
        if (isTemporaryOf(entry->d_name, name)
            && ::fstatat(folder, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)
            && st.st_uid == user)
            ::unlinkat(folder, entry->d_name, 0);
    }
    ::closedir(dir);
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

SaveResult notSaved(int error)
{
    return { SaveResult::NotSaved, systemReason(error) };
}

// The new name is only safe from a power cut once the folder that holds it is synced.
SaveResult syncFolder(int folder)
{
    if (runStep(SaveStep::SyncFolder, [&] { return ::fsync(folder); }) != 0)
        return { SaveResult::SavedUnconfirmed, systemReason(errno) };
    return { SaveResult::Saved, QString() };
}

} // namespace

SaveResult saveFile(const QString& folderPath, const QString& fileName, const QByteArray& bytes,
    QFileDevice::Permissions permissions)
{
    const QByteArray name = QFile::encodeName(fileName);
    const Descriptor folder(
        ::open(QFile::encodeName(folderPath).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return { SaveResult::NoFolder, QString() };
        return notSaved(errno);
    }
    // Checked again by the rename itself, which replaces a link put there meanwhile rather than
    // writing through it.
    struct stat existing;
    const bool replacing = ::fstatat(folder.get(), name.constData(), &existing, AT_SYMLINK_NOFOLLOW) == 0;
    if (replacing && !S_ISREG(existing.st_mode))
        return { SaveResult::NotAPlainFile, kindOf(existing.st_mode) };

    // An unnamed file where the file system has them, so that nothing shows in the folder before
    // the contents are complete; on others (a USB stick's FAT) a named one from the start.
    const mode_t mode = toMode(permissions);
    QByteArray temporary;
    bool named = false;
    int fd = runStep(SaveStep::Open,
        [&] { return ::openat(folder.get(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, S_IRUSR | S_IWUSR); });
    if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR)) {
        named = true;
        do {
            temporary = temporaryName(name);
            fd = runStep(SaveStep::Open, [&] {
                return ::openat(folder.get(), temporary.constData(),
                    O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR);
            });
        } while (fd < 0 && errno == EEXIST);
    }
    if (fd < 0)
        return notSaved(errno);
    const Descriptor file(fd);
    const auto discard = [&](int error) {
        if (named)
            ::unlinkat(folder.get(), temporary.constData(), 0);
        return notSaved(error);
    };

    // Exactly these permissions, whatever the umask; before the first byte is written.
    if (runStep(SaveStep::Permissions, [&] { return ::fchmod(file.get(), mode); }) != 0)
        return discard(errno);
    if (const int error = writeAll(file.get(), bytes))
        return discard(error);
    // A file system may report a full disk only here.
    if (runStep(SaveStep::SyncFile, [&] { return ::fdatasync(file.get()); }) != 0)
        return discard(errno);
    if (!named) {
        // A new file is linked under its own name at once, so that no temporary name ever shows; an
        // existing one is replaced by a rename, from a temporary name.
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(file.get());
        const auto linkAs = [&](const QByteArray& as) {
            return runStep(SaveStep::Link, [&] {
                return ::linkat(AT_FDCWD, self.constData(), folder.get(), as.constData(), AT_SYMLINK_FOLLOW);
            });
        };
        if (!replacing) {
            if (linkAs(name) == 0) {
                removeLeftovers(folder.get(), name);
                return syncFolder(folder.get());
            }
            // Someone else's file took the name meanwhile: replace it like any other.
            if (errno != EEXIST)
                return notSaved(errno);
        }
        int linked;
        do {
            temporary = temporaryName(name);
            linked = linkAs(temporary);
        } while (linked != 0 && errno == EEXIST);
        if (linked != 0)
            return notSaved(errno);
        named = true;
    }
    if (runStep(SaveStep::Rename,
            [&] { return ::renameat(folder.get(), temporary.constData(), folder.get(), name.constData()); })
        != 0)
        return discard(errno);

    removeLeftovers(folder.get(), name);
    return syncFolder(folder.get());
}

void setSaveStepHook(SaveStepHook hook)
{
    stepHook() = std::move(hook);
}

} // namespace platform
