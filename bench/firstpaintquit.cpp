// Linked into the start-up probes: the program quits as soon as its first window has painted
// for the first time, so one whole run of the process measures what the clerk waits for before
// the window shows. It hooks in when the application object is made, so the probe's main() can
// be the program's own.
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace {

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
            // The paint of the children and the flush to the screen follow in the same pass.
            QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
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
