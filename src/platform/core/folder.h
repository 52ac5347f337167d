// A folder that files are saved into, held open rather than remembered by its path. A folder's
// name on Linux is a string of bytes that need not be valid UTF-8 (a folder made under a Latin-1
// system, "caf\xe9"), which a QString cannot carry back to the file system unchanged; an open
// descriptor reaches the folder whatever its name, and follows it when it is renamed or moved.
// The folder is also named, for the clerk: its path as it was when it was opened, with every byte
// that is not part of valid UTF-8 shown as \xNN (the way a shell writes it, $'caf\xe9'), so that
// the name never shows a replacement character and never guesses at an encoding.
//
// A folder may also be on the shop's server, named by its address (smb://server/share/folder):
// then it has no descriptor, and every file of it is reached through platform::share.
#pragma once

#include <QByteArray>
#include <QString>

#include <cerrno>
#include <memory>

namespace platform {

class Folder
{
public:
    // No folder: saving into it gives the error of a folder that does not exist.
    Folder() = default;

    // The process's current folder.
    static Folder current();
    // The folder at path, as the file system's bytes, or at a share's address.
    static Folder open(const QByteArray& path);

    // The folder opened again at the path this one was opened at: a folder that could not be
    // opened (a share not mounted yet) may open now.
    Folder reopened() const { return open(m_path); }

    // False when the folder could not be opened; error() is the system's error number then.
    bool isOpen() const { return m_handle != nullptr || m_shareOpen; }
    int error() const { return m_error; }
    // Why a share's address was refused before the server was asked (a password in it); empty
    // otherwise.
    const QString& addressProblem() const { return m_addressProblem; }

    // Whether the folder is on a share reached by its address; its address then (with no slash
    // at its end), the server's and the share's names, and the address of a file in it.
    bool isShare() const { return !m_shareUrl.isEmpty(); }
    const QByteArray& shareUrl() const { return m_shareUrl; }
    const QString& server() const { return m_server; }
    const QString& shareName() const { return m_shareName; }
    QByteArray fileUrl(const QByteArray& name) const;
    // Whether the folder is on a network file system or a FUSE mount (a share mounted by the
    // desktop): it serves one counter, since such a mount does not carry the server's atomic
    // operations through (two counters should reach the share by its address).
    bool isMounted() const { return m_mounted; }
    // Whether the path it was opened at still names this folder: Covered when another file system
    // now answers at that path (a share mounted over the folder since, or the share the folder
    // was on gone and the folder beneath showing again); Gone when the folder itself can no longer
    // be reached (its mount's connection lost). A folder renamed or moved is followed, still Same.
    enum class Standing { Same, Covered, Gone };
    Standing standing() const;
    // The path or the address it was opened at, as the file system's bytes.
    const QByteArray& path() const { return m_path; }
    // The open descriptor, for the *at() calls; -1 when not open. It is closed when the last
    // copy of the Folder goes.
    int descriptor() const;
    // The folder's path for messages; never a path to open.
    const QString& name() const { return m_name; }
    // A path that reaches the folder, for Qt's dialogs, which take paths as strings (empty for a
    // share, which Qt's dialogs cannot reach): the path it
    // was opened at while that is valid UTF-8 and still leads to this folder, else the open
    // descriptor under /proc/self/fd, which reaches it whatever bytes name it and wherever it
    // has moved.
    QString dialogPath() const;
    // A path as a message shows it: one that reaches the folder through its descriptor is named
    // by the folder's name.
    QString shownPath(const QString& path) const;

    // A path's bytes as text: UTF-8 where they are valid UTF-8, every other byte as \xNN; a line
    // break as \n, a tab as \t and any other control character as \xNN.
    static QString displayName(const QByteArray& path);

private:
    class Handle;
    std::shared_ptr<const Handle> m_handle;
    QByteArray m_path;
    QString m_name;
    int m_error = ENOENT;
    QByteArray m_shareUrl;
    QString m_server;
    QString m_shareName;
    QString m_addressProblem;
    bool m_shareOpen = false;
    bool m_mounted = false;
};

} // namespace platform
