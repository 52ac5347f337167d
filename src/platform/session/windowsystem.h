// The window system the order form opens on, chosen before QApplication is made. Left to itself,
// Qt takes Wayland whenever WAYLAND_DISPLAY is set, where the compositor places every window and
// the form loses its place on the screen; and QApplication aborts the program when the display it
// picked does not answer or its plugin is not installed. So X11 is taken whenever an X server
// answers (on a Wayland desktop that is its Xwayland), Wayland otherwise, and a platform the user
// names (QT_QPA_PLATFORM, -platform) is kept; a display that does not answer, or a missing Wayland
// plugin, is told in one line instead. Whether a display answers is a connection made and closed
// again at once: xcb_connect for X11, a connect() on the compositor's socket for Wayland. What
// still fails in Qt's own start on that display (a server gone since the check, a plugin that does
// not load) ends the program in one line too (WindowSystemStart).
#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// Qt's own options that bear on the window system, as given on the command line (empty when not).
struct WindowSystemOptions
{
    QString platform;
    QString platformPluginPath;
    QString display;
};

struct WindowSystem
{
    // The platform plugin to start Qt on; empty to leave the one the user named.
    QByteArray platform;
    // Why the order form cannot be shown, as one line; empty when it can.
    QString problem;
    // The display Qt starts on, as the program names it ("the X display \":0\"").
    QString display;
};

WindowSystem chooseWindowSystem(const WindowSystemOptions& options);

// Lives while QApplication starts on the window system. Qt's fatal error there (which would abort
// the program, status 134, after lines of its own) becomes one line on stderr, "stemledger: cannot
// show the order form on DISPLAY: QT'S FIRST REASON", and exit status 1; Qt's other messages of
// that moment are passed on once the start has succeeded.
class WindowSystemStart
{
public:
    explicit WindowSystemStart(const QString& display);
    ~WindowSystemStart();
    WindowSystemStart(const WindowSystemStart&) = delete;
    WindowSystemStart& operator=(const WindowSystemStart&) = delete;
};

} // namespace platform
