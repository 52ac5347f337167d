/*
 * Gives the scan its three steps on a folder: names, then a file's identity, then its contents.
 * Each call asks the folder whether it is a share and goes either through platform::share or
 * relative to the open descriptor. A failed listing returns an empty list, so a caller cannot tell
 * it from a folder without order files.
 */
#include "modules/orderfolderaccess.h"

#include "platform/core/share.h"

#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orderindex {

QList<QByteArray> listOrderFiles(const platform::Folder& folder)
{
    QList<QByteArray> found;
    if (!folder.isOpen())
        return found;
    if (folder.isShare()) {
        QList<QByteArray> names;
        if (platform::share::list(folder.shareUrl(), &names)) {
            for (const QByteArray& name : std::as_const(names)) {
                if (isOrderFileName(name))
                    found.append(name);
            }
        }
        return found;
    }
    // The listing gets a descriptor of its own: fdopendir takes it over and closedir closes it,
    // while the folder's descriptor stays open with its read position unmoved.
    const int fd = ::openat(folder.descriptor(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return found;
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return found;
    }
    while (const dirent* e = ::readdir(dir)) {
        const QByteArray name(e->d_name);
        if (isOrderFileName(name))
            found.append(name);
    }
    ::closedir(dir);
    return found;
}

std::optional<FileIdentity> identityIn(const platform::Folder& folder, const QByteArray& name)
{
    struct stat st
    {
    };
    // A local link is looked at itself, not followed to its target.
    const int looked = folder.isShare()
        ? platform::share::stat(folder.fileUrl(name), &st)
        : ::fstatat(folder.descriptor(), name.constData(), &st, AT_SYMLINK_NOFOLLOW);
    if (looked != 0)
        return std::nullopt;
    // Seconds and nanoseconds become one number: 5 s and 20 ns give 5000000020.
    return FileIdentity { name, qint64(st.st_size),
        qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec, quint64(st.st_ino) };
}

platform::ReadResult readIn(const platform::Folder& folder, const QByteArray& name, qsizetype maxSize)
{
    if (folder.isShare())
        return platform::readFileAt(folder, QFile::decodeName(name), maxSize);
    return platform::readFileAt(folder.descriptor(), name, maxSize);
}

} // namespace orderindex
