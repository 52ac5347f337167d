#include "platform/print/printerqueue.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPrintEngine>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <vector>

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
// true reason. Nothing when it is running, or could not be asked.
std::optional<QString> serverNotRunning(const QByteArray& lpstatOutput)
{
    const QStringList lines = QString::fromUtf8(lpstatOutput).split(QLatin1Char('\n'));
    if (lines.size() < 2 || lines.at(1) != QLatin1String("scheduler is not running"))
        return std::nullopt;
    return QStringLiteral("the print service (CUPS) cannot be reached at %1").arg(lines.at(0));
}

// The job's options as Qt's CUPS engine passes them, so that a job printed here comes out as one
// that Qt would have printed. With no file named, lp reads the document from its standard input.
QStringList jobArguments(const QPrinter& printer)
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
    return arguments;
}

// One job on its way to the queue: lp, and when lp refuses it, lpstat to tell a server that is
// not running from a refusal. Each step is a process of its own, watched from the event loop.
class HandOver final : public QObject
{
public:
    HandOver(const QString& lp, JobVerdict verdict)
        : m_lp(lp)
        , m_verdict(std::move(verdict))
    { }

    void start(const QStringList& arguments, const QByteArray& pdf)
    {
        QProcess* process = startStep([this] { lpFinished(); });
        process->setStandardOutputFile(QProcess::nullDevice());
        process->start(m_lp, arguments);
        // Qt writes the document as lp reads it, and closes lp's input once all of it is written.
        process->write(pdf);
        process->closeWriteChannel();
    }

    // Blocks until the step under way has ended, and its ending has been handled.
    void waitForStep()
    {
        QProcess* process = m_process;
        if (!process->waitForFinished(-1) && !m_done && m_process == process)
            finish(couldNotRun(process->errorString()));
    }

private:
    QProcess* startStep(std::function<void()> finished)
    {
        if (m_process) {
            m_process->disconnect(this);
            m_process->deleteLater();
        }
        m_process = new QProcess(this);
        m_process->setProcessEnvironment(englishCups());
        connect(m_process, &QProcess::finished, this, std::move(finished));
        connect(m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart)
                finish(couldNotRun(m_process->errorString()));
        });
        return m_process;
    }

    static QString couldNotRun(const QString& why)
    {
        return QStringLiteral("the CUPS client \"lp\" could not be run (%1)").arg(why);
    }

    void lpFinished()
    {
        if (m_process->exitStatus() != QProcess::NormalExit) {
            finish(
                QStringLiteral("the CUPS client \"lp\" ended abnormally (%1)").arg(m_process->errorString()));
            return;
        }
        if (m_process->exitCode() == 0) {
            finish(std::nullopt);
            return;
        }
        m_lpExitCode = m_process->exitCode();
        m_lpErrors = m_process->readAllStandardError();
        const QString lpstat = QStandardPaths::findExecutable(QStringLiteral("lpstat"));
        if (lpstat.isEmpty()) {
            finish(refusal());
            return;
        }
        QProcess* process = startStep([this] {
            const std::optional<QString> down = m_process->exitStatus() == QProcess::NormalExit
                ? serverNotRunning(m_process->readAllStandardOutput())
                : std::nullopt;
            finish(down ? down : refusal());
        });
        process->start(lpstat, { QStringLiteral("-H"), QStringLiteral("-r") });
    }

    QString refusal() const
    {
        const QString reason = reasonFrom(m_lp, m_lpErrors);
        if (!reason.isEmpty())
            return reason;
        return QStringLiteral("the CUPS client \"lp\" ended with exit status %1").arg(m_lpExitCode);
    }

    void finish(const std::optional<QString>& refusal);

    QString m_lp;
    JobVerdict m_verdict;
    QProcess* m_process = nullptr;
    QByteArray m_lpErrors;
    int m_lpExitCode = 0;
    bool m_done = false;
};

std::vector<HandOver*>& handOvers()
{
    static std::vector<HandOver*> list;
    return list;
}

void HandOver::finish(const std::optional<QString>& refusal)
{
    if (m_done)
        return;
    m_done = true;
    m_process->disconnect(this);
    std::vector<HandOver*>& list = handOvers();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    QGuiApplication::restoreOverrideCursor();
    deleteLater();
    m_verdict(refusal);
}
} // namespace

void submitJob(const QPrinter& printer, const QByteArray& pdf, JobVerdict verdict)
{
    const QString lp = QStandardPaths::findExecutable(QStringLiteral("lp"));
    if (lp.isEmpty()) {
        verdict(QStringLiteral("the CUPS client \"lp\" is not installed"));
        return;
    }
    // The windows have closed, but a job on its way is not dropped: the program ends once each
    // has reached the queue or been refused.
    static const bool finishedAtTheEnd
        = QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, &finishHandingOver);
    Q_UNUSED(finishedAtTheEnd);
    auto* job = new HandOver(lp, std::move(verdict));
    handOvers().push_back(job);
    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    job->start(jobArguments(printer), pdf);
}

int jobsBeingHandedOver()
{
    return static_cast<int>(handOvers().size());
}

void finishHandingOver()
{
    while (!handOvers().empty())
        handOvers().front()->waitForStep();
}

} // namespace platform::printer
