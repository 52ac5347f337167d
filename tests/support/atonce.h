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

// prepare, when given, runs in each child before it waits (to connect to a server first, so that
// the two runs meet at the server rather than one connecting while the other saves).
inline QList<int> runAtOnce(const std::function<int(int)>& run, const std::function<void(int)>& prepare = {})
{
    int start[2];
    int ready[2];
    if (::pipe(start) != 0)
        return { -1, -1 };
    if (::pipe(ready) != 0) {
        ::close(start[0]);
        ::close(start[1]);
        return { -1, -1 };
    }
    pid_t children[2];
    for (int i = 0; i < 2; ++i) {
        children[i] = ::fork();
        if (children[i] == 0) {
            if (prepare)
                prepare(i);
            (void)!::write(ready[1], "r", 1);
            char go;
            ::_exit(::read(start[0], &go, 1) == 1 ? run(i) : 127);
        }
    }
    // Both released with one write, once both are ready.
    ::close(ready[1]);
    char got[2];
    for (qsizetype have = 0; have < 2;) {
        const ssize_t n = ::read(ready[0], got + have, size_t(2 - have));
        if (n <= 0)
            break;
        have += n;
    }
    ::close(ready[0]);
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
