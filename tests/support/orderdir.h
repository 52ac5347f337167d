// The folder an order-file test saves into. The program saves orders into the current directory,
// so each test gets an empty folder of its own, made current, inside a temporary folder of its
// own (a file that lands outside the orders folder shows up there), with umask 022 and the test
// support installed. finish() closes every window, goes back to the start directory and umask,
// and removes both folders.
#pragma once

#include <QString>
#include <QTemporaryDir>

#include <optional>
#include <sys/types.h>

namespace testsupport {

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

} // namespace testsupport
