// A folder on the shop's server reached by its address (smb://server/share/folder, or
// smb://server:port/share/folder), through Samba's client library rather than through a mount: a
// FUSE mount does not carry the server's own atomic operations through, which the lossless save
// needs (the server creates a file only if its name is free, and holds a file open in a mode that
// denies every other connection). The library is loaded when the first share is used, so that a
// program that keeps its orders in a local folder never loads it.
//
// Each thread reaches the server on a connection of its own (the library's contexts are not to be
// shared between threads); a connection that the server dropped is made again at the next call.
// The credentials are the desktop's Kerberos ticket where there is one, then the guest account;
// when the server refuses those, the login that the program was given (setLogin), which it keeps
// in memory only.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <sys/types.h>

namespace platform::share {

// Whether a text is meant as a share's address (it starts with smb://, in any case).
bool isAddress(const QByteArray& text);

struct Address
{
    // smb://server[:port]/share[/folder...], with no slash at the end and no user in it.
    QByteArray url;
    QString server;
    QString share;
    // Why the text is not a share's address the program takes, for the clerk; empty when it is.
    QString problem;
};
// Reads an address as the clerk types it. A password written into it is refused, and a user in it
// too (a login is asked when the server wants one, and never kept in an address).
Address parse(const QByteArray& text);

// Whether the library is there to load; why not, when it is not.
bool available(QString* why = nullptr);

// The login for a server's share, after the server refused the guest account and any ticket.
struct Login
{
    QString user;
    QString domain;
    QString password;
};
// The login used for that server's share from now on while the program runs (none: the
// ticket and the guest account again). Connections made already are dropped.
void setLogin(const QString& server, const QString& share, std::optional<Login> login);
std::optional<Login> login(const QString& server, const QString& share);

// An open file or folder listing on the server, closed when the last copy goes.
class File;

// What a call returns: ok, or the system's error number.
struct Status
{
    int error = 0;
    bool ok() const { return error == 0; }
};

// The calls to the server, each on the calling thread's connection; the path is an address
// within the share (url + "/" + name). Each sets errno on failure and returns -1 / null.
std::shared_ptr<File> open(const QByteArray& url, int flags, mode_t mode = 0600, bool denyOthers = false);
ssize_t read(File& file, char* into, size_t size);
ssize_t write(File& file, const char* from, size_t size);
int fileStat(File& file, struct stat* st);
// Whether the connection the file was opened on is still the thread's (none was dropped since).
bool isLive(const File& file);
// Closes it now: 0, or -1 with errno.
int close(File& file);
int stat(const QByteArray& url, struct stat* st);
// Renames from onto to; the library replaces an existing `to` (unlinks it and renames again), so a
// caller that must not replace checks first.
int rename(const QByteArray& from, const QByteArray& to);
int unlink(const QByteArray& url);
// The plain files' and folders' names in a folder, without "." and "..": false with errno.
bool list(const QByteArray& url, QList<QByteArray>* names);

// Waits on the server's change notices for the folder, on the calling thread (which blocks in it),
// calling ready once the server has been asked for them, then changed with the names the server
// names, until keepGoing returns false (asked at least every interval ms). Returns the error that
// ended it, 0 when keepGoing did.
int follow(const QByteArray& url, const std::function<void()>& ready,
    const std::function<void(const QList<QByteArray>&)>& changed, const std::function<bool()>& keepGoing,
    unsigned intervalMs);

// Drops the calling thread's connection, so that the next call makes a new one.
void dropConnection();
// While pinned, the calling thread's calls go on the connection they are on now, and fail if it is
// gone, rather than on a new one that the library would make in its place: a file held open
// (a lock) is the server's only while its connection lives, so what is done under it must not
// move to another. Unpinning lets a new connection be made at the next call again.
void pinConnection(bool pinned);

// Whether an error means the server could not be reached (gone, refused the connection, timed out)
// or that it refused the login; the words for the clerk of any error from a share.
bool isUnreachable(int error);
bool isLoginRefused(int error);
QString reason(int error);

// How many calls reached the server, on every thread, since the program started (for the
// benchmark of the save's cost).
quint64 requests();

} // namespace platform::share
