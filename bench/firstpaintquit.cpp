// Linked into every start-up probe: the process ends the moment the first paint of its first
// window is on the X server, so that timing the whole process measures what the clerk waits for
// before the window shows, and none of the shutdown. It hooks in when the application object is
// made, so the probe's main() can be the program's own.
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {

void endOnceTheServerHasDrawn()
{
    // The offscreen platform also answers as X11, but without a connection.
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) {
        std::fputs("the start-up probes time an X11 window: run them on the xcb platform\n", stderr);
        _exit(2);
    }
    // The server answers a request only after it has carried out every request sent before it,
    // the image of the painted window among them.
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    // No destructors and no shutdown: they come after what is measured, and the shutdown of a
    // bare window reads the font configuration, which would be charged to the yardstick.
    _exit(0);
}

class FirstPaintQuit final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()
            && static_cast<QWidget*>(watched)->isWindow()) {
            QCoreApplication::instance()->removeEventFilter(this);
            // The paint of the children and the flush of the backing store to the server follow
            // in the same pass of the event loop, so a queued call runs after both.
            QTimer::singleShot(0, QCoreApplication::instance(), &endOnceTheServerHasDrawn);
        }
        return false;
    }
};

void installFirstPaintQuit()
{
    QCoreApplication* app = QCoreApplication::instance();
    app->installEventFilter(new FirstPaintQuit(app));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installFirstPaintQuit)
