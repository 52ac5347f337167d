// Reading a whole file the clerk has chosen, without ever waiting on it: a pipe, a device or a
// folder is refused before anything is read (opened without blocking and checked to be a plain
// file), and a file larger than the reader takes is refused before it is read.
#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

struct ReadResult
{
    bool ok = false;
    QByteArray bytes;
    // Why the file could not be read, in words for the clerk ("the file no longer exists").
    QString reason;
};

ReadResult readFile(const QString& path, qsizetype maxSize);

} // namespace platform
