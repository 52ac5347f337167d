// A folder that files are saved into, held open rather than remembered by its path. A folder's
// name on Linux is a string of bytes that need not be valid UTF-8 (a folder made under a Latin-1
// system, "caf\xe9"), which a QString cannot carry back to the file system unchanged; an open
// descriptor reaches the folder whatever its name, and follows it when it is renamed or moved.
// The folder is also named, for the clerk: its path as it was when it was opened, with every byte
// that is not part of valid UTF-8 shown as \xNN (the way a shell writes it, $'caf\xe9'), so that
// the name never shows a replacement character and never guesses at an encoding.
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
    // The folder at path, as the file system's bytes.
    static Folder open(const QByteArray& path);

    // The folder opened again at the path this one was opened at: a folder that could not be
    // opened (a share not mounted yet) may open now.
    Folder reopened() const { return open(m_path); }

    // False when the folder could not be opened; error() is the system's error number then.
    bool isOpen() const { return m_handle != nullptr; }
    int error() const { return m_error; }
    // The open descriptor, for the *at() calls; -1 when not open. It is closed when the last
    // copy of the Folder goes.
    int descriptor() const;
    // The folder's path for messages; never a path to open.
    const QString& name() const { return m_name; }
    // A path that reaches the folder, for Qt's dialogs, which take paths as strings: the path it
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
};

} // namespace platform
