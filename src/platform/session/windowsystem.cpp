#include "platform/session/windowsystem.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QPluginLoader>
#include <QStringList>

#include <QList>
#include <QMessageLogContext>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>
#include <xcb/xcb.h>

namespace platform {

namespace {

bool xServerAnswers(const QByteArray& display)
{
    xcb_connection_t* connection = xcb_connect(display.constData(), nullptr);
    const bool answers = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return answers;
}

// The socket is where libwayland looks for it: an absolute name as it stands, any other in
// XDG_RUNTIME_DIR.
bool compositorAnswers(const QByteArray& display)
{
    QByteArray path = display;
    if (!path.startsWith('/')) {
        const QByteArray runtimeDir = qgetenv("XDG_RUNTIME_DIR");
        if (runtimeDir.isEmpty())
            return false;
        path = runtimeDir + '/' + display;
    }
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    if (path.size() >= qsizetype(sizeof address.sun_path))
        return false;
    std::memcpy(address.sun_path, path.constData(), path.size());
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0)
        return false;
    const bool answers = ::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(socket);
    return answers;
}

// The keys of the platform plugins, looked for where Qt looks: the platform plugin path first,
// then "platforms" under every library path. Only the plugins' metadata is read; none is loaded.
QStringList platformPluginKeys(const QString& pluginPathOption)
{
    QStringList folders;
    const QString pluginPath
        = pluginPathOption.isEmpty() ? qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH") : pluginPathOption;
    if (!pluginPath.isEmpty())
        folders << pluginPath;
    for (const QString& path : QCoreApplication::libraryPaths())
        folders << path + QLatin1String("/platforms");
    QStringList out;
    for (const QString& folder : std::as_const(folders)) {
        const QDir dir(folder);
        for (const QString& file : dir.entryList(QDir::Files)) {
            const QJsonArray keys = QPluginLoader(dir.filePath(file))
                                        .metaData()
                                        .value(QLatin1String("MetaData"))
                                        .toObject()
                                        .value(QLatin1String("Keys"))
                                        .toArray();
            for (const QJsonValue& k : keys)
                out.append(k.toString());
        }
    }
    out.removeDuplicates();
    out.sort();
    return out;
}

bool hasPlatformPlugin(const QString& key, const QString& pluginPath)
{
    return platformPluginKeys(pluginPath).contains(key, Qt::CaseInsensitive);
}

QString unreachable(const char* kind, const QByteArray& display)
{
    return QStringLiteral("cannot reach the %1 display \"%2\" to show the order form on")
        .arg(QLatin1String(kind), QString::fromLocal8Bit(display));
}

QString pluginMissing(const QByteArray& display)
{
    return QStringLiteral("cannot show the order form on the Wayland display \"%1\": Qt's Wayland platform "
                          "plugin is not installed (package qt6-wayland)")
        .arg(QString::fromLocal8Bit(display));
}

// The platforms the user named, which Qt tries in turn: usable when one of them is. Of those
// that are neither X11 nor Wayland (offscreen, vnc ...) only the plugin is looked for; the rest
// is Qt's to judge.
QString requestedProblem(const QString& requested, const QByteArray& xDisplay, const QString& pluginPath)
{
    // As in libwayland, an unset WAYLAND_DISPLAY stands for "wayland-0".
    const QByteArray waylandDisplay
        = qEnvironmentVariableIsSet("WAYLAND_DISPLAY") ? qgetenv("WAYLAND_DISPLAY") : "wayland-0";
    QString first;
    for (const QString& entry : requested.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString name = entry.section(QLatin1Char(':'), 0, 0);
        QString problem;
        if (name == QLatin1String("xcb")) {
            if (xDisplay.isEmpty())
                problem = QStringLiteral("no X display to show the order form on (DISPLAY is not set)");
            else if (!xServerAnswers(xDisplay))
                problem = unreachable("X", xDisplay);
        } else if (name.startsWith(QLatin1String("wayland"))) {
            if (!compositorAnswers(waylandDisplay))
                problem = unreachable("Wayland", waylandDisplay);
            else if (!hasPlatformPlugin(name, pluginPath))
                problem = pluginMissing(waylandDisplay);
        } else if (!hasPlatformPlugin(name, pluginPath)) {
            problem = QStringLiteral("there is no Qt platform plugin \"%1\" to show the order form with "
                                     "(the platforms here: %2)")
                          .arg(name, platformPluginKeys(pluginPath).join(QStringLiteral(", ")));
        }
        if (problem.isEmpty())
            return {};
        if (first.isEmpty())
            first = problem;
    }
    return first;
}

QString xDisplayName(const QByteArray& display)
{
    return QStringLiteral("the X display \"%1\"").arg(QString::fromLocal8Bit(display));
}

QString waylandDisplayName(const QByteArray& display)
{
    return QStringLiteral("the Wayland display \"%1\"").arg(QString::fromLocal8Bit(display));
}

// The display of the first platform the user named that Qt will take.
QString requestedDisplay(const QString& requested, const QByteArray& xDisplay)
{
    const QString name = requested.section(QLatin1Char(';'), 0, 0).section(QLatin1Char(':'), 0, 0);
    if (name == QLatin1String("xcb"))
        return xDisplayName(xDisplay);
    if (name.startsWith(QLatin1String("wayland")))
        return waylandDisplayName(
            qEnvironmentVariableIsSet("WAYLAND_DISPLAY") ? qgetenv("WAYLAND_DISPLAY") : "wayland-0");
    return QStringLiteral("Qt's platform \"%1\"").arg(name);
}

// What Qt says while it starts on the window system, kept back until it has started.
struct HeldMessage
{
    QtMsgType type;
    QByteArray category;
    QString text;
};
QString startDisplay;
QList<HeldMessage> heldMessages;
QtMessageHandler previousHandler = nullptr;

void holdStartMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type != QtFatalMsg) {
        heldMessages.append({ type, QByteArray(context.category), text });
        return;
    }
    // Qt's first word on the matter names the reason ("could not connect to display :0"); its
    // fatal message that follows speaks of reinstalling the application.
    QString reason = heldMessages.isEmpty() ? text : heldMessages.constFirst().text;
    reason = reason.section(QLatin1Char('\n'), 0, 0).trimmed();
    std::fprintf(stderr, "stemledger: cannot show the order form on %s: %s\n", qPrintable(startDisplay),
        qPrintable(reason));
    std::fflush(nullptr);
    std::_Exit(1);
}

} // namespace

WindowSystemStart::WindowSystemStart(const QString& display)
{
    // A display that hangs up on Qt's first request (gone since the program's own check) would
    // otherwise end the program by SIGPIPE, without a word; ignored, the write fails and Qt says
    // why. Pipes and sockets written to later (lp's input) report a reader gone the same way.
    std::signal(SIGPIPE, SIG_IGN);
    startDisplay = display;
    previousHandler = qInstallMessageHandler(holdStartMessage);
}

WindowSystemStart::~WindowSystemStart()
{
    qInstallMessageHandler(previousHandler);
    const QList<HeldMessage> held = std::exchange(heldMessages, {});
    for (const HeldMessage& m : held) {
        const QMessageLogContext context(nullptr, 0, nullptr, m.category.constData());
        if (previousHandler)
            previousHandler(m.type, context, m.text);
    }
}

WindowSystem chooseWindowSystem(const WindowSystemOptions& options)
{
    const QByteArray xDisplay
        = options.display.isEmpty() ? qgetenv("DISPLAY") : options.display.toLocal8Bit();
    const QString requested
        = options.platform.isEmpty() ? qEnvironmentVariable("QT_QPA_PLATFORM") : options.platform;
    if (!requested.isEmpty()) {
        return { {}, requestedProblem(requested, xDisplay, options.platformPluginPath),
            requestedDisplay(requested, xDisplay) };
    }

    const QByteArray waylandDisplay = qgetenv("WAYLAND_DISPLAY");
    if (xDisplay.isEmpty() && waylandDisplay.isEmpty()) {
        return { {},
            QStringLiteral(
                "no display to show the order form on (neither DISPLAY nor WAYLAND_DISPLAY is set)"),
            {} };
    }
    if (!xDisplay.isEmpty() && xServerAnswers(xDisplay))
        return { "xcb", {}, xDisplayName(xDisplay) };
    if (!waylandDisplay.isEmpty() && compositorAnswers(waylandDisplay)) {
        if (!hasPlatformPlugin(QStringLiteral("wayland"), options.platformPluginPath))
            return { {}, pluginMissing(waylandDisplay), {} };
        return { "wayland", {}, waylandDisplayName(waylandDisplay) };
    }
    if (waylandDisplay.isEmpty())
        return { {}, unreachable("X", xDisplay), {} };
    if (xDisplay.isEmpty())
        return { {}, unreachable("Wayland", waylandDisplay), {} };
    return { {},
        QStringLiteral("cannot reach the X display \"%1\" or the Wayland display \"%2\" to show the order "
                       "form on")
            .arg(QString::fromLocal8Bit(xDisplay), QString::fromLocal8Bit(waylandDisplay)),
        {} };
}

} // namespace platform
