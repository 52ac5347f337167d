#include "platform/core/folder.h"

#include "platform/core/share.h"

#include <QUrl>
#include <QtGlobal>

#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

namespace platform {
namespace {

// The length of the UTF-8 sequence that a byte leads, 0 for a byte that leads none.
qsizetype utf8Length(uchar lead)
{
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

} // namespace

class Folder::Handle
{
public:
    explicit Handle(int fd)
        : fd(fd)
    { }
    ~Handle() { ::close(fd); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    const int fd;
};

Folder Folder::current()
{
    if (char* cwd = ::getcwd(nullptr, 0)) {
        const QByteArray path(cwd);
        std::free(cwd);
        return open(path);
    }
    // A current folder removed before the start has no path any more; the shell that started the
    // program still knows the one it was started in.
    Folder folder = open(".");
    const QByteArray started = qgetenv("PWD");
    if (started.startsWith('/'))
        folder.m_name = displayName(started);
    return folder;
}

Folder Folder::open(const QByteArray& path)
{
    Folder folder;
    folder.m_path = path;
    folder.m_name = displayName(path);
    if (share::isAddress(path)) {
        const share::Address address = share::parse(path);
        folder.m_shareUrl = address.url.isEmpty() ? path : address.url;
        folder.m_name = QUrl::fromEncoded(folder.m_shareUrl).toDisplayString();
        folder.m_server = address.server;
        folder.m_shareName = address.share;
        if (!address.problem.isEmpty()) {
            folder.m_addressProblem = address.problem;
            folder.m_error = EINVAL;
            return folder;
        }
        struct stat st;
        if (share::stat(folder.m_shareUrl, &st) != 0) {
            folder.m_error = errno ? errno : EIO;
            return folder;
        }
        if (!S_ISDIR(st.st_mode)) {
            folder.m_error = ENOTDIR;
            return folder;
        }
        folder.m_shareOpen = true;
        folder.m_error = 0;
        return folder;
    }
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        folder.m_error = errno;
        return folder;
    }
    folder.m_handle = std::make_shared<const Handle>(fd);
    folder.m_error = 0;
    struct statfs fs
    {
    };
    if (::fstatfs(fd, &fs) == 0) {
        switch (static_cast<unsigned long>(fs.f_type)) {
        case 0x6969UL: // NFS
        case 0x517BUL: // SMB
        case 0xFF534D42UL: // CIFS
        case 0xFE534D42UL: // SMB2
        case 0x65735546UL: // FUSE (smbnetfs, GNOME's gvfs)
            folder.m_mounted = true;
            break;
        default:
            break;
        }
    }
    return folder;
}

Folder::Standing Folder::standing() const
{
    if (!m_handle)
        return Standing::Same;
    struct stat held;
    if (::fstat(m_handle->fd, &held) != 0)
        return Standing::Gone;
    struct stat named;
    if (::stat(m_path.constData(), &named) != 0) {
        // A mount whose connection is lost answers at its path too, with an error.
        if (errno == ENOTCONN || errno == EIO || errno == ESTALE || errno == EHOSTDOWN)
            return Standing::Gone;
        return Standing::Same;
    }
    return named.st_dev == held.st_dev ? Standing::Same : Standing::Covered;
}

int Folder::descriptor() const
{
    return m_handle ? m_handle->fd : -1;
}

QByteArray Folder::fileUrl(const QByteArray& name) const
{
    return m_shareUrl + '/' + name.toPercentEncoding();
}

QString Folder::dialogPath() const
{
    if (isShare())
        return QString();
    if (!m_handle)
        return m_name;
    const QString asText = QString::fromUtf8(m_path);
    struct stat held;
    struct stat named;
    if (asText.toUtf8() == m_path && ::fstat(m_handle->fd, &held) == 0
        && ::stat(m_path.constData(), &named) == 0 && held.st_dev == named.st_dev
        && held.st_ino == named.st_ino)
        return asText;
    return QStringLiteral("/proc/self/fd/%1").arg(m_handle->fd);
}

QString Folder::shownPath(const QString& path) const
{
    if (!m_handle)
        return path;
    const QString reach = QStringLiteral("/proc/self/fd/%1").arg(m_handle->fd);
    if (path == reach || path.startsWith(reach + QLatin1Char('/')))
        return m_name + path.mid(reach.size());
    return path;
}

QString Folder::displayName(const QByteArray& path)
{
    QString shown;
    for (qsizetype i = 0; i < path.size();) {
        const uchar lead = uchar(path.at(i));
        const qsizetype length = utf8Length(lead);
        // Qt's decoder refuses overlong forms, surrogates and code points beyond U+10FFFF and
        // gives U+FFFD for them; a U+FFFD that the bytes spell out themselves is valid.
        const QByteArray sequence = path.mid(i, length);
        const QString decoded = QString::fromUtf8(sequence);
        if (length > 0 && sequence.size() == length
            && (!decoded.contains(QChar::ReplacementCharacter) || sequence == "\xEF\xBF\xBD")) {
            // A line break or a tab in a name would break the line or the cell that shows it.
            if (lead == '\n')
                shown += QStringLiteral("\\n");
            else if (lead == '\t')
                shown += QStringLiteral("\\t");
            else if (lead < 0x20 || lead == 0x7F)
                shown += QStringLiteral("\\x")
                    + QStringLiteral("%1").arg(lead, 2, 16, QLatin1Char('0')).toUpper();
            else
                shown += decoded;
            i += length;
        } else {
            shown
                += QStringLiteral("\\x") + QStringLiteral("%1").arg(lead, 2, 16, QLatin1Char('0')).toUpper();
            ++i;
        }
    }
    return shown;
}

} // namespace platform
