/*
 * Runs a private Samba server, and if asked a FUSE mount of it, for the life of one SambaShare.
 * start() checks what the machine offers, writes the configuration into a temporary folder, adds
 * the private share's user, starts smbd and then mounts. The server can be stopped and started
 * again on the same address while the mount stays. Every failure on the way goes through fail(),
 * which notes the reason and takes down whatever was already running, so a test can skip with
 * why().
 */
#include "support/sambashare.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QThread>

#include <arpa/inet.h>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testsupport {
namespace {
// Each name serves three times: as the share's section in smb.conf, as the last part of its
// address, and as its folder on disk. start() makes the folders from literals of its own, so a
// name changed here must change there too.
const QString ShareName = QStringLiteral("orders");
const QString PrivateName = QStringLiteral("private");

// A write that stops short counts as a failure, not only a file that cannot be opened.
bool writeFile(const QString& path, const QString& text)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(text.toUtf8()) == text.toUtf8().size();
}

// Tries a plain TCP connection and drops it at once. It is used both ways: to wait until the
// server listens, and to wait until it has stopped listening.
bool answers(const QString& address, quint16 port)
{
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in to {};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    ::inet_pton(AF_INET, address.toLatin1().constData(), &to.sin_addr);
    const bool connected = ::connect(s, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0;
    ::close(s);
    return connected;
}

// Returns without waiting, so the caller has to find out whether the program came up. Output and
// errors go into one log file. The modifier runs in the child before the program is loaded. Linux
// ties this signal to the thread that started the child, so the server should be started from a
// thread that lives as long as it is needed.
std::unique_ptr<QProcess> startDaemon(const QString& program, const QStringList& arguments,
    const QString& log, const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
{
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(environment);
    process->setProcessChannelMode(QProcess::MergedChannels);
    process->setStandardOutputFile(log);
    // A test that is killed takes its server with it.
    process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    process->start(program, arguments);
    return process;
}
// The processes whose parent is pid.
QList<pid_t> childrenOf(pid_t pid)
{
    QList<pid_t> children;
    // /proc has one folder per process, named by its number; entries such as "self" fail the
    // conversion and are skipped.
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const pid_t candidate = pid_t(entry.toInt(&number));
        if (!number)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(candidate));
        // A process may end between the listing and this open; it is then simply left out.
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid ...": the name may hold spaces, the last ")" ends it.
        const QByteArray line = stat.readAll();
        // For "812 (smbd) S 790 ..." the text after ") " is "S 790 ...", so field 0 is the state
        // and field 1 the parent, 790.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields.at(1).toInt() == pid)
            children.append(candidate);
    }
    return children;
}

} // namespace

SambaShare::SambaShare() = default;

// Runs before the members are destroyed, so the share is unmounted before m_dir deletes its
// folder. Otherwise the deletion could reach through the mount into the shared files.
SambaShare::~SambaShare()
{
    stop();
}

QString SambaShare::mountedPath() const
{
    return m_dir.filePath(QStringLiteral("mnt/%1:%2/%3").arg(m_address).arg(m_port).arg(ShareName));
}

QString SambaShare::servedPath() const
{
    return m_dir.filePath(ShareName);
}

// stop() leaves m_why alone, so the reason can still be read afterwards. The result is always
// false, so that a failing step can return this call directly.
bool SambaShare::fail(const QString& why)
{
    m_why = why;
    stop();
    return false;
}

QByteArray SambaShare::url() const
{
    return QStringLiteral("smb://%1:%2/%3").arg(m_address).arg(m_port).arg(ShareName).toUtf8();
}

QByteArray SambaShare::privateUrl() const
{
    return QStringLiteral("smb://%1:%2/%3").arg(m_address).arg(m_port).arg(PrivateName).toUtf8();
}

QString SambaShare::privatePath() const
{
    return m_dir.filePath(PrivateName);
}

// The checks that need nothing made come first, so an unsuitable machine is turned down before any
// file is written or process started. Without mount, neither /dev/fuse nor smbnetfs is needed, and
// start() ends as soon as the server answers.
bool SambaShare::start(bool mount)
{
    if (::geteuid() != 0)
        return fail(QStringLiteral("the share is served (and mounted through FUSE) as root, and this "
                                   "test runs as user %1")
                        .arg(::geteuid()));
    if (mount) {
        // Opening the device shows that it can really be used; it may exist and still be refused,
        // as in a container.
        const int fuse = ::open("/dev/fuse", O_RDWR | O_CLOEXEC);
        if (fuse < 0)
            return fail(
                QStringLiteral("FUSE cannot be used here: /dev/fuse: %1").arg(qt_error_string(errno)));
        ::close(fuse);
    }
    // When folders are given, findExecutable() looks only there and not in PATH. smbd is installed
    // in /usr/sbin, which PATH may lack.
    const QString smbd
        = QStandardPaths::findExecutable(QStringLiteral("smbd"), { QStringLiteral("/usr/sbin") });
    const QString smbnetfs = QStandardPaths::findExecutable(QStringLiteral("smbnetfs"));
    const QString pdbedit = QStandardPaths::findExecutable(QStringLiteral("pdbedit"));
    if (smbd.isEmpty() || pdbedit.isEmpty() || (mount && smbnetfs.isEmpty()))
        return fail(QStringLiteral("Samba's server or smbnetfs is not installed (packages samba, smbnetfs)"));
    if (!m_dir.isValid())
        return fail(QStringLiteral("no temporary folder for the share"));

    QRandomGenerator* random = QRandomGenerator::global();
    m_address = QStringLiteral("127.%1.%2.%3")
                    .arg(random->bounded(1, 255))
                    .arg(random->bounded(0, 256))
                    .arg(random->bounded(1, 255));
    // Not the standard port, where the machine's own Samba may listen; smbnetfs takes the port
    // in the host's part of a path, "HOST:PORT".
    m_port = quint16(random->bounded(20000, 30000));
    const QDir dir(m_dir.path());
    for (const char* sub : { "state", "orders", "private", "home/.smb", "mnt" })
        dir.mkpath(QLatin1String(sub));
    // The server works in the shares as the guest account, and as the clerk's account (the
    // system's "nobody", which the clerk's name maps to) in the private one.
    ::chmod(QFile::encodeName(m_dir.path()).constData(), 0755);
    ::chmod(QFile::encodeName(servedPath()).constData(), 0777);
    ::chmod(QFile::encodeName(privatePath()).constData(), 0777);
    // Databases, locks, process ids and logs all go in here, apart from those of a Samba the
    // machine runs itself.
    const QString state = dir.filePath(QStringLiteral("state"));
    m_conf = dir.filePath(QStringLiteral("smb.conf"));
    const QString users = dir.filePath(QStringLiteral("users.map"));
    const QString auth = dir.filePath(QStringLiteral("home/.smb/smbnetfs.conf"));
    // arg() fills the lowest numbers still open: the first call takes %1 to %4, the port %5, the
    // last call %6 to %8. A new placeholder must keep to that order. The %m in the log file's name
    // is not a number, so it reaches Samba, which puts the client's name there. The chain stops at
    // the first file that cannot be written.
    if (!writeFile(m_conf,
            QStringLiteral(
                "[global]\ninterfaces = %1/8\nbind interfaces only = yes\nsmb ports = %5\n"
                "disable netbios = yes\nserver role = standalone server\nmap to guest = Bad User\n"
                "guest account = daemon\nusername map = %6\npassdb backend = tdbsam:%2/passdb.tdb\n"
                "state directory = %2\ncache directory = %2\nlock directory = %2\n"
                "pid directory = %2\nprivate dir = %2\nncalrpc dir = %2/ncalrpc\n"
                "log file = %2/log.%m\n[%3]\npath = %4\nguest ok = yes\nguest only = yes\n"
                "read only = no\n[%7]\npath = %8\nguest ok = no\nvalid users = nobody\n"
                "read only = no\n")
                .arg(m_address, state, ShareName, servedPath())
                .arg(m_port)
                .arg(users, PrivateName, privatePath()))
        || !writeFile(users, QStringLiteral("nobody = %1\n").arg(PrivateUser))
        || !writeFile(auth, QStringLiteral("auth \"guest\" \"\"\n"))
        || !QFile::setPermissions(auth, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return fail(QStringLiteral("the share's configuration could not be written"));
    // The private share's password, in the server's own password database.
    QProcess users_;
    // The -s option points pdbedit at this test's smb.conf, and so at its own password database;
    // -t makes it read the password from standard input. The account added is "nobody", since the
    // user map turns the clerk's name into that.
    users_.start(pdbedit,
        { QStringLiteral("-s"), m_conf, QStringLiteral("-a"), QStringLiteral("-t"), QStringLiteral("-u"),
            QStringLiteral("nobody") });
    // The password is sent twice, as pdbedit asks for it and then for a repeat.
    users_.write((PrivatePassword + QLatin1Char('\n') + PrivatePassword + QLatin1Char('\n')).toUtf8());
    users_.closeWriteChannel();
    if (!users_.waitForFinished(30000) || users_.exitCode() != 0)
        return fail(QStringLiteral("pdbedit could not add the private share's user: %1")
                        .arg(QString::fromLocal8Bit(users_.readAllStandardError())));

    // Kept, like m_conf, so that startServer() can bring up the same server again later without
    // arguments.
    m_smbdProgram = smbd;
    if (!startServer())
        return fail(QStringLiteral("smbd did not answer on %1 (see %2)").arg(m_address, state));
    if (!mount)
        return true;

    // smbnetfs reads its login from $HOME/.smb; in the foreground it stays this test's child.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), dir.filePath(QStringLiteral("home")));
    m_smbnetfs = startDaemon(smbnetfs, { QStringLiteral("-f"), dir.filePath(QStringLiteral("mnt")) },
        dir.filePath(QStringLiteral("state/smbnetfs.out")), environment);
    // Set before the mount is known to work, so that a failure below still makes stop() try to
    // unmount.
    m_mounted = true;
    // The first looks may fail while smbnetfs connects.
    for (QDeadlineTimer deadline(15000); !deadline.hasExpired(); QThread::msleep(100)) {
        // smbnetfs shows the share's folder before it has reached it; only a listing tells.
        if (DIR* shared = ::opendir(QFile::encodeName(mountedPath()).constData())) {
            ::closedir(shared);
            return true;
        }
        if (m_smbnetfs->state() == QProcess::NotRunning)
            break;
    }
    return fail(
        QStringLiteral("the share did not show at %1 through smbnetfs (see %2)").arg(mountedPath(), state));
}

// False before start() and after stopServer(), which drops the process. True says that the process
// is there, not that it already answers.
bool SambaShare::serving() const
{
    return m_smbd && m_smbd->state() != QProcess::NotRunning;
}

// Needs the address, port, configuration and program that start() has set. As these do not change,
// url() and mountedPath() hold after a restart. It polls for up to fifteen seconds until the port
// takes a connection; on failure the process is left for stop() to end.
bool SambaShare::startServer()
{
    m_smbd = startDaemon(m_smbdProgram, { QStringLiteral("--foreground"), QStringLiteral("-s"), m_conf },
        m_dir.filePath(QStringLiteral("state/smbd.out")));
    for (QDeadlineTimer deadline(15000); !deadline.hasExpired(); QThread::msleep(50)) {
        if (answers(m_address, m_port))
            return true;
        if (m_smbd->state() == QProcess::NotRunning)
            break;
    }
    return false;
}

void SambaShare::stopServer()
{
    if (!m_smbd)
        return;
    // The processes that serve the connections made, which would go on serving them.
    const QList<pid_t> serving = childrenOf(pid_t(m_smbd->processId()));
    // The children were listed while the parent still ran; once it is gone they get another parent
    // and could not be found this way. Killing them cuts open connections at once, so clients see
    // the server vanish.
    for (const pid_t child : serving)
        ::kill(child, SIGKILL);
    // A polite end first, with ten seconds to comply, then a kill.
    m_smbd->terminate();
    if (!m_smbd->waitForFinished(10000)) {
        m_smbd->kill();
        m_smbd->waitForFinished();
    }
    m_smbd.reset();
    // Its listening socket goes with it.
    for (QDeadlineTimer deadline(10000); answers(m_address, m_port) && !deadline.hasExpired();)
        QThread::msleep(50);
}

// Unmounts while the server still runs, then ends the server, then smbnetfs. Each part is skipped
// if it is not there, so this may be called twice, or after a start() that failed halfway.
void SambaShare::stop()
{
    if (m_mounted) {
        const QByteArray mount = QFile::encodeName(m_dir.filePath(QStringLiteral("mnt")));
        // A plain unmount fails while something still has a file or folder open below it.
        // MNT_DETACH then takes the mount out of the tree at once and finishes when the last user
        // lets go.
        if (::umount2(mount.constData(), 0) != 0)
            ::umount2(mount.constData(), MNT_DETACH);
        m_mounted = false;
    }
    stopServer();
    for (std::unique_ptr<QProcess>* daemon : { &m_smbnetfs }) {
        // There is no smbnetfs when the share was started without a mount.
        if (!*daemon)
            continue;
        (*daemon)->terminate();
        if (!(*daemon)->waitForFinished(10000)) {
            (*daemon)->kill();
            (*daemon)->waitForFinished();
        }
        daemon->reset();
    }
}

} // namespace testsupport
