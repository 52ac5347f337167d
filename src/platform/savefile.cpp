#include "platform/savefile.h"

#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace platform {
namespace {

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Through the descriptor, so that a full disk is reported with its cause: QIODevice returns a
// short count for it and leaves the error text at "Unknown error".
int writeAll(int fd, const QByteArray& bytes)
{
    const char* next = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, next, static_cast<size_t>(left));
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

// A new name is only safe from a power cut once the directory that holds it is synced.
int syncDirectory(const QString& directory)
{
    const int fd = ::open(QFile::encodeName(directory).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int error = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return error;
}

} // namespace

std::optional<QString> saveFile(
    const QString& path, const QByteArray& bytes, QFileDevice::Permissions permissions)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    // Before the first byte, so that the contents are never readable by anyone else.
    if (!file.setPermissions(permissions)) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return reason;
    }
    if (const int error = writeAll(file.handle(), bytes)) {
        file.cancelWriting();
        return systemReason(error);
    }
    // commit() syncs too, but ignores a failure (a file system may report a full disk only here).
    if (::fdatasync(file.handle()) != 0) {
        const int error = errno;
        file.cancelWriting();
        return systemReason(error);
    }
    if (!file.commit())
        return file.errorString();
    if (const int error = syncDirectory(QFileInfo(path).canonicalPath()))
        return systemReason(error);
    return std::nullopt;
}

} // namespace platform
