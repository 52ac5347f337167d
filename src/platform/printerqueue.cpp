#include "platform/printerqueue.h"

#include <QPageLayout>
#include <QPrintEngine>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>

namespace platform::printer {
namespace {
// Where the print dialog keeps the CUPS options of its job, page and printer tabs (pages per
// sheet, page set, banner pages, the printer's own settings); Qt's CUPS engine reads them there.
const auto DialogCupsOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);

// lp splits an option's text at spaces unless the value is quoted, and a billing code or a
// banner text may hold spaces.
QString quoted(QString value)
{
    value.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    value.replace(QLatin1Char('"'), QLatin1String("\\\""));
    return QLatin1Char('"') + value + QLatin1Char('"');
}

// The message box is in English, so CUPS's words in it are too, whatever the clerk's language.
QProcessEnvironment englishCups()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    return environment;
}

// lp says why in CUPS's own words, each line after its program name and ending with a period,
// where the message box gives its own.
QString reasonFrom(const QString& program, const QByteArray& errorOutput)
{
    QStringList lines;
    for (QString line : QString::fromUtf8(errorOutput).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        line = line.trimmed();
        for (const QString& prefix : { program + QLatin1String(": "), QStringLiteral("Error - ") }) {
            if (line.startsWith(prefix))
                line.remove(0, prefix.size());
        }
        if (line.endsWith(QLatin1Char('.')))
            line.chop(1);
        if (!line.isEmpty())
            lines.append(line);
    }
    return lines.join(QLatin1String("; "));
}

// With no scheduler to ask, lp names no printer as there; the server that did not answer is the
// true reason. Nothing when it is running, or cannot be asked.
std::optional<QString> serverNotRunning()
{
    const QString lpstat = QStandardPaths::findExecutable(QStringLiteral("lpstat"));
    if (lpstat.isEmpty())
        return std::nullopt;
    QProcess process;
    process.setProcessEnvironment(englishCups());
    process.start(lpstat, { QStringLiteral("-H"), QStringLiteral("-r") });
    if (!process.waitForFinished(-1))
        return std::nullopt;
    const QStringList lines = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'));
    if (lines.size() < 2 || lines.at(1) != QLatin1String("scheduler is not running"))
        return std::nullopt;
    return QStringLiteral("the print service (CUPS) cannot be reached at %1").arg(lines.at(0));
}

// The job's options as Qt's CUPS engine passes them, so that a job printed here comes out as one
// that Qt would have printed.
QStringList jobArguments(const QPrinter& printer, const QString& pdfFile)
{
    QStringList arguments { QStringLiteral("-d"), printer.printerName(), QStringLiteral("-t"),
        printer.docName() };
    const auto add = [&arguments](const QString& name, const QString& value) {
        arguments << QStringLiteral("-o") << name + QLatin1Char('=') + quoted(value);
    };
    const QPageLayout layout = printer.pageLayout();
    add(QStringLiteral("media"), layout.pageSize().key());
    if (printer.copyCount() > 1) {
        arguments << QStringLiteral("-n") << QString::number(printer.copyCount());
        if (printer.collateCopies())
            add(QStringLiteral("Collate"), QStringLiteral("True"));
    }
    const bool portrait = layout.orientation() == QPageLayout::Portrait;
    switch (printer.duplex()) {
    case QPrinter::DuplexNone:
        add(QStringLiteral("sides"), QStringLiteral("one-sided"));
        break;
    case QPrinter::DuplexAuto:
        add(QStringLiteral("sides"),
            portrait ? QStringLiteral("two-sided-long-edge") : QStringLiteral("two-sided-short-edge"));
        break;
    case QPrinter::DuplexLongSide:
        add(QStringLiteral("sides"), QStringLiteral("two-sided-long-edge"));
        break;
    case QPrinter::DuplexShortSide:
        add(QStringLiteral("sides"), QStringLiteral("two-sided-short-edge"));
        break;
    }
    if (!portrait)
        add(QStringLiteral("landscape"), QStringLiteral("true"));
    const QStringList dialogOptions = printer.printEngine()->property(DialogCupsOptions).toStringList();
    for (qsizetype i = 0; i + 1 < dialogOptions.size(); i += 2)
        add(dialogOptions.at(i), dialogOptions.at(i + 1));
    arguments << pdfFile;
    return arguments;
}
} // namespace

std::optional<QString> submitJob(const QPrinter& printer, const QString& pdfFile)
{
    const QString lp = QStandardPaths::findExecutable(QStringLiteral("lp"));
    if (lp.isEmpty())
        return QStringLiteral("the CUPS client \"lp\" is not installed");
    QProcess process;
    process.setProcessEnvironment(englishCups());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(lp, jobArguments(printer, pdfFile));
    // lp has its own time limits on the server; until it ends, the job's fate is not known.
    if (!process.waitForFinished(-1))
        return QStringLiteral("the CUPS client \"lp\" could not be run (%1)").arg(process.errorString());
    if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        return std::nullopt;
    if (process.exitStatus() != QProcess::NormalExit)
        return QStringLiteral("the CUPS client \"lp\" ended abnormally (%1)").arg(process.errorString());
    if (const std::optional<QString> down = serverNotRunning())
        return down;
    const QString reason = reasonFrom(lp, process.readAllStandardError());
    if (!reason.isEmpty())
        return reason;
    return QStringLiteral("the CUPS client \"lp\" ended with exit status %1").arg(process.exitCode());
}

} // namespace platform::printer
