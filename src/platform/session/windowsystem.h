// The window system the order form opens on, chosen before QApplication is made. Left to itself,
// Qt takes Wayland whenever WAYLAND_DISPLAY is set, where the compositor places every window and
// the form loses its place on the screen; and QApplication aborts the program when the display it
// picked does not answer or its plugin is not installed. So X11 is taken whenever an X server
// answers (on a Wayland desktop that is its Xwayland), Wayland otherwise, and a platform the user
// names (QT_QPA_PLATFORM, -platform) is kept; a display that does not answer, or a missing Wayland
// plugin, is told in one line instead. Whether a display answers is a connection made and closed
// again at once: xcb_connect for X11, a connect() on the compositor's socket for Wayland.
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
};

WindowSystem chooseWindowSystem(const WindowSystemOptions& options);

} // namespace platform
