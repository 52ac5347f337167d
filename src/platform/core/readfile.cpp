/*
 * Reads a whole file of at most maxSize bytes and returns either its bytes or a kind of failure
 * with a reason. Local reads end in readOpened, which checks the opened file itself and then reads
 * it to its end; a folder on a share is handed to sharefile instead. Reading by path follows
 * symbolic links, while reading by folder and name refuses them and looks at the name before
 * opening it. Once a file has been looked at, failures carry its stat too.
 */
#include "platform/core/readfile.h"

#include "platform/core/sharefile.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

QString reasonFor(int error)
{
    switch (error) {
    case ENOENT:
        return QStringLiteral("the file no longer exists");
    case EACCES:
    case EPERM:
        return QStringLiteral("the program is not allowed to read it");
    case EISDIR:
        return QStringLiteral("it is a folder, not a file");
    default:
        return QString::fromLocal8Bit(std::strerror(error));
    }
}

ReadResult failed(ReadResult::Failure failure, const QString& reason)
{
    return ReadResult { false, QByteArray(), reason, failure, std::nullopt };
}

// The modification time becomes one count of nanoseconds: 2 s and 5 ns give 2000000005. The
// seconds are widened before the multiplication so that it is done in 64 bits.
ReadResult::Stat statOf(const struct stat& st)
{
    return { qint64(st.st_size), qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
        quint64(st.st_ino) };
}

ReadResult withStat(ReadResult result, const struct stat& st)
{
    result.stat = statOf(st);
    return result;
}

// The kind is for callers to branch on, the reason for display; an error not singled out here
// counts as Unreadable.
ReadResult failedWith(int error)
{
    ReadResult::Failure failure = ReadResult::Unreadable;
    // No file can be at a name too long for the file system.
    if (error == ENOENT || error == ENAMETOOLONG)
        failure = ReadResult::Missing;
    else if (error == EISDIR)
        failure = ReadResult::NotAPlainFile;
    return failed(failure, reasonFor(error));
}

// O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
constexpr int OpenFlags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;

// Takes over fd and closes it on every return. A negative fd means the open has just failed, so
// errno must still be the one it left.
ReadResult readOpened(int fd, qsizetype maxSize)
{
    if (fd < 0)
        return failedWith(errno);
    struct Closer
    {
        int fd;
        ~Closer() { ::close(fd); }
    } closer { fd };

    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0)
        return failedWith(errno);
    if (S_ISDIR(st.st_mode))
        return withStat(failedWith(EISDIR), st);
    if (!S_ISREG(st.st_mode))
        return withStat(failed(ReadResult::NotAPlainFile,
                            QStringLiteral("it is not a plain file (it is a pipe, a device or a socket)")),
            st);
    if (st.st_size > maxSize)
        return withStat(
            failed(ReadResult::Unreadable,
                QStringLiteral("it is larger (%1 bytes) than any order file could be").arg(st.st_size)),
            st);

    // One byte more than allowed, so that a file that grew since fstat is still caught.
    QByteArray bytes(qsizetype(st.st_size) + 1, Qt::Uninitialized);
    qsizetype got = 0;
    for (;;) {
        // The size from fstat is only a first guess. With maxSize 10 and a reported size of 0, the
        // buffer grows 1, 2, 4, 8, 11; filling the 11th byte proves the file too large, while a
        // file of exactly 10 bytes leaves one byte free and ends at the next read.
        if (got == bytes.size()) {
            if (bytes.size() > maxSize)
                return withStat(failed(ReadResult::Unreadable,
                                    QStringLiteral("it is larger than any order file could be")),
                    st);
            bytes.resize(std::min<qsizetype>(bytes.size() * 2, maxSize + 1));
        }
        const ssize_t n = ::read(fd, bytes.data() + got, size_t(bytes.size() - got));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return withStat(failedWith(errno), st);
        }
        // The buffer has room here, so 0 can only mean the end of the file.
        if (n == 0)
            break;
        got += n;
    }
    bytes.truncate(got);
    return ReadResult { true, std::move(bytes), QString(), ReadResult::None, std::nullopt, statOf(st) };
}

} // namespace

ReadResult readFile(const QString& path, qsizetype maxSize)
{
    return readOpened(::open(QFile::encodeName(path).constData(), OpenFlags), maxSize);
}

ReadResult readFileAt(const Folder& folder, const QString& name, qsizetype maxSize)
{
    if (folder.isShare())
        return sharefile::read(folder, QFile::encodeName(name), maxSize);
    // An unopened folder has descriptor -1, so the file is reported as missing without asking the
    // system.
    if (!folder.isOpen())
        return failedWith(ENOENT);
    return readFileAt(folder.descriptor(), QFile::encodeName(name), maxSize);
}

ReadResult readFileAt(int folder, const QByteArray& at, qsizetype maxSize)
{
    // Looked at before it is opened, so that a device at the name is never opened at all.
    struct stat st
    {
    };
    if (::fstatat(folder, at.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return failedWith(errno);
    const auto link = [&st] {
        return withStat(failed(ReadResult::NotAPlainFile, QStringLiteral("it is a symbolic link")), st);
    };
    if (S_ISLNK(st.st_mode))
        return link();
    if (S_ISDIR(st.st_mode))
        return withStat(failedWith(EISDIR), st);
    if (!S_ISREG(st.st_mode))
        return withStat(failed(ReadResult::NotAPlainFile,
                            QStringLiteral("it is not a plain file (it is a pipe, a device or a socket)")),
            st);
    // O_NOFOLLOW makes the open fail with ELOOP if the last part of the name is a link.
    const int fd = ::openat(folder, at.constData(), OpenFlags | O_NOFOLLOW);
    // A link put at the name since it was looked at.
    if (fd < 0 && errno == ELOOP)
        return link();
    // Not allowed to be opened: the name as it was looked at.
    if (fd < 0 && errno != ENOENT)
        return withStat(failedWith(errno), st);
    // A file removed since the look arrives here as -1 with errno still ENOENT and is reported as
    // missing, without the stat that no longer applies.
    return readOpened(fd, maxSize);
}

// Stats and reason texts are left out: a file rewritten with the same bytes reads the same, and
// two failures match by kind alone. A success never equals a failure.
bool sameReading(const ReadResult& a, const ReadResult& b)
{
    if (a.ok || b.ok)
        return a.ok == b.ok && a.bytes == b.bytes;
    return a.failure == b.failure;
}

} // namespace platform
