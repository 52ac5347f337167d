#include "platform/core/sharefile.h"

#include "platform/core/share.h"

#include <QDeadlineTimer>
#include <QRandomGenerator>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <memory>

namespace platform {

// The save's test hook (savefile.cpp): the error a step is to fail with, 0 to run it.
int saveStepError(SaveStep step);

namespace sharefile {

const QByteArray LockName = QByteArrayLiteral(".stemledger-lock");

namespace {

const QByteArray TemporaryMark = QByteArrayLiteral(".stemledger-save-");
const QByteArray BackupMark = QByteArrayLiteral(".stemledger-old-");
constexpr int Letters = 16;
// How long a save waits for another counter's lock.
constexpr int LockWaitMs = 5000;
constexpr int LockPauseMs = 20;
// A reader's open, or the library's own rename, holding a file for a moment.
constexpr int BusyTries = 25;
constexpr int BusyPauseMs = 40;

QByteArray randomLetters()
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray out;
    for (int i = 0; i < Letters; ++i)
        out += letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)];
    return out;
}

bool lettersAt(const QByteArray& name, qsizetype from)
{
    if (name.size() < from + Letters)
        return false;
    for (qsizetype i = from; i < from + Letters; ++i) {
        if (!std::isalnum(static_cast<unsigned char>(name.at(i))))
            return false;
    }
    return true;
}

bool isTemporary(const QByteArray& name)
{
    return name.startsWith(TemporaryMark) && name.size() == TemporaryMark.size() + Letters
        && lettersAt(name, TemporaryMark.size());
}

// The name a backup stands for; empty when it is not a backup's name.
QByteArray backedUp(const QByteArray& name)
{
    const qsizetype dot = BackupMark.size() + Letters;
    if (!name.startsWith(BackupMark) || name.size() <= dot + 1 || !lettersAt(name, BackupMark.size())
        || name.at(dot) != '.')
        return QByteArray();
    return name.mid(dot + 1);
}

template <class Call> int step(SaveStep s, Call call)
{
    if (const int error = saveStepError(s)) {
        errno = error;
        return -1;
    }
    return call();
}

// A call that another connection's open may refuse for a moment, tried again for about a second.
template <class Call> int unlessBusy(Call call)
{
    for (int tries = 1;; ++tries) {
        const int done = call();
        if (done == 0 || errno != EBUSY || tries == BusyTries)
            return done;
        QThread::msleep(BusyPauseMs);
    }
}

ReadResult readFailure(int error)
{
    ReadResult r;
    r.failure = error == ENOENT ? ReadResult::Missing
        : error == EISDIR       ? ReadResult::NotAPlainFile
                                : ReadResult::Unreadable;
    r.reason = error == ENOENT ? QStringLiteral("the file no longer exists")
        : error == EISDIR      ? QStringLiteral("it is a folder, not a file")
                               : share::reason(error);
    return r;
}

ReadResult::Identity identityOf(const struct stat& st)
{
    return { quint64(st.st_ino), qint64(st.st_size),
        qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec };
}

// Opened, looked at (a folder, or a file larger than taken, is refused before it is read), read
// in one call (a read that returns less than asked has reached the file's end) and closed: four
// requests for a file of any size up to the server's largest read.
ReadResult readOnce(const Folder& folder, const QByteArray& name, qsizetype maxSize)
{
    std::shared_ptr<share::File> file;
    if (unlessBusy([&] {
            file = share::open(folder.fileUrl(name), O_RDONLY);
            return file ? 0 : -1;
        })
        != 0)
        return readFailure(errno);
    struct stat st;
    if (share::fileStat(*file, &st) != 0)
        return readFailure(errno);
    if (S_ISDIR(st.st_mode))
        return readFailure(EISDIR);
    ReadResult tooLarge;
    tooLarge.failure = ReadResult::Unreadable;
    tooLarge.reason = QStringLiteral("it is larger than any order file could be");
    if (st.st_size > maxSize)
        return tooLarge;
    // One byte more than the file holds, so that a file that grew since is read whole.
    QByteArray bytes(qsizetype(st.st_size) + 1, Qt::Uninitialized);
    qsizetype got = 0;
    for (;;) {
        const ssize_t n = share::read(*file, bytes.data() + got, size_t(bytes.size() - got));
        if (n < 0)
            return readFailure(errno);
        got += n;
        if (n == 0 || got < bytes.size())
            break;
        if (bytes.size() > maxSize)
            return tooLarge;
        bytes.resize(std::min<qsizetype>(bytes.size() * 2, maxSize + 1));
    }
    share::close(*file);
    bytes.truncate(got);
    ReadResult read { true, std::move(bytes), QString(), ReadResult::None, std::nullopt };
    // A file that changed while it was read is not the one the look saw.
    if (got == st.st_size)
        read.identity = identityOf(st);
    return read;
}

SaveResult outcome(SaveResult::Outcome o, const QString& reason = QString())
{
    SaveResult r;
    r.outcome = o;
    r.reason = reason;
    // The share's own settings decide who may read its files.
    r.permissionsKept = false;
    return r;
}

SaveResult notSaved(int error)
{
    return outcome(SaveResult::NotSaved, share::reason(error));
}

// The folder's lock, while this connection holds it.
class Lock
{
public:
    explicit Lock(const Folder& folder)
        : m_url(folder.fileUrl(LockName))
    { }
    ~Lock() { release(); }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

    // Takes the lock: 0, or the error (EBUSY: another counter held it all the time).
    int take()
    {
        for (QDeadlineTimer deadline(LockWaitMs);;) {
            m_file = share::open(m_url, O_CREAT | O_EXCL | O_RDWR, 0600, true);
            if (!m_file && errno == EEXIST) {
                // Left by a save whose connection is gone, or held: only an abandoned one opens.
                m_file = share::open(m_url, O_RDWR, 0600, true);
                m_abandoned = m_file != nullptr;
            }
            if (m_file) {
                share::pinConnection(true);
                return 0;
            }
            if (errno != EBUSY && errno != ENOENT && errno != EEXIST)
                return errno;
            if (deadline.hasExpired())
                return EBUSY;
            if (errno == EBUSY)
                QThread::msleep(LockPauseMs);
        }
    }
    // Whether the lock was abandoned by a save that did not end.
    bool abandoned() const { return m_abandoned; }
    // Whether the server still holds the lock for this connection: the connection it was taken
    // on is the thread's, and the calls made under it go on that one alone (pinned), failing
    // rather than moving to a new one.
    bool held() const { return m_file && share::isLive(*m_file); }
    // Lets it go; kept (closed) when what this save left is not yet put right, so that the next
    // save takes it as abandoned and does.
    void release(bool clean = true)
    {
        if (!m_file)
            return;
        share::close(*m_file);
        m_file.reset();
        share::pinConnection(false);
        // Another save may open it between the close and the removal; it then finds nothing to
        // put right, and removes it itself.
        if (clean)
            share::unlink(m_url);
    }

private:
    QByteArray m_url;
    std::shared_ptr<share::File> m_file;
    bool m_abandoned = false;
};

// Whether the name holds a whole file: one that reads in full and is not empty (nothing at a name
// comes there but by a rename of a whole file).
bool holdsWholeFile(const Folder& folder, const QByteArray& name)
{
    const ReadResult r = readOnce(folder, name, 64 * 1024 * 1024);
    return r.ok && !r.bytes.isEmpty();
}

// Puts right what saves that did not end left in the folder, under the lock taken over.
void putRight(const Folder& folder, SaveResult& result)
{
    QList<QByteArray> names;
    if (!share::list(folder.shareUrl(), &names)) {
        result.leftoversUnknown = true;
        result.leftoverReason = share::reason(errno);
        return;
    }
    for (const QByteArray& name : names) {
        if (isTemporary(name)) {
            if (unlessBusy([&] { return share::unlink(folder.fileUrl(name)); }) != 0 && errno != ENOENT) {
                result.leftovers.append(QString::fromUtf8(name));
                result.leftoverReason = share::reason(errno);
            }
            continue;
        }
        const QByteArray original = backedUp(name);
        if (original.isEmpty())
            continue;
        struct stat st;
        int done = -1;
        if (share::stat(folder.fileUrl(original), &st) != 0 && errno == ENOENT)
            done = unlessBusy([&] { return share::rename(folder.fileUrl(name), folder.fileUrl(original)); });
        else if (holdsWholeFile(folder, original))
            done = unlessBusy([&] { return share::unlink(folder.fileUrl(name)); });
        if (done != 0) {
            result.leftovers.append(QString::fromUtf8(name));
            result.leftoverReason = share::reason(errno);
        }
    }
    result.leftovers.sort();
}

// The new contents in a temporary of their own, closed: its name, or none with errno.
std::optional<QByteArray> writeTemporary(const Folder& folder, const QByteArray& bytes)
{
    std::shared_ptr<share::File> file;
    QByteArray name;
    do {
        name = TemporaryMark + randomLetters();
        if (step(SaveStep::Open,
                [&] {
                    file = share::open(folder.fileUrl(name), O_CREAT | O_EXCL | O_WRONLY, 0600);
                    return file ? 0 : -1;
                })
                != 0
            && errno != EEXIST)
            return std::nullopt;
    } while (!file);
    const auto discard = [&] {
        const int error = errno;
        share::close(*file);
        share::unlink(folder.fileUrl(name));
        errno = error;
        return std::nullopt;
    };
    for (qsizetype done = 0; done < bytes.size();) {
        ssize_t n = -1;
        if (step(SaveStep::Write,
                [&] {
                    n = share::write(*file, bytes.constData() + done, size_t(bytes.size() - done));
                    return n < 0 ? -1 : 0;
                })
            != 0)
            return discard();
        if (n == 0) {
            errno = EIO;
            return discard();
        }
        done += n;
    }
    // The server has the contents once the close is answered.
    if (step(SaveStep::Close, [&] { return share::close(*file); }) != 0)
        return discard();
    return name;
}

} // namespace

bool isOwnFileName(const QByteArray& name)
{
    return name == LockName || isTemporary(name) || !backedUp(name).isEmpty();
}

ReadResult read(const Folder& folder, const QByteArray& name, qsizetype maxSize)
{
    if (!folder.isOpen())
        return readFailure(ENOENT);
    return readOnce(folder, name, maxSize);
}

SaveResult save(
    const Folder& folder, const QByteArray& name, const QByteArray& bytes, const SaveExpectation& expected)
{
    if (!folder.isOpen())
        return notSaved(folder.error());
    if (isOwnFileName(name))
        return outcome(SaveResult::NotSaved, QStringLiteral("the program keeps that name for its own files"));
    Lock lock(folder);
    if (const int error = lock.take()) {
        if (error == EBUSY)
            return outcome(SaveResult::Busy);
        // The server answered: it does not let this login create files in the folder.
        if (error == EACCES || error == EPERM)
            return outcome(
                SaveResult::NotSaved, QStringLiteral("the share does not let the program write there"));
        return error == ENOENT ? outcome(SaveResult::NoFolder) : notSaved(error);
    }
    SaveResult result = outcome(SaveResult::NotSaved);
    if (lock.abandoned())
        putRight(folder, result);

    // What is at the name now, under the lock: only this save changes it until the lock goes. A
    // file seen with its identity is checked by one look at the name, any other by its bytes.
    const QByteArray target = folder.fileUrl(name);
    const auto changed = [&] {
        SaveResult r = outcome(SaveResult::Changed);
        r.leftovers = result.leftovers;
        return r;
    };
    bool present = true;
    if (expected.isFree()) {
        const std::shared_ptr<share::File> there = share::open(target, O_RDONLY);
        if (there)
            return changed();
        if (errno == EISDIR)
            return outcome(SaveResult::NotAPlainFile, kindOfFile(S_IFDIR));
        if (errno != ENOENT)
            return notSaved(errno);
        present = false;
    } else {
        struct stat st;
        present = share::stat(target, &st) == 0;
        if (!present && errno != ENOENT)
            return notSaved(errno);
        if (present && S_ISDIR(st.st_mode))
            return outcome(SaveResult::NotAPlainFile, kindOfFile(st.st_mode));
        if (!expected.isAnything()) {
            const std::optional<ReadResult::Identity> seen = expected.identity();
            const bool matches = present
                && (seen ? identityOf(st) == *seen
                         : expected.matches(readOnce(folder, name, expected.maxSize())));
            if (!matches)
                return changed();
        }
    }

    const std::optional<QByteArray> temporary = writeTemporary(folder, bytes);
    if (!temporary)
        return notSaved(errno);
    const QByteArray temporaryUrl = folder.fileUrl(*temporary);
    const auto fail = [&](int error) {
        share::unlink(temporaryUrl);
        SaveResult r = notSaved(error);
        r.leftovers = result.leftovers;
        return r;
    };
    const auto renameHeld = [&](const QByteArray& from, const QByteArray& to) {
        if (!lock.held()) {
            errno = ENOLCK;
            return -1;
        }
        return step(SaveStep::Rename, [&] { return unlessBusy([&] { return share::rename(from, to); }); });
    };

    if (present) {
        const QByteArray backup = folder.fileUrl(BackupMark + randomLetters() + '.' + name);
        if (renameHeld(target, backup) != 0)
            return fail(errno);
        if (renameHeld(temporaryUrl, target) != 0) {
            const int error = errno;
            // The old file back at its name; should even that fail, the next save that takes the
            // lock over does it.
            if (share::rename(backup, target) != 0) {
                lock.release(false);
                return notSaved(error);
            }
            return fail(error);
        }
        if (step(SaveStep::RemoveTemporary, [&] { return unlessBusy([&] { return share::unlink(backup); }); })
            != 0) {
            // Put right by the next save, which finds the lock abandoned.
            lock.release(false);
            result.outcome = SaveResult::Saved;
            return result;
        }
    } else if (renameHeld(temporaryUrl, target) != 0) {
        return fail(errno);
    }
    lock.release();
    result.outcome = SaveResult::Saved;
    return result;
}

} // namespace sharefile
} // namespace platform
