#include "platform/core/share.h"

#include <QDateTime>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>
#include <QUrl>

#include <libsmbclient.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <mutex>
#include <pthread.h>

namespace platform::share {

// The library's calls, looked up once in libsmbclient.so.0.
struct Library
{
    decltype(&smbc_new_context) newContext = nullptr;
    decltype(&smbc_init_context) initContext = nullptr;
    decltype(&smbc_free_context) freeContext = nullptr;
    decltype(&smbc_setDebug) setDebug = nullptr;
    decltype(&smbc_setTimeout) setTimeout = nullptr;
    decltype(&smbc_setOptionUseKerberos) useKerberos = nullptr;
    decltype(&smbc_setOptionFallbackAfterKerberos) fallbackAfterKerberos = nullptr;
    decltype(&smbc_setOptionUseCCache) useCCache = nullptr;
    decltype(&smbc_setOptionOpenShareMode) setShareMode = nullptr;
    decltype(&smbc_setFunctionAuthDataWithContext) setAuth = nullptr;
    decltype(&smbc_getFunctionOpen) open = nullptr;
    decltype(&smbc_getFunctionRead) read = nullptr;
    decltype(&smbc_getFunctionWrite) write = nullptr;
    decltype(&smbc_getFunctionClose) close = nullptr;
    decltype(&smbc_getFunctionStat) stat = nullptr;
    decltype(&smbc_getFunctionFstat) fstat = nullptr;
    decltype(&smbc_getFunctionRename) rename = nullptr;
    decltype(&smbc_getFunctionUnlink) unlink = nullptr;
    decltype(&smbc_getFunctionOpendir) opendir = nullptr;
    decltype(&smbc_getFunctionReaddir) readdir = nullptr;
    decltype(&smbc_getFunctionClosedir) closedir = nullptr;
    decltype(&smbc_getFunctionNotify) notify = nullptr;
    decltype(&smbc_getFunctionCheckServer) getCheckServer = nullptr;
    decltype(&smbc_setFunctionCheckServer) setCheckServer = nullptr;
    QString problem;
};

namespace {

const Library& library()
{
    static Library lib;
    static std::once_flag loaded;
    std::call_once(loaded, [] {
        void* handle = ::dlopen("libsmbclient.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            lib.problem = QStringLiteral("Samba's client library (package libsmbclient) is not installed: %1")
                              .arg(QString::fromLocal8Bit(::dlerror()));
            return;
        }
        bool all = true;
        const auto find = [&](auto& to, const char* name) {
            to = reinterpret_cast<std::remove_reference_t<decltype(to)>>(::dlsym(handle, name));
            all = all && to;
        };
        find(lib.newContext, "smbc_new_context");
        find(lib.initContext, "smbc_init_context");
        find(lib.freeContext, "smbc_free_context");
        find(lib.setDebug, "smbc_setDebug");
        find(lib.setTimeout, "smbc_setTimeout");
        find(lib.useKerberos, "smbc_setOptionUseKerberos");
        find(lib.fallbackAfterKerberos, "smbc_setOptionFallbackAfterKerberos");
        find(lib.useCCache, "smbc_setOptionUseCCache");
        find(lib.setShareMode, "smbc_setOptionOpenShareMode");
        find(lib.setAuth, "smbc_setFunctionAuthDataWithContext");
        find(lib.open, "smbc_getFunctionOpen");
        find(lib.read, "smbc_getFunctionRead");
        find(lib.write, "smbc_getFunctionWrite");
        find(lib.close, "smbc_getFunctionClose");
        find(lib.stat, "smbc_getFunctionStat");
        find(lib.fstat, "smbc_getFunctionFstat");
        find(lib.rename, "smbc_getFunctionRename");
        find(lib.unlink, "smbc_getFunctionUnlink");
        find(lib.opendir, "smbc_getFunctionOpendir");
        find(lib.readdir, "smbc_getFunctionReaddir");
        find(lib.closedir, "smbc_getFunctionClosedir");
        find(lib.notify, "smbc_getFunctionNotify");
        find(lib.getCheckServer, "smbc_getFunctionCheckServer");
        find(lib.setCheckServer, "smbc_setFunctionCheckServer");
        if (!all)
            lib.problem
                = QStringLiteral("Samba's client library (libsmbclient.so.0) lacks calls the program needs");
    });
    return lib;
}

std::atomic<quint64> requestCount { 0 };

// Samba's client library keeps state of its own for the whole process (its stack of memory
// frames), however many contexts there are: measured with Debian's 4.17, two threads calling it at
// once corrupt that state ("Bad talloc magic value"). Every call into it holds this lock; the
// change notices' long wait lets it go whenever another thread wants it (follow()).
std::recursive_mutex* libraryMutex = new std::recursive_mutex;
std::atomic<int> wanting { 0 };
std::atomic<qint64> lastOtherUseMs { 0 };
thread_local bool followingHere = false;

class LibraryUse
{
public:
    LibraryUse()
    {
        ++wanting;
        libraryMutex->lock();
        --wanting;
    }
    ~LibraryUse()
    {
        if (!followingHere)
            lastOtherUseMs = QDateTime::currentMSecsSinceEpoch();
        libraryMutex->unlock();
    }
    LibraryUse(const LibraryUse&) = delete;
    LibraryUse& operator=(const LibraryUse&) = delete;
};

// Whether another thread wants the library or used it a moment ago (a save of several calls).
bool othersBusy()
{
    return wanting.load() > 0 || QDateTime::currentMSecsSinceEpoch() - lastOtherUseMs.load() < 300;
}

// Whether the calling thread's connection is pinned (pinConnection), and the library's own check.
thread_local bool pinnedHere = false;
std::atomic<smbc_check_server_fn> libraryCheck { nullptr };

// The library asks this before it reuses a connection, and makes a new one when it says the old
// one is gone; a pinned connection is always reused, so that a call on a connection that is gone
// fails there.
int checkServer(SMBCCTX* context, SMBCSRV* server)
{
    if (pinnedHere)
        return 0;
    return libraryCheck.load()(context, server);
}

struct Logins
{
    QMutex mutex;
    QHash<QString, Login> byShare;
    // Bumped at each change, so that each thread's connection knows to start again.
    std::atomic<int> generation { 0 };
};

Logins& logins()
{
    static Logins l;
    return l;
}

QString shareKey(const QString& server, const QString& share)
{
    return server.toCaseFolded() + QLatin1Char('/') + share.toCaseFolded();
}

void copyInto(char* to, int size, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    if (size <= 0)
        return;
    const size_t n = std::min<size_t>(size_t(size) - 1, size_t(bytes.size()));
    std::memcpy(to, bytes.constData(), n);
    to[n] = '\0';
}

// The library asks for a login before it connects: the one the program was given for the share,
// else none, which with the Kerberos ticket (tried first) or the guest account is what a desktop
// offers without asking.
void giveLogin(SMBCCTX*, const char* server, const char* share, char* workgroup, int workgroupSize,
    char* user, int userSize, char* password, int passwordSize)
{
    Logins& l = logins();
    QMutexLocker locker(&l.mutex);
    const auto found = l.byShare.constFind(shareKey(QString::fromUtf8(server), QString::fromUtf8(share)));
    if (found == l.byShare.constEnd()) {
        copyInto(user, userSize, QStringLiteral("guest"));
        copyInto(password, passwordSize, QString());
        return;
    }
    if (!found->domain.isEmpty())
        copyInto(workgroup, workgroupSize, found->domain);
    copyInto(user, userSize, found->user);
    copyInto(password, passwordSize, found->password);
}

// The calling thread's context, made at its first call and again after a drop or a new login.
class Connection
{
public:
    Connection() = default;
    ~Connection()
    {
        if (!m_context)
            return;
        LibraryUse use;
        reset();
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    SMBCCTX* get()
    {
        const Library& lib = library();
        if (!lib.problem.isEmpty())
            return nullptr;
        if (m_context && m_generation != logins().generation.load())
            reset();
        if (m_context)
            return m_context;
        m_generation = logins().generation.load();
        SMBCCTX* context = lib.newContext();
        if (!context)
            return nullptr;
        lib.setDebug(context, 0);
        // A server gone answers nothing: a call gives up after this long.
        lib.setTimeout(context, 5000);
        lib.useKerberos(context, 1);
        lib.fallbackAfterKerberos(context, 1);
        lib.useCCache(context, 1);
        lib.setShareMode(context, SMBC_SHAREMODE_DENY_NONE);
        lib.setAuth(context, giveLogin);
        libraryCheck = lib.getCheckServer(context);
        lib.setCheckServer(context, checkServer);
        if (!lib.initContext(context)) {
            const int error = errno;
            lib.freeContext(context, 1);
            errno = error;
            return nullptr;
        }
        m_context = context;
        m_used = false;
        return m_context;
    }

    void reset()
    {
        if (!m_context)
            return;
        // Open files of the old connection are its own to lose: shut down whatever it holds.
        library().freeContext(m_context, 1);
        m_context = nullptr;
        ++m_epoch;
    }

    // Counts the connections made, so that a file knows whether its connection is still there.
    int epoch() const { return m_epoch; }
    // Whether a call has gone well on the connection since it was made.
    bool used() const { return m_context && m_used; }
    void markUsed() { m_used = true; }

    // A forked child shares the parent's socket: it leaves the connection to the parent (neither
    // using nor closing it) and makes its own.
    void abandon()
    {
        m_context = nullptr;
        ++m_epoch;
    }

private:
    SMBCCTX* m_context = nullptr;
    bool m_used = false;
    int m_generation = -1;
    int m_epoch = 0;
};

Connection& connection();

void abandonAfterFork()
{
    // Another thread may have held the lock at the fork; the child has that thread no more.
    libraryMutex = new std::recursive_mutex;
    connection().abandon();
}

Connection& connection()
{
    static thread_local Connection c;
    static std::once_flag registered;
    std::call_once(registered, [] { ::pthread_atfork(nullptr, nullptr, abandonAfterFork); });
    return c;
}

} // namespace

class File
{
public:
    File(SMBCCTX* context, SMBCFILE* file, bool folder)
        : context(context)
        , file(file)
        , folder(folder)
        , epoch(connection().epoch())
    { }
    ~File() { close(); }
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // Whether the connection it was opened on is still the thread's.
    bool live() const { return file && connection().epoch() == epoch; }
    int close()
    {
        if (!file)
            return 0;
        LibraryUse use;
        SMBCFILE* f = std::exchange(file, nullptr);
        if (connection().epoch() != epoch)
            return 0;
        ++requestCount;
        const Library& lib = library();
        return folder ? lib.closedir(context)(context, f) : lib.close(context)(context, f);
    }

    SMBCCTX* context;
    SMBCFILE* file;
    bool folder;
    int epoch;
};

bool isAddress(const QByteArray& text)
{
    return text.left(6).toLower() == "smb://";
}

Address parse(const QByteArray& text)
{
    Address address;
    const QUrl url(QString::fromUtf8(text), QUrl::StrictMode);
    if (!isAddress(text) || !url.isValid() || url.host().isEmpty()) {
        address.problem = QStringLiteral("it is not a share's address (smb://server/share/folder)");
        return address;
    }
    if (!url.password().isEmpty()) {
        address.problem = QStringLiteral("it holds a password, which an address must never hold: the program "
                                         "asks for the login when the server wants one");
        return address;
    }
    if (!url.userName().isEmpty()) {
        address.problem
            = QStringLiteral("it holds a user name: write the address without it, and the program "
                             "asks for the login when the server wants one");
        return address;
    }
    if (url.hasQuery() || url.hasFragment()) {
        address.problem = QStringLiteral("it is not a share's address (smb://server/share/folder)");
        return address;
    }
    const QStringList parts = url.path().split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.isEmpty()) {
        address.problem = QStringLiteral("it names a server but no share on it (smb://server/share/folder)");
        return address;
    }
    address.server = url.host();
    address.share = parts.first();
    QUrl clean;
    clean.setScheme(QStringLiteral("smb"));
    clean.setHost(url.host());
    clean.setPort(url.port());
    clean.setPath(QLatin1Char('/') + parts.join(QLatin1Char('/')));
    address.url = clean.toEncoded();
    return address;
}

bool available(QString* why)
{
    const QString& problem = library().problem;
    if (why)
        *why = problem;
    return problem.isEmpty();
}

void setLogin(const QString& server, const QString& share, std::optional<Login> login)
{
    Logins& l = logins();
    QMutexLocker locker(&l.mutex);
    if (login)
        l.byShare.insert(shareKey(server, share), *login);
    else
        l.byShare.remove(shareKey(server, share));
    ++l.generation;
}

std::optional<Login> login(const QString& server, const QString& share)
{
    Logins& l = logins();
    QMutexLocker locker(&l.mutex);
    const auto found = l.byShare.constFind(shareKey(server, share));
    if (found == l.byShare.constEnd())
        return std::nullopt;
    return *found;
}

namespace {

// A call on the thread's connection; a connection that the server dropped is dropped here too, so
// that the next call makes a new one.
template <class Call> auto onConnection(Call call) -> decltype(call(static_cast<SMBCCTX*>(nullptr)))
{
    using Result = decltype(call(static_cast<SMBCCTX*>(nullptr)));
    // A connection the server dropped since its last call fails the next one: that call is made
    // again once on a new connection, unless the connection is pinned (a lock held on it).
    for (int attempt = 1;; ++attempt) {
        const bool used = connection().used();
        SMBCCTX* context = connection().get();
        if (!context) {
            if (errno == 0)
                errno = ENOSYS;
            return Result(-1);
        }
        ++requestCount;
        errno = 0;
        Result result = call(context);
        if (result != Result(-1) || !isUnreachable(errno)) {
            if (result != Result(-1))
                connection().markUsed();
            return result;
        }
        const int error = errno;
        connection().reset();
        errno = error;
        if (!used || pinnedHere || attempt == 2)
            return result;
    }
}

// A call on an open file whose connection is gone drops the connection, so that the next call
// makes a new one.
template <class Result> Result droppedIfGone(Result result)
{
    if (result == Result(-1) && isUnreachable(errno)) {
        const int error = errno;
        connection().reset();
        errno = error;
    }
    return result;
}

// The library's files are pointers; a failed open gives null, here as -1 for onConnection.
SMBCFILE* const Failed = reinterpret_cast<SMBCFILE*>(-1);

} // namespace

std::shared_ptr<File> open(const QByteArray& url, int flags, mode_t mode, bool denyOthers)
{
    LibraryUse use;
    SMBCCTX* context = nullptr;
    SMBCFILE* opened = onConnection([&](SMBCCTX* c) -> SMBCFILE* {
        context = c;
        const Library& lib = library();
        if (denyOthers)
            lib.setShareMode(c, SMBC_SHAREMODE_DENY_ALL);
        SMBCFILE* f = lib.open(c)(c, url.constData(), flags, mode);
        const int error = errno;
        if (denyOthers)
            lib.setShareMode(c, SMBC_SHAREMODE_DENY_NONE);
        errno = error;
        return f ? f : Failed;
    });
    if (opened == Failed || !opened)
        return nullptr;
    return std::make_shared<File>(context, opened, false);
}

ssize_t read(File& file, char* into, size_t size)
{
    LibraryUse use;
    if (!file.live()) {
        errno = ECONNRESET;
        return -1;
    }
    ++requestCount;
    return droppedIfGone(library().read(file.context)(file.context, file.file, into, size));
}

ssize_t write(File& file, const char* from, size_t size)
{
    LibraryUse use;
    if (!file.live()) {
        errno = ECONNRESET;
        return -1;
    }
    ++requestCount;
    return droppedIfGone(library().write(file.context)(file.context, file.file, from, size));
}

int fileStat(File& file, struct stat* st)
{
    LibraryUse use;
    if (!file.live()) {
        errno = ECONNRESET;
        return -1;
    }
    ++requestCount;
    return droppedIfGone(library().fstat(file.context)(file.context, file.file, st));
}

bool isLive(const File& file)
{
    return file.live();
}

int close(File& file)
{
    return file.close();
}

int stat(const QByteArray& url, struct stat* st)
{
    LibraryUse use;
    return onConnection([&](SMBCCTX* c) { return library().stat(c)(c, url.constData(), st); });
}

int rename(const QByteArray& from, const QByteArray& to)
{
    LibraryUse use;
    return onConnection(
        [&](SMBCCTX* c) { return library().rename(c)(c, from.constData(), c, to.constData()); });
}

int unlink(const QByteArray& url)
{
    LibraryUse use;
    return onConnection([&](SMBCCTX* c) { return library().unlink(c)(c, url.constData()); });
}

bool list(const QByteArray& url, QList<QByteArray>* names)
{
    LibraryUse use;
    SMBCCTX* context = nullptr;
    SMBCFILE* dir = onConnection([&](SMBCCTX* c) -> SMBCFILE* {
        context = c;
        SMBCFILE* d = library().opendir(c)(c, url.constData());
        return d ? d : Failed;
    });
    if (dir == Failed || !dir)
        return false;
    File folder(context, dir, true);
    names->clear();
    errno = 0;
    while (const smbc_dirent* entry = library().readdir(context)(context, dir)) {
        ++requestCount;
        if (entry->smbc_type != SMBC_FILE && entry->smbc_type != SMBC_DIR)
            continue;
        const QByteArray name(entry->name);
        if (name != "." && name != "..")
            names->append(name);
        errno = 0;
    }
    const int error = errno;
    folder.close();
    errno = error;
    return error == 0;
}

namespace {

struct Following
{
    const std::function<void(const QList<QByteArray>&)>* changed;
    const std::function<bool()>* keepGoing;
};

int onNotice(const smbc_notify_callback_action* actions, size_t count, void* data)
{
    const Following* f = static_cast<const Following*>(data);
    // Between two waits the library is let go for as long as other threads use it; the server
    // keeps the changes of the folder meanwhile for the next wait.
    if (othersBusy()) {
        libraryMutex->unlock();
        while (othersBusy() && (*f->keepGoing)())
            QThread::msleep(20);
        libraryMutex->lock();
    }
    if (count > 0) {
        QList<QByteArray> names;
        for (size_t i = 0; i < count; ++i)
            names.append(QByteArray(actions[i].filename));
        (*f->changed)(names);
    }
    return (*f->keepGoing)() ? 0 : 1;
}

} // namespace

int follow(const QByteArray& url, const std::function<void()>& ready,
    const std::function<void(const QList<QByteArray>&)>& changed, const std::function<bool()>& keepGoing,
    unsigned intervalMs)
{
    followingHere = true;
    LibraryUse use;
    SMBCCTX* context = nullptr;
    SMBCFILE* dir = onConnection([&](SMBCCTX* c) -> SMBCFILE* {
        context = c;
        SMBCFILE* d = library().opendir(c)(c, url.constData());
        return d ? d : Failed;
    });
    if (dir == Failed || !dir)
        return errno ? errno : EIO;
    File folder(context, dir, true);
    Following f { &changed, &keepGoing };
    ready();
    ++requestCount;
    const int done = library().notify(context)(context, dir, 0,
        SMBC_NOTIFY_CHANGE_FILE_NAME | SMBC_NOTIFY_CHANGE_SIZE | SMBC_NOTIFY_CHANGE_LAST_WRITE, intervalMs,
        onNotice, &f);
    const int error = done == 0 ? 0 : (errno ? errno : EIO);
    folder.close();
    if (error && isUnreachable(error))
        connection().reset();
    return error;
}

void dropConnection()
{
    LibraryUse use;
    connection().reset();
}

void pinConnection(bool pinned)
{
    pinnedHere = pinned;
}

bool isUnreachable(int error)
{
    switch (error) {
    case ECONNREFUSED:
    case ECONNRESET:
    case ECONNABORTED:
    case ENOTCONN:
    case ETIMEDOUT:
    case EHOSTUNREACH:
    case EHOSTDOWN:
    case ENETUNREACH:
    case ENETRESET:
    case ENETDOWN:
    case EPIPE:
    case EIO:
        return true;
    default:
        return false;
    }
}

bool isLoginRefused(int error)
{
    return error == EACCES || error == EPERM;
}

QString reason(int error)
{
    if (isUnreachable(error))
        return QStringLiteral("the server cannot be reached (%1)")
            .arg(QString::fromLocal8Bit(std::strerror(error)));
    if (isLoginRefused(error))
        return QStringLiteral("the server refused the login");
    switch (error) {
    case ENOENT:
    case ENODEV:
        return QStringLiteral("the server has no such share or folder");
    case EBUSY:
        return QStringLiteral("another computer holds the file open");
    case ENOSYS:
        return library().problem.isEmpty() ? QStringLiteral("the share cannot be reached")
                                           : library().problem;
    default:
        return QString::fromLocal8Bit(std::strerror(error));
    }
}

quint64 requests()
{
    return requestCount.load();
}

} // namespace platform::share
