#include "appid.h"
#include "forms/formrefs.h"
#include "platform/earlystart.h"
#include "platform/font.h"
#include "platform/version.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>

#include <cstdio>
#include <optional>

namespace {

// Read in an application object of its own, before any window system is touched: --help and
// --version must work where there is no display, and QApplication aborts the program when it finds
// none. Gives the exit code when the program ends here; orderFile is the order file to open.
std::optional<int> readCommandLine(int argc, char* argv[], QString& orderFile)
{
    const QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "The order form of a flower shop. Order files are written into the current directory."));
    // Our own options rather than addHelpOption(): its --help-all lists Qt's window system
    // options, which this parser would refuse.
    const QCommandLineOption help({ QStringLiteral("h"), QStringLiteral("help") },
        QStringLiteral("Displays help on commandline options."));
    const QCommandLineOption version(
        { QStringLiteral("v"), QStringLiteral("version") }, QStringLiteral("Displays version information."));
    parser.addOption(help);
    parser.addOption(version);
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
        return 2;
    }
    if (parser.isSet(help)) {
        std::fputs(qPrintable(parser.helpText()), stdout);
        return 0;
    }
    if (parser.isSet(version)) {
        std::printf("stemledger %d.%d.%d\n", platform::version::Major, platform::version::Minor,
            platform::version::Revision);
        return 0;
    }
    if (!parser.positionalArguments().isEmpty())
        orderFile = QFileInfo(parser.positionalArguments().constFirst()).absoluteFilePath();
    // A set QT_QPA_PLATFORM names a window system of its own (the tests' offscreen one).
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        std::fputs("stemledger: no display to show the order form on (neither DISPLAY nor WAYLAND_DISPLAY "
                   "is set)\n",
            stderr);
        return 1;
    }
    return std::nullopt;
}

// The icon theme's icon, as the menu shows it, where the program is installed beside its icon; the
// built-in one otherwise. A lookup in the theme costs a few milliseconds of the start-up, found or
// not, so a program that is not installed does without it.
QIcon windowIcon()
{
    // Read as PNG outright: a reader left to guess the format first loads every image-format
    // plugin (JPEG, GIF, ICO), which costs about 300 KB of the start's peak memory.
    QIcon builtIn;
    for (const char* size : { "16", "32" }) {
        QImageReader reader(QStringLiteral(":/icons/stemledger-%1.png").arg(QLatin1String(size)), "png");
        reader.setAutoDetectImageFormat(false);
        builtIn.addPixmap(QPixmap::fromImage(reader.read()));
    }
    if (!QFileInfo::exists(
            QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(InstalledIcon)))
        return builtIn;
    return QIcon::fromTheme(QLatin1String(AppId), builtIn);
}

} // namespace

int main(int argc, char* argv[])
{
    QString orderFile;
    if (const std::optional<int> exitCode = readCommandLine(argc, argv, orderFile))
        return *exitCode;

    // No display name: Qt would append it to every window title.
    QApplication::setApplicationName(QStringLiteral("Stemledger"));
    // The desktop matches the windows to the menu entry by this name.
    QApplication::setDesktopFileName(QLatin1String(AppId));
    QApplication app(argc, argv);
    const platform::EarlyStart earlyStart;
    platform::useProgramFont();

    QApplication::setWindowIcon(windowIcon());

    if (forms::frmmain* form = frmmain.get()) {
        form->Show();
        if (!orderFile.isEmpty())
            form->openOrderFile(orderFile);
    }
    return QApplication::exec();
}
