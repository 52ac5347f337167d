// What assistive software reads of a running program over the accessibility bus (AT-SPI).
//
//   atspinames enable         switches accessibility on for the session, as a screen reader
//                             does, so that programs started afterwards join the bus
//   atspinames dump APP TITLE waits up to 20 s for the application named APP to show a window
//                             titled TITLE, then prints one line per object of that window,
//                             depth first: its role, a tab and its name
//   atspinames showing SECONDS
//                             listens to the accessibility bus for SECONDS and prints one line
//                             per object that turns "showing" (as a screen reader hears an
//                             alert appear): its role's name, its AT-SPI role number and its
//                             name, separated by tabs; "listening" on
//                             standard error once it listens
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <optional>

namespace {

// An accessible object is named by two parts together, the bus name of the program that owns it
// and its path inside that program. The path alone is not enough, since two programs may use the
// same one.
struct Ref
{
    QString service;
    QString path;
};

// Blocks until the answer or a timeout. A failure comes back as a message of type ErrorMessage, so
// a caller that must tell failure from an empty answer has to check type().
QDBusMessage call(const QDBusConnection& bus, const Ref& object, const QString& interface,
    const QString& method, const QVariantList& arguments = {})
{
    QDBusMessage message = QDBusMessage::createMethodCall(object.service, object.path, interface, method);
    message.setArguments(arguments);
    return bus.call(message);
}

QString text(const QDBusConnection& bus, const Ref& object, const QString& method)
{
    return call(bus, object, QStringLiteral("org.a11y.atspi.Accessible"), method)
        .arguments()
        .value(0)
        .toString();
}

// The name is a property, not a method, so it is read through Properties.Get, which wraps its
// answer in a variant that has to be unwrapped before toString(). A reply without such a variant
// gives an empty name.
QString name(const QDBusConnection& bus, const Ref& object)
{
    const QDBusMessage reply = call(bus, object, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("Get"), { QStringLiteral("org.a11y.atspi.Accessible"), QStringLiteral("Name") });
    return reply.arguments().value(0).value<QDBusVariant>().variant().toString();
}

// A failed call gives an empty list, so an object that disappears during the walk looks like one
// without children.
QList<Ref> children(const QDBusConnection& bus, const Ref& object)
{
    const QDBusMessage reply
        = call(bus, object, QStringLiteral("org.a11y.atspi.Accessible"), QStringLiteral("GetChildren"));
    QList<Ref> out;
    if (reply.type() != QDBusMessage::ReplyMessage)
        return out;
    // The argument must stay const: beginStructure() has a reading and a writing form, and only a
    // const object selects the reading one.
    const QDBusArgument list = reply.arguments().value(0).value<QDBusArgument>();
    list.beginArray();
    while (!list.atEnd()) {
        Ref child;
        QDBusObjectPath path;
        list.beginStructure();
        // Each element is a bus name and an object path. The path has a D-Bus type of its own and
        // is therefore read into a QDBusObjectPath first, not straight into a string.
        list >> child.service >> path;
        list.endStructure();
        child.path = path.path();
        out.append(child);
    }
    list.endArray();
    return out;
}

void print(const QDBusConnection& bus, const Ref& object)
{
    std::printf("%s\t%s\n", qPrintable(text(bus, object, QStringLiteral("GetRoleName"))),
        qPrintable(name(bus, object)));
    for (const Ref& child : children(bus, object))
        print(bus, child);
}

// The children of the registry's root are the running applications, and their direct children are
// the windows. Both names must match exactly. Where several applications share a name, each is
// searched in turn until a title fits.
std::optional<Ref> window(const QDBusConnection& bus, const QString& app, const QString& title)
{
    const Ref registry { QStringLiteral("org.a11y.atspi.Registry"),
        QStringLiteral("/org/a11y/atspi/accessible/root") };
    for (const Ref& application : children(bus, registry)) {
        if (name(bus, application) != app)
            continue;
        for (const Ref& w : children(bus, application)) {
            if (name(bus, w) == title)
                return w;
        }
    }
    return std::nullopt;
}

// Prints the objects whose "showing" state turns on, as the bus reports them.
class ShowingListener final : public QObject
{
    Q_OBJECT

public:
    explicit ShowingListener(const QDBusConnection& bus)
        : m_bus(bus)
    { }

public slots:
    void stateChanged(const QDBusMessage& message)
    {
        const QVariantList args = message.arguments();
        if (args.value(0).toString() != QLatin1String("showing") || args.value(1).toInt() != 1)
            return;
        const Ref source { message.service(), message.path() };
        const uint role
            = call(m_bus, source, QStringLiteral("org.a11y.atspi.Accessible"), QStringLiteral("GetRole"))
                  .arguments()
                  .value(0)
                  .toUInt();
        std::printf("%s\t%u\t%s\n", qPrintable(text(m_bus, source, QStringLiteral("GetRoleName"))), role,
            qPrintable(name(m_bus, source)));
        std::fflush(stdout);
    }

private:
    QDBusConnection m_bus;
};

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication program(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    const Ref launcher { QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus") };
    const QDBusConnection session = QDBusConnection::sessionBus();

    if (args == QStringList { QStringLiteral("enable") }) {
        const QDBusMessage reply = call(session, launcher, QStringLiteral("org.freedesktop.DBus.Properties"),
            QStringLiteral("Set"),
            { QStringLiteral("org.a11y.Status"), QStringLiteral("IsEnabled"),
                QVariant::fromValue(QDBusVariant(true)) });
        if (reply.type() == QDBusMessage::ReplyMessage)
            return 0;
        std::fprintf(stderr, "atspinames: %s\n", qPrintable(reply.errorMessage()));
        return 1;
    }
    const bool listening = args.size() == 2 && args.first() == QLatin1String("showing");
    if (!listening && (args.size() != 3 || args.first() != QLatin1String("dump"))) {
        std::fputs(
            "usage: atspinames enable | atspinames dump APP TITLE | atspinames showing SECONDS\n", stderr);
        return 2;
    }

    const QDBusMessage address
        = call(session, launcher, QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress"));
    if (address.type() != QDBusMessage::ReplyMessage) {
        std::fprintf(stderr, "atspinames: no accessibility bus: %s\n", qPrintable(address.errorMessage()));
        return 1;
    }
    QDBusConnection bus
        = QDBusConnection::connectToBus(address.arguments().value(0).toString(), QStringLiteral("a11y"));
    if (listening) {
        ShowingListener listener(bus);
        if (!bus.connect(QString(), QString(), QStringLiteral("org.a11y.atspi.Event.Object"),
                QStringLiteral("StateChanged"), &listener, SLOT(stateChanged(QDBusMessage)))) {
            std::fputs("atspinames: cannot listen to the accessibility bus\n", stderr);
            return 1;
        }
        // The programs on the bus send an event only once some listener has asked for its kind.
        const QDBusMessage registered = call(bus,
            { QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("/org/a11y/atspi/registry") },
            QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("RegisterEvent"),
            { QStringLiteral("object:state-changed:showing") });
        if (registered.type() != QDBusMessage::ReplyMessage) {
            std::fprintf(stderr, "atspinames: %s\n", qPrintable(registered.errorMessage()));
            return 1;
        }
        std::fputs("listening\n", stderr);
        QTimer::singleShot(args.at(1).toInt() * 1000, &program, &QCoreApplication::quit);
        return program.exec();
    }
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 20000) {
        if (const std::optional<Ref> found = window(bus, args.at(1), args.at(2))) {
            print(bus, *found);
            return 0;
        }
        QThread::msleep(100);
    }
    std::fprintf(stderr, "atspinames: no window \"%s\" of \"%s\" on the accessibility bus\n",
        qPrintable(args.at(2)), qPrintable(args.at(1)));
    return 1;
}

#include "atspinames.moc"
