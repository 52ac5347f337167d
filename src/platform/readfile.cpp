/*
 * Reads a whole file into memory, or gives the reason why not in words for the clerk. The file is
 * opened first and then checked through its descriptor, so the checks and the reading concern the
 * same file even if the path changes meanwhile.
 */
#include "platform/readfile.h"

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

ReadResult failed(const QString& reason)
{
    return ReadResult { false, QByteArray(), reason };
}

} // namespace

ReadResult readFile(const QString& path, qsizetype maxSize)
{
    const QByteArray name = QFile::encodeName(path);
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return failed(reasonFor(errno));
    // Closes the descriptor on every return below, after the reason has been made from errno.
    struct Closer
    {
        int fd;
        ~Closer() { ::close(fd); }
    } closer { fd };

    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0)
        return failed(reasonFor(errno));
    if (S_ISDIR(st.st_mode))
        return failed(reasonFor(EISDIR));
    if (!S_ISREG(st.st_mode))
        return failed(QStringLiteral("it is not a plain file (it is a pipe, a device or a socket)"));
    if (st.st_size > maxSize)
        return failed(QStringLiteral("it is larger (%1 bytes) than any order file could be").arg(st.st_size));

    // One byte more than allowed, so that a file that grew since fstat is still caught.
    QByteArray bytes(qsizetype(st.st_size) + 1, Qt::Uninitialized);
    qsizetype got = 0;
    for (;;) {
        // A full buffer has to grow before the next read, since a read of zero bytes would look
        // like the end of the file. With a limit of 15, a file of 10 bytes starts with 11; if it
        // grows, the buffer becomes 16, and filling that is refused.
        if (got == bytes.size()) {
            if (bytes.size() > maxSize)
                return failed(QStringLiteral("it is larger than any order file could be"));
            bytes.resize(std::min<qsizetype>(bytes.size() * 2, maxSize + 1));
        }
        const ssize_t n = ::read(fd, bytes.data() + got, size_t(bytes.size() - got));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return failed(reasonFor(errno));
        }
        if (n == 0)
            break;
        got += n;
    }
    bytes.truncate(got);
    return ReadResult { true, std::move(bytes), QString() };
}

} // namespace platform
