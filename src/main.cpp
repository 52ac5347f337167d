#include "appid.h"
#include "forms/formrefs.h"
#include "modules/orderssession.h"
#include "platform/controls/font.h"
#include "platform/core/ordersfolder.h"
#include "platform/core/share.h"
#include "platform/core/version.h"
#include "platform/session/earlystart.h"
#include "platform/session/qtoptions.h"
#include "platform/session/windowsystem.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QIcon>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <unistd.h>
#include <vector>

namespace {

// The value of the last --orders-folder on the command line as the file system's bytes, which the
// parser's text would not keep for a name that is not valid UTF-8; made absolute.
QByteArray ordersFolderArgument(int argc, char* argv[])
{
    QByteArray value;
    const QByteArray option("--orders-folder");
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (argument == "--")
            break;
        if (argument == option && i + 1 < argc)
            value = argv[++i];
        else if (argument.startsWith(option + '='))
            value = argument.mid(option.size() + 1);
    }
    if (!value.isEmpty() && !value.startsWith('/') && !platform::share::isAddress(value)) {
        if (char* cwd = ::getcwd(nullptr, 0)) {
            value = QByteArray(cwd) + '/' + value;
            std::free(cwd);
        }
    }
    return value;
}

struct CommandLine
{
    // Set when the program ends here.
    std::optional<int> exitCode;
    // The platform plugin for QApplication; empty to leave the one the user named.
    QByteArray platform;
    // The display it starts on, as the program names it.
    QString display;
    // The order file to open on the form, as an absolute path; empty for none.
    QString orderFile;
};

// Read in an application object of its own, before any window system is touched: --help and
// --version must work where there is no display, and QApplication aborts the program when it finds
// none.
CommandLine readCommandLine(int argc, char* argv[])
{
    // A copy, since the application object takes its own options out of the array it is given.
    std::vector<char*> arguments(argv, argv + argc + 1);
    const QCoreApplication app(argc, arguments.data());
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("The order form of a flower shop. Order files are written into the orders folder: the "
                       "one given with --orders-folder, else the one last chosen with \"Orders folder...\" "
                       "in the File menu, else the current directory."));
    // Our own options rather than addHelpOption(), which also offers -? and --help-all (a list of
    // Qt's own options, which a clerk has no use for).
    const QCommandLineOption help({ QStringLiteral("h"), QStringLiteral("help") },
        QStringLiteral("Displays help on commandline options."));
    const QCommandLineOption version(
        { QStringLiteral("v"), QStringLiteral("version") }, QStringLiteral("Displays version information."));
    const QCommandLineOption ordersFolder(QStringLiteral("orders-folder"),
        QStringLiteral("Saves and opens orders in DIR or smb://... this run."), QStringLiteral("DIR"));
    parser.addOption(help);
    parser.addOption(version);
    parser.addOption(ordersFolder);
    // Qt's options are single-dash words ("-session ID"), which would otherwise read as a row of
    // one-letter options.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    platform::qtoptions::addTo(parser);
    parser.addPositionalArgument(QStringLiteral("FILE.DAT"),
        QStringLiteral("An order file to open on the form."), QStringLiteral("[FILE.DAT]"));

    QString error;
    if (!parser.parse(QCoreApplication::arguments()))
        error = parser.errorText();
    else if (parser.positionalArguments().size() > 1)
        error = QStringLiteral("Unexpected argument '%1'.").arg(parser.positionalArguments().at(1));
    if (!error.isEmpty()) {
        std::fprintf(
            stderr, "stemledger: %s\nTry 'stemledger --help' for more information.\n", qPrintable(error));
        return { 2, {}, {}, {} };
    }
    if (parser.isSet(help)) {
        std::fputs(qPrintable(parser.helpText()
                       + QStringLiteral("\nQt's own options are accepted too, among them -platform NAME, "
                                        "-display DISPLAY,\n-session ID, -style STYLE, -qwindowgeometry "
                                        "GEOMETRY and -reverse.\n")),
            stdout);
        return { 0, {}, {}, {} };
    }
    if (parser.isSet(version)) {
        std::printf("stemledger %d.%d.%d\n", platform::version::Major, platform::version::Minor,
            platform::version::Revision);
        return { 0, {}, {}, {} };
    }
    if (parser.isSet(ordersFolder)) {
        const platform::Folder folder = platform::Folder::open(ordersFolderArgument(argc, argv));
        // A share that wants a login is asked for it once the order form shows.
        const bool asksLogin = folder.isShare() && folder.addressProblem().isEmpty()
            && platform::share::isLoginRefused(folder.error());
        if (!folder.isOpen() && !asksLogin) {
            std::fprintf(stderr, "stemledger: cannot open the orders folder \"%s\": %s\n",
                qPrintable(folder.name()), qPrintable(platform::ordersfolder::problem(folder)));
            return { 1, {}, {}, {} };
        }
        platform::ordersfolder::setForThisRun(folder);
    }
    const platform::WindowSystem windowSystem
        = platform::chooseWindowSystem({ parser.value(QStringLiteral("platform")),
            parser.value(QStringLiteral("platformpluginpath")), parser.value(QStringLiteral("display")) });
    if (!windowSystem.problem.isEmpty()) {
        std::fprintf(stderr, "stemledger: %s\n", qPrintable(windowSystem.problem));
        return { 1, {}, {}, {} };
    }
    QString orderFile;
    if (!parser.positionalArguments().isEmpty())
        orderFile = QFileInfo(parser.positionalArguments().constFirst()).absoluteFilePath();
    return { std::nullopt, windowSystem.platform, windowSystem.display, orderFile };
}

// The icon theme's icon, as the menu shows it, where the program is installed beside its icon; the
// built-in one otherwise. A lookup in the theme costs a few milliseconds of the start-up, found or
// not, so a program that is not installed does without it.
QIcon windowIcon()
{
    QIcon builtIn;
    builtIn.addFile(QStringLiteral(":/icons/stemledger-16.png"));
    builtIn.addFile(QStringLiteral(":/icons/stemledger-32.png"));
    if (!QFileInfo::exists(
            QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(InstalledIcon)))
        return builtIn;
    return QIcon::fromTheme(QLatin1String(AppId), builtIn);
}

} // namespace

int main(int argc, char* argv[])
{
    CommandLine commandLine = readCommandLine(argc, argv);
    if (commandLine.exitCode)
        return *commandLine.exitCode;
    // The chosen window system goes to Qt as its own option, as if the user had given it.
    std::vector<char*> arguments(argv, argv + argc);
    char platformOption[] = "-platform";
    if (!commandLine.platform.isEmpty())
        arguments.insert(arguments.begin() + 1, { platformOption, commandLine.platform.data() });
    int argumentCount = int(arguments.size());
    arguments.push_back(nullptr);

    // No display name: Qt would append it to every window title.
    QApplication::setApplicationName(QStringLiteral("Stemledger"));
    // The desktop matches the windows to the menu entry by this name.
    QApplication::setDesktopFileName(QLatin1String(AppId));
    std::optional<platform::WindowSystemStart> windowSystemStart(std::in_place, commandLine.display);
    QApplication app(argumentCount, arguments.data());
    windowSystemStart.reset();
    const platform::EarlyStart earlyStart;
    platform::useProgramFont();

    QApplication::setWindowIcon(windowIcon());
    OrdersSession session(platform::ordersfolder::atStart());
    forms::useSession(session);

    if (forms::frmmain* form = frmmain.get()) {
        form->Show();
        if (!commandLine.orderFile.isEmpty())
            form->openOrderFile(commandLine.orderFile);
    }
    return QApplication::exec();
}
