// A key typed into a box of a real window, timed from the key press the X server is sent (XTest)
// to the server's report (XDamage) that the whole box was drawn again: what a
// clerk waits for between the key and its glyph. bench/typing.sh runs it against the order form
// and against its floors, interleaved.
//
//   typing keys WINDOW X Y W H PREFIX [options]
//       Clicks into the box at X,Y (W x H, in WINDOW's coordinates, WINDOW in hex or decimal),
//       selects all, types PREFIX, and then times keys that alternate between "a" and BackSpace,
//       one latency in milliseconds a line on standard output.
//       --keys N         how many keys are timed (40)
//       --open           Down opens the list under the box before the timed keys; Escape closes it
//                        after them; fails when no list (a popup window) shows
//       --while-busy PID times keys (at most --keys) only while process PID is busy: from the
//                        first key until it used less than a tenth of a core for 300 ms
//   typing floor [--list] [--at X,Y] [--title TEXT]
//       The floor: a bare QLineEdit window of the customer box's size, at X,Y (700,0), beside the
//       order form, titled TEXT ("typing floor"); with --list, a QCompleter with ten rows that
//       Down opens.
#include <QApplication>
#include <QCompleter>
#include <QLineEdit>
#include <QStringList>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <sys/select.h>
#include <time.h>
#include <unistd.h>

namespace {

int floorWindow(int argc, char* argv[])
{
    bool list = false;
    int x = 700, y = 0;
    QString title = QStringLiteral("typing floor");
    for (int i = 2; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--list"))
            list = true;
        else if (!std::strcmp(argv[i], "--at") && i + 1 < argc)
            std::sscanf(argv[++i], "%d,%d", &x, &y);
        else if (!std::strcmp(argv[i], "--title") && i + 1 < argc)
            title = QString::fromLocal8Bit(argv[++i]);
    }
    QApplication app(argc, argv);
    QLineEdit edit;
    edit.setWindowTitle(title);
    // The order form's customer box.
    edit.setFixedSize(233, 19);
    edit.move(x, y);
    if (list) {
        QStringList rows;
        for (int i = 0; i < 10; ++i)
            rows.append(QStringLiteral("Margaret Smith %1, 12 Oak St, Charleston, WV 25301, 304-555-01%2")
                            .arg(i)
                            .arg(i, 2, 10, QLatin1Char('0')));
        auto* completer = new QCompleter(rows, &edit);
        completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
        completer->setMaxVisibleItems(10);
        edit.setCompleter(completer);
    }
    edit.show();
    return QApplication::exec();
}

double nowMs()
{
    timespec t {};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// The process's CPU time in clock ticks (user and system), -1 once it is gone.
long cpuTicks(long pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return -1;
    // The fields after the command's name, which is in parentheses and may hold spaces.
    const auto close = line.rfind(')');
    if (close == std::string::npos)
        return -1;
    const char* p = line.c_str() + close + 2;
    long utime = 0, stime = 0;
    // state ppid pgrp session tty tpgid flags minflt cminflt majflt cmajflt utime stime
    if (std::sscanf(p, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %ld %ld", &utime, &stime) != 2)
        return -1;
    return utime + stime;
}

struct Box
{
    Window window;
    int x, y, w, h;
};

class Typist
{
public:
    Typist(Display* display, const Box& box, int damageEvent)
        : m_display(display)
        , m_box(box)
        , m_damageEvent(damageEvent)
    {
        m_damage = XDamageCreate(display, box.window, XDamageReportRawRectangles);
        XSync(display, False);
    }
    ~Typist() { XDamageDestroy(m_display, m_damage); }

    void key(KeySym sym, bool shift = false, bool control = false)
    {
        const KeyCode code = XKeysymToKeycode(m_display, sym);
        const KeyCode shiftCode = XKeysymToKeycode(m_display, XK_Shift_L);
        const KeyCode controlCode = XKeysymToKeycode(m_display, XK_Control_L);
        if (shift)
            XTestFakeKeyEvent(m_display, shiftCode, True, CurrentTime);
        if (control)
            XTestFakeKeyEvent(m_display, controlCode, True, CurrentTime);
        XTestFakeKeyEvent(m_display, code, True, CurrentTime);
        XTestFakeKeyEvent(m_display, code, False, CurrentTime);
        if (control)
            XTestFakeKeyEvent(m_display, controlCode, False, CurrentTime);
        if (shift)
            XTestFakeKeyEvent(m_display, shiftCode, False, CurrentTime);
        XFlush(m_display);
    }

    void click(int x, int y)
    {
        int rootX = 0, rootY = 0;
        Window child = 0;
        XTranslateCoordinates(
            m_display, m_box.window, DefaultRootWindow(m_display), x, y, &rootX, &rootY, &child);
        XTestFakeMotionEvent(m_display, DefaultScreen(m_display), rootX, rootY, CurrentTime);
        XTestFakeButtonEvent(m_display, 1, True, CurrentTime);
        XTestFakeButtonEvent(m_display, 1, False, CurrentTime);
        XFlush(m_display);
    }

    // Waits up to timeoutMs for the box's area to be drawn; the time it came, or -1.
    double awaitBoxDrawn(double timeoutMs)
    {
        const double end = nowMs() + timeoutMs;
        for (;;) {
            while (XPending(m_display)) {
                XEvent event;
                XNextEvent(m_display, &event);
                if (event.type != m_damageEvent + XDamageNotify)
                    continue;
                const auto& d = reinterpret_cast<const XDamageNotifyEvent&>(event);
                // BENCH_TYPING_SHOW=1 shows every area drawn, to check the box's rectangle.
                if (m_show)
                    std::fprintf(
                        stderr, "drawn %d,%d %dx%d\n", d.area.x, d.area.y, d.area.width, d.area.height);
                // The cursor's moves and blinks draw slivers of the box; the text is drawn with
                // the whole box, but for a row or two an open list may cover.
                const int top = std::max<int>(d.area.y, m_box.y);
                const int bottom = std::min<int>(d.area.y + d.area.height, m_box.y + m_box.h);
                if (d.drawable == m_box.window && d.area.x <= m_box.x
                    && d.area.x + d.area.width >= m_box.x + m_box.w && bottom - top >= m_box.h / 2)
                    return nowMs();
            }
            const double left = end - nowMs();
            if (left <= 0)
                return -1;
            fd_set fds;
            FD_ZERO(&fds);
            FD_SET(ConnectionNumber(m_display), &fds);
            timeval tv { 0, static_cast<suseconds_t>(left * 1000) };
            select(ConnectionNumber(m_display) + 1, &fds, nullptr, nullptr, &tv);
        }
    }

    // Lets the window finish what it draws: until the box is quiet for quietMs.
    void settle(double quietMs = 40)
    {
        while (awaitBoxDrawn(quietMs) >= 0) { }
    }

    // One timed key: the milliseconds from sending it to the box's repaint, -1 for none in 2 s.
    double timedKey(KeySym sym)
    {
        settle(15);
        const double start = nowMs();
        key(sym);
        const double drawn = awaitBoxDrawn(2000);
        return drawn < 0 ? -1 : drawn - start;
    }

private:
    Display* m_display;
    Box m_box;
    int m_damageEvent;
    Damage m_damage = 0;
    bool m_show = std::getenv("BENCH_TYPING_SHOW") != nullptr;
};

// Whether a popup (an override-redirect window) is on the screen.
bool popupShown(Display* display)
{
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return false;
    bool shown = false;
    for (unsigned i = 0; i < count && !shown; ++i) {
        XWindowAttributes a {};
        if (XGetWindowAttributes(display, children[i], &a))
            shown = a.override_redirect && a.map_state == IsViewable && a.width > 20 && a.height > 20;
    }
    XFree(children);
    return shown;
}

int typeKeys(int argc, char* argv[])
{
    if (argc < 8) {
        std::fputs(
            "usage: typing keys WINDOW X Y W H PREFIX [--keys N] [--open] [--while-busy PID]\n", stderr);
        return 2;
    }
    Box box { static_cast<Window>(std::strtoul(argv[2], nullptr, 0)), std::atoi(argv[3]), std::atoi(argv[4]),
        std::atoi(argv[5]), std::atoi(argv[6]) };
    const std::string prefix = argv[7];
    int keys = 40;
    bool open = false;
    long busyPid = 0;
    for (int i = 8; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--keys") && i + 1 < argc)
            keys = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--open"))
            open = true;
        else if (!std::strcmp(argv[i], "--while-busy") && i + 1 < argc)
            busyPid = std::atol(argv[++i]);
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fputs("typing: no X display\n", stderr);
        return 2;
    }
    int damageEvent = 0, damageError = 0, xtestEvent = 0, xtestError = 0, major = 0, minor = 0;
    if (!XDamageQueryExtension(display, &damageEvent, &damageError)
        || !XTestQueryExtension(display, &xtestEvent, &xtestError, &major, &minor)) {
        std::fputs("typing: the X server has no DAMAGE or no XTEST\n", stderr);
        return 2;
    }
    int failed = 0;
    {
        Typist typist(display, box, damageEvent);

        // The window takes the keyboard (there is no window manager to give it), the click the box.
        XRaiseWindow(display, box.window);
        XSetInputFocus(display, box.window, RevertToParent, CurrentTime);
        XSync(display, False);
        usleep(100 * 1000);
        typist.click(box.x + box.w - 4, box.y + box.h / 2);
        typist.settle(100);
        typist.key(XK_a, false, true);
        typist.settle(60);
        for (const char c : prefix) {
            typist.key(XStringToKeysym(std::string(1, c).c_str()));
            typist.settle(60);
        }
        if (open) {
            typist.key(XK_Down);
            typist.settle(150);
            if (!popupShown(display)) {
                std::fputs("typing: Down opened no list\n", stderr);
                std::exit(1);
            }
        }

        const KeySym letter = XK_a;
        long lastTicks = busyPid ? cpuTicks(busyPid) : 0;
        double lastLook = nowMs();
        const long ticksPerSecond = sysconf(_SC_CLK_TCK);
        int i = 0;
        for (; i < keys; ++i) {
            const double ms = typist.timedKey(i % 2 == 0 ? letter : XK_BackSpace);
            if (ms < 0)
                ++failed;
            else
                std::printf("%.3f\n", ms);
            if (busyPid && nowMs() - lastLook >= 300) {
                const long ticks = cpuTicks(busyPid);
                const double cores = (ticks - lastTicks) * 1000.0 / ticksPerSecond / (nowMs() - lastLook);
                lastTicks = ticks;
                lastLook = nowMs();
                if (ticks < 0 || cores < 0.1) {
                    ++i;
                    break;
                }
            }
        }
        // An odd count leaves the letter typed: take it back, so that the next run starts alike.
        if (i % 2 == 1) {
            typist.key(XK_BackSpace);
            typist.settle(40);
        }
        if (open) {
            if (!popupShown(display))
                std::fputs("typing: the list closed while typing\n", stderr);
            typist.key(XK_Escape);
            typist.settle(60);
        }
    }
    std::fflush(stdout);
    XCloseDisplay(display);
    if (failed)
        std::fprintf(stderr, "typing: %d keys drew nothing in the box within 2 s\n", failed);
    return failed ? 1 : 0;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc >= 2 && !std::strcmp(argv[1], "floor"))
        return floorWindow(argc, argv);
    if (argc >= 2 && !std::strcmp(argv[1], "keys"))
        return typeKeys(argc, argv);
    std::fputs("usage: typing keys WINDOW X Y W H PREFIX [options] | floor [--list] [--at X,Y] "
               "[--title TEXT]\n",
        stderr);
    return 2;
}
