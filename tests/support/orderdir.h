// The folder an order-file test saves into. The program saves orders into the current directory,
// so each test gets an empty folder of its own, made current, inside a temporary folder of its
// own (a file that lands outside the orders folder shows up there), with umask 022 and the test
// support installed. finish() closes every window, goes back to the start directory and umask,
// and removes both folders.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <optional>
#include <sys/types.h>

struct OrderSnapshot;

namespace testsupport {

// Puts a whole file at the name in the current folder at once, as another counter's save does:
// written beside it and renamed into place. False when it could not be.
bool putFile(const QString& name, const QByteArray& bytes);
// The same for an order, as the order file's writer encodes it.
bool putFile(const QString& name, const OrderSnapshot& order);

class OrderDirFixture
{
public:
    // False when a folder could not be made or entered.
    bool start();
    void finish();
    // The orders folder, the current directory while the test runs.
    QString path() const { return m_orders; }
    // The temporary folder that holds the orders folder.
    QString outerPath() const { return m_outer ? m_outer->path() : QString(); }

private:
    std::optional<QTemporaryDir> m_outer;
    QString m_orders;
    QString m_startDir;
    mode_t m_umask = 0;
};

// Root reads a file whatever its mode. While one of these lives, the calling thread reaches
// files as the user "nobody" (Linux's file-system user id), which also drops root's right to
// override a file's mode; every other thread and the process's own ids stay as they were.
class FilesAsNobody
{
public:
    FilesAsNobody();
    ~FilesAsNobody();
    FilesAsNobody(const FilesAsNobody&) = delete;
    FilesAsNobody& operator=(const FilesAsNobody&) = delete;
    // False where the switch did not take effect (no user "nobody").
    bool active() const { return m_active; }

private:
    uid_t m_previous;
    bool m_active = false;
};

} // namespace testsupport
