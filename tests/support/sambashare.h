// A network share of the test's own, reached as a shop's desktop reaches one: Debian's Samba
// serves a folder as a guest share on a loopback address and port of its own (so that tests
// running side by side, and the machine's own Samba, never meet), and smbnetfs mounts it through
// FUSE, as GNOME's Files does; the program itself reaches it by its address. Everything lives in a temporary
// folder; stop() unmounts the share and ends the server. It needs root (to mount), /dev/fuse, and the
// packages samba and smbnetfs.
#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace testsupport {

// The private share's login.
inline const QString PrivateUser = QStringLiteral("clerk");
inline const QString PrivatePassword = QStringLiteral("Petals-42");

class SambaShare
{
public:
    SambaShare();
    ~SambaShare();
    SambaShare(const SambaShare&) = delete;
    SambaShare& operator=(const SambaShare&) = delete;

    // False where no share can be served (and, with mount, mounted) here; why() says why.
    bool start(bool mount = true);
    void stop();
    QString why() const { return m_why; }

    // The shared folder as programs on this machine see it, through the mount.
    QString mountedPath() const;
    // The shared folder's address, as the program reaches it through Samba's client library:
    // smb://127.x.y.z:PORT/orders.
    QByteArray url() const;
    // The server, for stopping and starting it again under a running program.
    bool serving() const;
    void stopServer();
    bool startServer();

    // A second share of the server that takes only the clerk's user name and password (the
    // server's own password database), its address and its folder on the server's disk.
    QByteArray privateUrl() const;
    QString privatePath() const;
    // The same folder on the server's own disk, to read what really is there.
    QString servedPath() const;

private:
    bool fail(const QString& why);

    QTemporaryDir m_dir;
    QString m_address;
    quint16 m_port = 0;
    std::unique_ptr<QProcess> m_smbd;
    std::unique_ptr<QProcess> m_smbnetfs;
    bool m_mounted = false;
    QString m_why;
    QString m_conf;
    QString m_smbdProgram;
};

} // namespace testsupport
