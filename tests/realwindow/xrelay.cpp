// An X display that answers once: it relays its first client to a real X server and closes every
// later connection at once, as a display that went away between two connections would. The
// program's own check of the display gets through; Qt's connection right after it does not.
//
//   xrelay DISPLAY-NUMBER REAL-DISPLAY-NUMBER     listens at /tmp/.X11-unix/X<DISPLAY-NUMBER>,
//                                                 prints "ready" once it does, ends when killed
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// The socket goes with the relay, however it is ended.
sockaddr_un own;

void removeSocket(int)
{
    unlink(own.sun_path);
    _exit(0);
}

sockaddr_un displayAddress(const char* number)
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "/tmp/.X11-unix/X%s", number);
    return address;
}

// Copies what one side has; false when it closed.
bool pass(int from, int to)
{
    char buffer[65536];
    const ssize_t n = read(from, buffer, sizeof buffer);
    if (n <= 0)
        return false;
    for (ssize_t done = 0; done < n;) {
        const ssize_t w = write(to, buffer + done, size_t(n - done));
        if (w <= 0)
            return false;
        done += w;
    }
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: xrelay DISPLAY-NUMBER REAL-DISPLAY-NUMBER\n");
        return 2;
    }
    own = displayAddress(argv[1]);
    const sockaddr_un real = displayAddress(argv[2]);
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    unlink(own.sun_path);
    if (listener < 0 || bind(listener, reinterpret_cast<const sockaddr*>(&own), sizeof own) != 0
        || listen(listener, 8) != 0) {
        std::fprintf(stderr, "xrelay: cannot listen at %s: %s\n", own.sun_path, std::strerror(errno));
        return 1;
    }
    std::signal(SIGTERM, removeSocket);
    std::signal(SIGINT, removeSocket);
    std::printf("ready\n");
    std::fflush(stdout);
    int client = -1, server = -1;
    bool relayed = false;
    for (;;) {
        pollfd fds[3] = { { listener, POLLIN, 0 }, { client, POLLIN, 0 }, { server, POLLIN, 0 } };
        if (poll(fds, 3, -1) < 0 && errno != EINTR)
            break;
        if (fds[0].revents & POLLIN) {
            const int accepted = accept(listener, nullptr, nullptr);
            if (accepted >= 0 && !relayed) {
                relayed = true;
                client = accepted;
                server = socket(AF_UNIX, SOCK_STREAM, 0);
                if (connect(server, reinterpret_cast<const sockaddr*>(&real), sizeof real) != 0) {
                    std::fprintf(stderr, "xrelay: cannot reach %s\n", real.sun_path);
                    return 1;
                }
            } else if (accepted >= 0) {
                close(accepted);
            }
        }
        if (client >= 0 && ((fds[1].revents & (POLLIN | POLLHUP)) || (fds[2].revents & (POLLIN | POLLHUP)))) {
            const bool open = (!(fds[1].revents & (POLLIN | POLLHUP)) || pass(client, server))
                && (!(fds[2].revents & (POLLIN | POLLHUP)) || pass(server, client));
            if (!open) {
                close(client);
                close(server);
                client = server = -1;
            }
        }
    }
    unlink(own.sun_path);
    return 0;
}
