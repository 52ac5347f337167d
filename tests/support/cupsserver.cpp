/*
 * Runs a private cupsd and gives tests a way to manage its printers, watch its jobs and read what
 * was printed. start() lays out the folder, points the environment at the socket in it, launches
 * the server and waits for it to answer. After that, printer changes go through the CUPS
 * command-line tools, which find the server through that environment, while job queries open a
 * short-lived libcups connection to the socket. Printed files are read straight from the folder,
 * which outlives stop() and goes only with the object.
 */
#include "support/cupsserver.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <cups/cups.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testsupport {
namespace {
const QString GenericPdfDriver = QStringLiteral("/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd");

// Compares the count of UTF-8 bytes, not of characters, so text with non-ASCII letters is measured
// correctly. A file that cannot be opened and a short write both give false.
bool writeFile(const QString& path, const QString& text)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(text.toUtf8()) == text.toUtf8().size();
}

// A host that begins with a slash is taken as a Unix socket, so the port is 0. The attempt gives
// up after 2000 ms and then returns null; otherwise the caller owns the connection and must close
// it with httpClose().
http_t* connectTo(const QString& socket)
{
    return httpConnect2(QFile::encodeName(socket).constData(), 0, nullptr, AF_UNSPEC, HTTP_ENCRYPTION_NEVER,
        1, 2000, nullptr);
}
} // namespace

CupsServer::CupsServer() = default;

// The server has to end before m_dir is destroyed, because that deletes the folder it is still
// writing to.
CupsServer::~CupsServer()
{
    stop();
}

QString CupsServer::socket() const
{
    return m_dir.filePath(QStringLiteral("cups.sock"));
}

// addPrinter() hands this path to the server as the printer's device and output() reads it back,
// so both must build it here. A printer "roses" writes to out/roses.pdf.
QString CupsServer::outputPath(const QString& name) const
{
    return m_dir.filePath(QStringLiteral("out/%1.pdf").arg(name));
}

// Checks what the server needs before touching anything, and each failure leaves its reason in
// m_why. Once m_cupsd is set, further calls return true at once until stop() clears it.
bool CupsServer::start()
{
    if (m_cupsd)
        return true;
    if (::geteuid() != 0) {
        m_why = QStringLiteral("a private CUPS server runs as root, and this test runs as user %1")
                    .arg(::geteuid());
        return false;
    }
    // The sbin folders are often not on an ordinary PATH, so cupsd is looked for there by name,
    // while lpadmin is looked up on the PATH, as run() will do.
    const QString cupsd = QStandardPaths::findExecutable(
        QStringLiteral("cupsd"), { QStringLiteral("/usr/sbin"), QStringLiteral("/sbin") });
    if (cupsd.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("lpadmin")).isEmpty()) {
        m_why = QStringLiteral("CUPS (cupsd, lpadmin) is not installed");
        return false;
    }
    if (!QFile::exists(GenericPdfDriver)) {
        m_why
            = QStringLiteral("cups-filters' generic PDF printer (%1) is not installed").arg(GenericPdfDriver);
        return false;
    }
    if (!m_dir.isValid()) {
        m_why = QStringLiteral("no temporary folder for the server");
        return false;
    }
    const QDir dir(m_dir.path());
    const QString conf = dir.filePath(QStringLiteral("etc/cupsd.conf"));
    const QString files = dir.filePath(QStringLiteral("etc/cups-files.conf"));
    // cupsd.conf is written last, so its presence marks a folder that is already set up. A start()
    // after stop() then reuses the folder with its configuration, spool and output.
    if (!QFile::exists(conf)) {
        for (const char* sub : { "etc", "spool", "cache", "state", "tmp", "log", "out" })
            dir.mkpath(QLatin1String(sub));
        // The filters and the file device run as the lp user.
        ::chmod(QFile::encodeName(m_dir.path()).constData(), 0755);
        // 01777 is octal: everybody may create files there, and the sticky bit keeps users from
        // deleting each other's.
        for (const char* open : { "tmp", "out" })
            ::chmod(QFile::encodeName(dir.filePath(QLatin1String(open))).constData(), 01777);
        // FileDevice Yes is needed because addPrinter() uses file: devices, which cupsd otherwise
        // refuses. The policy requires no login, so the tools never stop to ask for a password.
        // The single arg() call replaces each %1 in the text.
        const bool written
            = writeFile(files,
                  QStringLiteral("ServerRoot %1/etc\nRequestRoot %1/spool\nTempDir %1/tmp\n"
                                 "CacheDir %1/cache\nStateDir %1/state\nAccessLog %1/log/access_log\n"
                                 "ErrorLog %1/log/error_log\nPageLog %1/log/page_log\n"
                                 "FileDevice Yes\nSystemGroup root\n")
                      .arg(m_dir.path()))
            && writeFile(conf,
                QStringLiteral(
                    "Listen %1\nBrowsing No\nWebInterface No\nLogLevel warn\nDefaultAuthType None\n"
                    "<Location />\nOrder allow,deny\nAllow all\n</Location>\n"
                    "<Policy default>\n<Limit All>\nOrder deny,allow\n</Limit>\n</Policy>\n")
                    .arg(socket()));
        if (!written) {
            m_why = QStringLiteral("the server's configuration could not be written");
            return false;
        }
    }

    // Everything in this process and every tool it runs asks this server; the first use of
    // libcups would otherwise keep whichever server it found.
    qputenv("CUPS_SERVER", QFile::encodeName(socket()));
    // These two variables name a default printer and take precedence over the server's own, so
    // leaving them set would hide what setDefault() chooses.
    qunsetenv("PRINTER");
    qunsetenv("LPDEST");
    cupsSetServer(nullptr);

    m_cupsd = std::make_unique<QProcess>();
    m_cupsd->setProcessChannelMode(QProcess::MergedChannels);
    m_cupsd->setStandardOutputFile(dir.filePath(QStringLiteral("log/cupsd.out")));
    // A test that is killed takes its server with it.
    m_cupsd->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    // -f keeps cupsd in the foreground. Without it the server would detach, and terminate() and
    // the parent-death signal would no longer reach it.
    m_cupsd->start(cupsd, { QStringLiteral("-f"), QStringLiteral("-c"), conf, QStringLiteral("-s"), files });
    if (!m_cupsd->waitForStarted()) {
        m_why = QStringLiteral("cupsd did not start: %1").arg(m_cupsd->errorString());
        m_cupsd.reset();
        return false;
    }
    // waitForStarted() only tells that the program was launched. The server is ready when its
    // socket accepts a connection, which is tried every 50 ms for up to 10 s.
    for (QDeadlineTimer deadline(10000); !deadline.hasExpired(); QThread::msleep(50)) {
        if (http_t* http = connectTo(socket())) {
            httpClose(http);
            return true;
        }
        if (m_cupsd->state() == QProcess::NotRunning)
            break;
    }
    m_why = QStringLiteral("cupsd did not answer on %1 (see %2)")
                .arg(socket(), dir.filePath(QStringLiteral("log/error_log")));
    stop();
    return false;
}

// Asks the server to end and gives it 10 s to shut down in order before killing it. Clearing
// m_cupsd last is what allows a later start().
void CupsServer::stop()
{
    if (!m_cupsd)
        return;
    m_cupsd->terminate();
    if (!m_cupsd->waitForFinished(10000)) {
        m_cupsd->kill();
        m_cupsd->waitForFinished();
    }
    m_cupsd.reset();
}

// Succeeds only on a normal exit with code 0. waitForFinished() is also false when the program
// could not be launched or needs more than 30 s. Output and errors are merged, so the warning
// shows both.
bool CupsServer::run(const QString& program, const QStringList& arguments)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        qWarning("%s %s: %s", qPrintable(program), qPrintable(arguments.join(QLatin1Char(' '))),
            p.readAll().constData());
        return false;
    }
    return true;
}

bool CupsServer::addPrinter(const QString& name, const QString& paper)
{
    return run(QStringLiteral("lpadmin"),
        { QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
            QStringLiteral("file://") + outputPath(name), QStringLiteral("-P"), GenericPdfDriver,
            QStringLiteral("-o"), QStringLiteral("PageSize=") + paper });
}

bool CupsServer::removePrinter(const QString& name)
{
    return run(QStringLiteral("lpadmin"), { QStringLiteral("-x"), name });
}

bool CupsServer::setDefault(const QString& name)
{
    return run(QStringLiteral("lpadmin"), { QStringLiteral("-d"), name });
}

bool CupsServer::reject(const QString& name)
{
    return run(QStringLiteral("cupsreject"), { name });
}

bool CupsServer::accept(const QString& name)
{
    return run(QStringLiteral("cupsaccept"), { name });
}

// The null name and the 0 ask for the jobs of every printer and every user. An unreachable server
// gives an empty list, the same as a server without jobs.
QList<CupsJob> CupsServer::jobs() const
{
    QList<CupsJob> out;
    http_t* http = connectTo(socket());
    if (!http)
        return out;
    cups_job_t* list = nullptr;
    const int count = cupsGetJobs2(http, &list, nullptr, 0, CUPS_WHICHJOBS_ALL);
    for (int i = 0; i < count; ++i) {
        // A cancelled or aborted job has completed == false, although waitForJobs() no longer
        // waits for it. The strings are copied here because cupsFreeJobs() releases the originals.
        out.append(CupsJob { list[i].id, QString::fromUtf8(list[i].dest), QString::fromUtf8(list[i].title),
            list[i].state == IPP_JSTATE_COMPLETED });
    }
    cupsFreeJobs(count, list);
    httpClose(http);
    std::sort(out.begin(), out.end(), [](const CupsJob& a, const CupsJob& b) { return a.id < b.id; });
    return out;
}

QMap<QString, QString> CupsServer::jobAttributes(int id, const QStringList& names) const
{
    QMap<QString, QString> out;
    http_t* http = connectTo(socket());
    if (!http)
        return out;
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    const QByteArray uri = "ipp://localhost/jobs/" + QByteArray::number(id);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    // cupsDoRequest() frees the request itself, so only the response is deleted below. If no
    // response comes, the lookups find nothing and the map stays empty.
    ipp_t* response = cupsDoRequest(http, request, "/");
    for (const QString& name : names) {
        ipp_attribute_t* attribute = ippFindAttribute(response, name.toUtf8().constData(), IPP_TAG_ZERO);
        if (!attribute)
            continue;
        const ipp_tag_t tag = ippGetValueTag(attribute);
        // Takes only the first value of an attribute. Integers and enums become decimal text, so a
        // completed job's job-state reads "9".
        out.insert(name,
            tag == IPP_TAG_INTEGER || tag == IPP_TAG_ENUM
                ? QString::number(ippGetInteger(attribute, 0))
                : QString::fromUtf8(ippGetString(attribute, 0, nullptr)));
    }
    ippDelete(response);
    httpClose(http);
    return out;
}

// Asks over a new connection every 100 ms. An unreachable server ends the wait at once with false,
// and only a count of exactly 0 means done, so a negative count from a failed query keeps it
// waiting.
bool CupsServer::waitForJobs() const
{
    for (QDeadlineTimer deadline(30000); !deadline.hasExpired(); QThread::msleep(100)) {
        http_t* http = connectTo(socket());
        if (!http)
            return false;
        cups_job_t* list = nullptr;
        const int active = cupsGetJobs2(http, &list, nullptr, 0, CUPS_WHICHJOBS_ACTIVE);
        cupsFreeJobs(active, list);
        httpClose(http);
        if (active == 0)
            return true;
    }
    return false;
}

// Drops whatever precedes the %PDF mark: if it is found at byte 120, the result starts there. A
// file without the mark counts as no output.
QByteArray CupsServer::output(const QString& name) const
{
    QFile f(outputPath(name));
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    const QByteArray bytes = f.readAll();
    const qsizetype start = bytes.indexOf("%PDF");
    return start < 0 ? QByteArray() : bytes.mid(start);
}

} // namespace testsupport
