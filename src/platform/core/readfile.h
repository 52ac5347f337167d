// Reading a whole file without ever waiting on it: a pipe, a device or a folder is refused before
// anything is read (opened without blocking and checked to be a plain file), and a file larger
// than the reader takes is refused before it is read. A file the clerk has chosen is read by its
// path; a file in the orders folder by its name there, never through a symbolic link.
#pragma once

#include "platform/core/folder.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace platform {

// What the file system shows of a file: its size, the time of its last change and its inode.
struct FileStat
{
    qint64 size = -1;
    qint64 changedNs = 0;
    quint64 inode = 0;
};

struct ReadResult
{
    enum Failure { None, Missing, NotAPlainFile, Unreadable };
    using Stat = FileStat;
    // For a file read on a share reached by its address: the file as the server knows it (its
    // file number, size and modification time), which tells it from any file put at the name
    // since, so that a save can check it with one look rather than reading it again.
    struct Identity
    {
        quint64 number = 0;
        qint64 size = 0;
        qint64 modifiedNs = 0;
        bool operator==(const Identity& o) const
        {
            return number == o.number && size == o.size && modifiedNs == o.modifiedNs;
        }
    };
    ReadResult() = default;
    ReadResult(bool ok, QByteArray bytes, QString reason, Failure failure,
        std::optional<Identity> identity = {}, std::optional<Stat> stat = {});

    bool ok = false;
    QByteArray bytes;
    // Why the file could not be read, in words for the clerk ("the file no longer exists").
    QString reason;
    // What kept it from being read: nothing at the name, something there that is not a plain
    // file (a symbolic link, for a file read in a folder), or a plain file that could not be read
    // (or the name could not even be looked at).
    Failure failure = None;
    // For a file read on a share reached by its address: the file as the server knows it.
    std::optional<Identity> identity;
    // What the file system showed at the name, where it could be looked at: the opened file's
    // size, time of the last change and inode (or the name's own, for one refused unopened), so
    // that a caller keeping files by identity needs no look of its own.
    std::optional<Stat> stat;
};

inline ReadResult::ReadResult(bool ok, QByteArray bytes, QString reason, Failure failure,
    std::optional<Identity> identity, std::optional<Stat> stat)
    : ok(ok)
    , bytes(std::move(bytes))
    , reason(std::move(reason))
    , failure(failure)
    , identity(identity)
    , stat(stat)
{ }

ReadResult readFile(const QString& path, qsizetype maxSize);
// The file name in folder. A folder that is not open has nothing in it: Missing.
ReadResult readFileAt(const Folder& folder, const QString& name, qsizetype maxSize);
// The same, in the folder open at the descriptor, by the name's bytes.
ReadResult readFileAt(int folder, const QByteArray& name, qsizetype maxSize);

// Whether two readings of a name found the same: the same bytes, or the same failure.
bool sameReading(const ReadResult& a, const ReadResult& b);

} // namespace platform
