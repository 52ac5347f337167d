#include "platform/session/qtoptions.h"

#include <QCommandLineParser>

namespace platform::qtoptions {

void addTo(QCommandLineParser& parser)
{
    // The last six belong to the xcb platform.
    static const char* const withValue[] = { "platform", "platformpluginpath", "platformtheme", "plugin",
        "qmljsdebugger", "qwindowgeometry", "qwindowicon", "qwindowtitle", "session", "style", "stylesheet",
        "display", "geometry", "icon", "name", "title", "visual" };
    // -qdevel and -qdebug are obsolete; Qt still takes them out and ignores them.
    static const char* const flags[]
        = { "reverse", "testability", "widgetcount", "qdevel", "qdebug", "nograb", "dograb" };
    for (const char* name : withValue) {
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char* name : flags) {
        QCommandLineOption option { QString::fromLatin1(name) };
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

} // namespace platform::qtoptions
