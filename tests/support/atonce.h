// Two processes at once, as two counters pressing the same button: the test forks two children,
// which wait on a pipe until both are there and then run together. Each child runs `run` with
// its number (0 or 1) and exits with what it returns; the parent gives the children's exit
// statuses, -1 for a child that could not be started or did not exit by itself.
#pragma once

#include <QList>

#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

inline QList<int> runAtOnce(const std::function<int(int)>& run)
{
    int start[2];
    if (::pipe(start) != 0)
        return { -1, -1 };
    pid_t children[2];
    for (int i = 0; i < 2; ++i) {
        children[i] = ::fork();
        if (children[i] == 0) {
            char go;
            ::_exit(::read(start[0], &go, 1) == 1 ? run(i) : 127);
        }
    }
    // Both released with one write.
    const bool released = ::write(start[1], "gg", 2) == 2;
    ::close(start[0]);
    ::close(start[1]);
    QList<int> statuses;
    for (const pid_t child : children) {
        int status = 0;
        const bool exited = child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status);
        statuses.append(released && exited ? WEXITSTATUS(status) : -1);
    }
    return statuses;
}

} // namespace testsupport
