// The durable save under the order file: each of its steps failed in turn and the process killed
// at each of them, names that are not plain files, temporary files left by killed saves, two
// processes saving at once, and a folder that is gone. Afterwards the earlier file is as it was or
// the new one is complete, an abandoned temporary file does not outlive the next save once it is
// old, nothing else is ever removed, and the outcome says what happened.
#include "platform/core/readfile.h"
#include "platform/core/savefile.h"
#include "support/atonce.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

using platform::SaveResult;
using platform::SaveStep;

Q_DECLARE_METATYPE(platform::SaveStep)

// The calls that make a save durable, as the save makes them: this program's own fdatasync, fsync,
// linkat and renameat stand in front of the C library's and note each call before making it.
// renameat2 refuses its flags, as a network share does, while renamingAsAShare is set.
namespace {
bool renamingAsAShare = false;
struct SystemCall
{
    const char* name;
    dev_t device;
    ino_t inode;
};
QList<SystemCall> systemCalls;

void note(const char* name, int fd)
{
    struct stat st;
    if (::fstat(fd, &st) == 0)
        systemCalls.append({ name, st.st_dev, st.st_ino });
}

template <class Function> Function real(const char* name)
{
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}
} // namespace

extern "C" int fdatasync(int fd)
{
    note("fdatasync", fd);
    static const auto call = real<int (*)(int)>("fdatasync");
    return call(fd);
}

extern "C" int fsync(int fd)
{
    note("fsync", fd);
    static const auto call = real<int (*)(int)>("fsync");
    return call(fd);
}

extern "C" int linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags)
{
    note("linkat", toFolder);
    static const auto call = real<int (*)(int, const char*, int, const char*, int)>("linkat");
    return call(fromFolder, from, toFolder, to, flags);
}

extern "C" int renameat(int fromFolder, const char* from, int toFolder, const char* to)
{
    note("renameat", toFolder);
    static const auto call = real<int (*)(int, const char*, int, const char*)>("renameat");
    return call(fromFolder, from, toFolder, to);
}

extern "C" int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned flags)
{
    if (renamingAsAShare && flags != 0) {
        errno = EINVAL;
        return -1;
    }
    static const auto call = real<int (*)(int, const char*, int, const char*, unsigned)>("renameat2");
    return call(fromFolder, from, toFolder, to, flags);
}

namespace {
const QString orderName = QStringLiteral("6.25Smith.DAT");
const QByteArray earlierBytes("earlier order\r\n***END DIRECTIONS***\r\n");
const QByteArray newBytes = QByteArray("new order\r\n").repeated(2000);
constexpr QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QString reasonFor(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Every step a save runs, in order: on a file system with unnamed files, a new file is linked
// under its own name, a replacement under a temporary name that is then renamed; without them,
// the file is made under a temporary name from the start and closed before its rename. A save
// never lists the folder: what killed saves left is swept away by a sweep of its own.
QList<SaveStep> stepsOf(bool replacing, bool unnamedFiles)
{
    QList<SaveStep> steps { SaveStep::Open };
    if (!unnamedFiles)
        steps.append(SaveStep::Open);
    steps << SaveStep::Permissions << SaveStep::Write << SaveStep::SyncFile;
    if (unnamedFiles)
        steps.append(SaveStep::Link);
    else
        steps.append(SaveStep::Close);
    if (replacing || !unnamedFiles)
        steps.append(SaveStep::Rename);
    steps << SaveStep::SyncFolder;
    return steps;
}

// A hook that makes every save take a named temporary, as on a file system without unnamed
// files: the first Open of each try is refused as the kernel refuses O_TMPFILE there.
platform::SaveStepHook withoutUnnamedFiles()
{
    auto unnamedNext = std::make_shared<bool>(true);
    return [=](SaveStep at) {
        if (at != SaveStep::Open) {
            *unnamedNext = true;
            return 0;
        }
        return std::exchange(*unnamedNext, false) ? EOPNOTSUPP : 0;
    };
}

// A temporary name as saves make them, with these 16 letters.
QString temporaryNamed(const char* letters)
{
    return QStringLiteral(".stemledger-save-") + QLatin1String(letters);
}

// Sets a file's times a day back, older than any save in flight.
bool ageByADay(const QString& path)
{
    struct timespec times[2];
    ::clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec -= 24 * 60 * 60;
    times[1] = times[0];
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW) == 0;
}
} // namespace

class TestOrderSave final : public QObject
{
    Q_OBJECT

private:
    std::optional<QTemporaryDir> m_dir;
    QString m_folder;

    QStringList entries() const
    {
        return QDir(m_folder).entryList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }
    QString inFolder(const QString& name) const { return m_folder + QLatin1Char('/') + name; }

    SaveResult save(const QByteArray& bytes = newBytes) const
    {
        return platform::saveFile(m_folder, orderName, bytes, ownerOnly);
    }
    // The sweep for what killed saves left, as the program runs it in the background.
    SaveResult sweep() const
    {
        return platform::removeAbandonedTemporaries(platform::Folder::open(QFile::encodeName(m_folder)));
    }

    // The hook of one save: fails the n-th call of the step (counted from 1) with the error, and
    // takes the first Open's failure as a file system without unnamed files when asked to.
    static platform::SaveStepHook failing(SaveStep step, int error, bool unnamedFiles, QList<SaveStep>* seen)
    {
        auto opens = std::make_shared<int>(0);
        return [=](SaveStep at) {
            seen->append(at);
            if (at == SaveStep::Open && ++*opens == 1 && !unnamedFiles)
                return EOPNOTSUPP;
            return at == step ? error : 0;
        };
    }

    static void stepRows()
    {
        QTest::addColumn<bool>("replacing");
        QTest::addColumn<bool>("unnamedFiles");
        QTest::addColumn<SaveStep>("step");
        const std::pair<SaveStep, const char*> steps[] = {
            { SaveStep::Open, "open" },
            { SaveStep::Permissions, "permissions" },
            { SaveStep::Write, "write" },
            { SaveStep::SyncFile, "file sync" },
            { SaveStep::Close, "close" },
            { SaveStep::Link, "link" },
            { SaveStep::Rename, "rename" },
            { SaveStep::SyncFolder, "folder sync" },
        };
        for (const bool unnamedFiles : { true, false }) {
            for (const bool replacing : { false, true }) {
                for (const auto& [step, name] : steps) {
                    if (!stepsOf(replacing, unnamedFiles).contains(step))
                        continue;
                    QTest::addRow("%s, %s%s", name, replacing ? "replacing an earlier file" : "new file",
                        unnamedFiles ? "" : ", no unnamed files")
                        << replacing << unnamedFiles << step;
                }
            }
        }
    }

private slots:
    void init()
    {
        m_dir.emplace();
        QVERIFY(m_dir->isValid());
        m_folder = m_dir->filePath(QStringLiteral("orders"));
        QVERIFY(QDir().mkdir(m_folder));
    }
    void cleanup()
    {
        renamingAsAShare = false;
        platform::setSaveStepHook({});
        m_dir.reset();
    }

    // A save runs every step, the syncs among them, in this order, and leaves the file alone.
    void everyStepRuns_data()
    {
        QTest::addColumn<bool>("replacing");
        QTest::addColumn<bool>("unnamedFiles");
        QTest::newRow("new file") << false << true;
        QTest::newRow("replacing an earlier file") << true << true;
        QTest::newRow("new file, no unnamed files") << false << false;
        QTest::newRow("replacing, no unnamed files") << true << false;
    }
    void everyStepRuns()
    {
        QFETCH(bool, replacing);
        QFETCH(bool, unnamedFiles);
        if (replacing)
            QVERIFY(writeFile(inFolder(orderName), earlierBytes));
        QList<SaveStep> seen;
        platform::setSaveStepHook(failing(SaveStep::Open, 0, unnamedFiles, &seen));
        systemCalls.clear();
        const SaveResult result = save();
        QCOMPARE(result.outcome, SaveResult::Saved);
        QCOMPARE(seen, stepsOf(replacing, unnamedFiles));

        // The file's data is synced before its name is made, and the folder after.
        struct stat file;
        struct stat folder;
        QCOMPARE(::stat(QFile::encodeName(inFolder(orderName)).constData(), &file), 0);
        QCOMPARE(::stat(QFile::encodeName(m_folder).constData(), &folder), 0);
        QStringList calls;
        for (const SystemCall& call : std::as_const(systemCalls)) {
            const bool onFile = call.device == file.st_dev && call.inode == file.st_ino;
            const bool onFolder = call.device == folder.st_dev && call.inode == folder.st_ino;
            if (onFile || onFolder)
                calls.append(QLatin1String(call.name)
                    + (onFile ? QStringLiteral(" file") : QStringLiteral(" folder")));
        }
        QStringList expected { QStringLiteral("fdatasync file") };
        if (unnamedFiles)
            expected.append(QStringLiteral("linkat folder"));
        if (replacing || !unnamedFiles)
            expected.append(QStringLiteral("renameat folder"));
        expected.append(QStringLiteral("fsync folder"));
        QCOMPARE(calls, expected);
        QCOMPARE(readAll(inFolder(orderName)), newBytes);
        QCOMPARE(entries(), QStringList { orderName });
        QCOMPARE(QFileInfo(inFolder(orderName)).permissions() & 0x0777, QFileDevice::Permissions(0x0600));
    }

    // A step that fails leaves the earlier file byte for byte and no temporary file, and says why;
    // a failed folder sync comes after the rename: the new file is there, but not confirmed.
    void stepFails_data() { stepRows(); }
    void stepFails()
    {
        QFETCH(bool, replacing);
        QFETCH(bool, unnamedFiles);
        QFETCH(SaveStep, step);
        if (replacing)
            QVERIFY(writeFile(inFolder(orderName), earlierBytes));
        QList<SaveStep> seen;
        platform::setSaveStepHook(failing(step, EIO, unnamedFiles, &seen));
        const SaveResult result = save();
        QCOMPARE(result.reason, reasonFor(EIO));
        if (step == SaveStep::SyncFolder) {
            QCOMPARE(result.outcome, SaveResult::SavedUnconfirmed);
            QCOMPARE(readAll(inFolder(orderName)), newBytes);
        } else {
            QCOMPARE(result.outcome, SaveResult::NotSaved);
            if (replacing)
                QCOMPARE(readAll(inFolder(orderName)), earlierBytes);
            else
                QVERIFY(!QFileInfo::exists(inFolder(orderName)));
        }
        QCOMPARE(
            entries(), replacing || step == SaveStep::SyncFolder ? QStringList { orderName } : QStringList());

        platform::setSaveStepHook({});
        QCOMPARE(save().outcome, SaveResult::Saved);
        QCOMPARE(entries(), QStringList { orderName });
    }

    // Killed at any step (before its call), the process leaves the earlier file or the new one
    // whole, never a mix; whatever temporary file the kill leaves, the next save removes it.
    void killedAtStep_data() { stepRows(); }
    void killedAtStep()
    {
        QFETCH(bool, replacing);
        QFETCH(bool, unnamedFiles);
        QFETCH(SaveStep, step);
        if (replacing)
            QVERIFY(writeFile(inFolder(orderName), earlierBytes));
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            QList<SaveStep> seen;
            const platform::SaveStepHook fail = failing(SaveStep::Open, 0, unnamedFiles, &seen);
            platform::setSaveStepHook([step, fail](SaveStep at) {
                const int error = fail(at);
                if (at == step)
                    ::raise(SIGKILL);
                return error;
            });
            save();
            ::_exit(0);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY2(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL, "the save was not killed at its step");

        const QByteArray left = readAll(inFolder(orderName));
        if (step == SaveStep::SyncFolder)
            QCOMPARE(left, newBytes);
        else
            QCOMPARE(left, replacing ? earlierBytes : QByteArray("(missing)"));
        // Killed between its link and its rename, a replacement leaves its whole file behind. A
        // save in flight looks the same, so the sweep leaves it until it is old.
        if (step == SaveStep::Rename && unnamedFiles)
            QCOMPARE(entries().size(), 2);
        QVERIFY(sweep().leftovers.isEmpty());
        if (step == SaveStep::Rename && unnamedFiles)
            QCOMPARE(entries().size(), 2);
        for (const QString& entry : entries())
            QVERIFY(entry == orderName || ageByADay(inFolder(entry)));

        QCOMPARE(save().outcome, SaveResult::Saved);
        QVERIFY(sweep().leftovers.isEmpty());
        QCOMPARE(readAll(inFolder(orderName)), newBytes);
        QCOMPARE(entries(), QStringList { orderName });
    }

    // The sweep removes the temporary files that killed saves left, old and unlocked, and nothing
    // else: not a clerk's file, whatever it is named, and not the temporary of a save in flight.
    void onlyAbandonedTemporariesRemoved_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("old");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<bool>("removed");
        const QString file = QStringLiteral("file");
        const QString abandoned = temporaryNamed("a1B2c3D4e5F6g7H8");
        QTest::newRow("abandoned temporary") << abandoned << file << true << false << true;
        QTest::newRow("clerk's backup") << orderName + ".stemledger-backup" << file << true << false << false;
        QTest::newRow("clerk's copy of 2024")
            << orderName + ".stemledger-2024v1" << file << true << false << false;
        QTest::newRow("clerk's file in the earlier temporary form")
            << orderName + ".stemledger-a1B2c3" << file << true << false << false;
        QTest::newRow("a letter short")
            << temporaryNamed("a1B2c3D4e5F6g7H") << file << true << false << false;
        QTest::newRow("a letter more")
            << temporaryNamed("a1B2c3D4e5F6g7H8i") << file << true << false << false;
        QTest::newRow("a dash among the letters")
            << temporaryNamed("a1B2c3D4-5F6g7H8") << file << true << false << false;
        QTest::newRow("not hidden") << abandoned.mid(1) << file << true << false << false;
        QTest::newRow("temporary of a save in flight") << abandoned << file << false << false << false;
        QTest::newRow("old temporary that a save still holds") << abandoned << file << true << true << false;
        QTest::newRow("symbolic link") << abandoned << "link" << true << false << false;
        QTest::newRow("folder") << abandoned << "folder" << true << false << false;
    }
    void onlyAbandonedTemporariesRemoved()
    {
        QFETCH(QString, entry);
        QFETCH(QString, kind);
        QFETCH(bool, old);
        QFETCH(bool, locked);
        QFETCH(bool, removed);
        const QString path = inFolder(entry);
        if (kind == QLatin1String("link"))
            QCOMPARE(::symlink("elsewhere", QFile::encodeName(path).constData()), 0);
        else if (kind == QLatin1String("folder"))
            QVERIFY(QDir(m_folder).mkdir(entry));
        else
            QVERIFY(writeFile(path, earlierBytes));
        if (old)
            QVERIFY(ageByADay(path));
        // A lock of another open file, as the save holding it has.
        const int holder = locked ? ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC) : -1;
        if (locked)
            QCOMPARE(::flock(holder, LOCK_EX | LOCK_NB), 0);

        QCOMPARE(save().outcome, SaveResult::Saved);
        // The save alone leaves every one of them.
        QVERIFY(QFileInfo::exists(path) || QFileInfo(path).isSymLink());
        QVERIFY(sweep().leftovers.isEmpty());
        if (holder >= 0)
            ::close(holder);
        QStringList expected { orderName };
        if (!removed)
            expected.append(entry);
        expected.sort();
        QCOMPARE(entries(), expected);
        if (!removed && kind == QLatin1String("file"))
            QCOMPARE(readAll(path), earlierBytes);
    }

    // Only the user's own files: a temporary that belongs to someone else stays.
    void leftoverOfAnotherUserKept()
    {
        if (::geteuid() != 0)
            QSKIP("only root can give a file to another user");
        const QString other = inFolder(temporaryNamed("0ther0ther0ther0"));
        QVERIFY(writeFile(other, earlierBytes));
        QVERIFY(ageByADay(other));
        QCOMPARE(::chown(QFile::encodeName(other).constData(), 65534, 65534), 0);
        QCOMPARE(save().outcome, SaveResult::Saved);
        QVERIFY(sweep().leftovers.isEmpty());
        QVERIFY(QFileInfo::exists(other));
    }

    // A save whose temporary is taken away before its rename (as another save's cleanup might,
    // wrongly, or another computer's on a share) starts again and saves; it never fails for it.
    void temporaryVanishedBeforeRename_data()
    {
        QTest::addColumn<bool>("unnamedFiles");
        QTest::newRow("replacing through a linked temporary") << true;
        QTest::newRow("named temporary") << false;
    }
    void temporaryVanishedBeforeRename()
    {
        QFETCH(bool, unnamedFiles);
        QVERIFY(writeFile(inFolder(orderName), earlierBytes));
        const platform::SaveStepHook files = unnamedFiles ? platform::SaveStepHook() : withoutUnnamedFiles();
        int renames = 0;
        platform::setSaveStepHook([&](SaveStep at) {
            if (at == SaveStep::Rename && ++renames == 1) {
                for (const QString& entry : entries()) {
                    if (entry != orderName)
                        QFile::remove(inFolder(entry));
                }
            }
            return files ? files(at) : 0;
        });
        QCOMPARE(save().outcome, SaveResult::Saved);
        QCOMPARE(renames, 2);
        QCOMPARE(readAll(inFolder(orderName)), newBytes);
        QCOMPARE(entries(), QStringList { orderName });
    }

    // Two processes saving into one folder at once, as two counters do: the same order name, or
    // two names so long that only their last bytes differ. No save fails because of the other, each
    // name ends with one whole file, and no temporary is left.
    void savesAtOnce_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("unnamedFiles");
        const QString longName
            = QStringLiteral("6.25") + QString(247, QLatin1Char('a')) + QStringLiteral(".DAT");
        QString otherLongName = longName;
        otherLongName[250] = QLatin1Char('b');
        for (const bool unnamedFiles : { true, false }) {
            const char* files = unnamedFiles ? "" : ", no unnamed files";
            QTest::addRow("same name%s", files) << orderName << orderName << unnamedFiles;
            QTest::addRow("long names sharing their first 250 bytes%s", files)
                << longName << otherLongName << unnamedFiles;
        }
    }
    void savesAtOnce()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(bool, unnamedFiles);
        constexpr int saves = 200;
        const QByteArray firstBytes = newBytes + "first\r\n";
        const QByteArray secondBytes = newBytes + "second counter\r\n";
        // Each exits with how many of its saves failed.
        const QList<int> statuses = testsupport::runAtOnce([&](int saver) {
            if (!unnamedFiles)
                platform::setSaveStepHook(withoutUnnamedFiles());
            const QString& name = saver == 0 ? first : second;
            const QByteArray& bytes = saver == 0 ? firstBytes : secondBytes;
            int failed = 0;
            for (int i = 0; i < saves; ++i) {
                if (platform::saveFile(m_folder, name, bytes, ownerOnly).outcome != SaveResult::Saved)
                    ++failed;
            }
            return qMin(failed, 255);
        });
        QCOMPARE(statuses, (QList<int> { 0, 0 }));
        QStringList names { first, second };
        names.removeDuplicates();
        names.sort();
        QCOMPARE(entries(), names);
        if (first == second)
            QVERIFY(readAll(inFolder(first)) == firstBytes || readAll(inFolder(first)) == secondBytes);
        else
            QVERIFY(readAll(inFolder(first)) == firstBytes && readAll(inFolder(second)) == secondBytes);
    }

    // A share may refuse a rename or a removal for a moment as busy: the call is tried again, and
    // a refusal that lasts is reported.
    void busyIsTriedAgain_data()
    {
        QTest::addColumn<SaveStep>("step");
        QTest::addColumn<int>("refusals");
        QTest::addColumn<bool>("saved");
        QTest::newRow("rename busy twice") << SaveStep::Rename << 2 << true;
        QTest::newRow("rename busy for good") << SaveStep::Rename << 100 << false;
        QTest::newRow("removal of a leftover busy twice") << SaveStep::RemoveLeftover << 2 << true;
    }
    void busyIsTriedAgain()
    {
        QFETCH(SaveStep, step);
        QFETCH(int, refusals);
        QFETCH(bool, saved);
        QVERIFY(writeFile(inFolder(orderName), earlierBytes));
        const QString leftover = inFolder(temporaryNamed("abcdefghijklmnop"));
        QVERIFY(writeFile(leftover, newBytes));
        QVERIFY(ageByADay(leftover));
        auto left = std::make_shared<int>(refusals);
        platform::setSaveStepHook([=](SaveStep at) { return at == step && (*left)-- > 0 ? EBUSY : 0; });
        const SaveResult result = save();
        if (saved) {
            QCOMPARE(result.outcome, SaveResult::Saved);
            QCOMPARE(readAll(inFolder(orderName)), newBytes);
            QVERIFY(sweep().leftovers.isEmpty());
            QCOMPARE(entries(), QStringList { orderName });
        } else {
            QCOMPARE(result.outcome, SaveResult::NotSaved);
            QCOMPARE(result.reason, reasonFor(EBUSY));
            QCOMPARE(readAll(inFolder(orderName)), earlierBytes);
        }
    }

    // What the save was told to expect at the name, and what another save has put there since: the
    // name is taken only while it is free, a file replaced only while it holds the bytes expected.
    // Otherwise nothing is written, whatever is there stays, and the outcome says so. On a file
    // system with and without unnamed files, and with and without the renames that take a free
    // name or exchange two files (a share has neither).
    void replacesOnlyWhatWasExpected_data()
    {
        QTest::addColumn<bool>("unnamedFiles");
        QTest::addColumn<bool>("asAShare");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<QByteArray>("there");
        QTest::addColumn<bool>("saved");
        // That "there" is renamed onto the name only while the save writes its placeholder there
        // (a share, where a free name is taken by creating a placeholder file).
        QTest::addColumn<bool>("overPlaceholder");
        const QByteArray none("(missing)");
        const QByteArray other("another counter's order\r\n");
        for (const bool unnamedFiles : { true, false }) {
            for (const bool asAShare : { false, true }) {
                const auto row = [&](const char* name, const QByteArray& expected, const QByteArray& there,
                                     bool saved, bool overPlaceholder = false) {
                    QTest::addRow("%s%s%s", name, unnamedFiles ? "" : ", no unnamed files",
                        asAShare ? ", renamed as on a share" : "")
                        << unnamedFiles << asAShare << expected << there << saved << overPlaceholder;
                };
                // A share has no unnamed files either: only there is a placeholder written.
                if (asAShare && !unnamedFiles)
                    row("free name, another file renamed over the placeholder", none, other, false, true);
                row("free name, still free", none, none, true);
                row("free name, taken meanwhile", none, other, false);
                row("free name, taken by an empty file", none, QByteArray(), false);
                row("the file expected, still there", earlierBytes, earlierBytes, true);
                row("the file expected, replaced meanwhile", earlierBytes, other, false);
                row("the file expected, removed meanwhile", earlierBytes, none, false);
            }
        }
    }
    void replacesOnlyWhatWasExpected()
    {
        QFETCH(bool, unnamedFiles);
        QFETCH(bool, asAShare);
        QFETCH(QByteArray, expected);
        QFETCH(QByteArray, there);
        QFETCH(bool, saved);
        QFETCH(bool, overPlaceholder);
        const QByteArray none("(missing)");
        if (there != none && !overPlaceholder)
            QVERIFY(writeFile(inFolder(orderName), there));
        const platform::SaveStepHook files = unnamedFiles ? platform::SaveStepHook() : withoutUnnamedFiles();
        bool renamed = false;
        bool overDone = false;
        platform::setSaveStepHook([&](SaveStep at) {
            // The placeholder's text is the first write after the name is taken.
            if (overPlaceholder && at == SaveStep::Rename)
                renamed = true;
            if (overPlaceholder && renamed && !overDone && at == SaveStep::Write) {
                overDone = true;
                const QString other = inFolder(QStringLiteral("other counter's save"));
                if (!writeFile(other, there)
                    || ::rename(QFile::encodeName(other).constData(),
                           QFile::encodeName(inFolder(orderName)).constData())
                        != 0)
                    qFatal("the other file could not be renamed over the placeholder");
            }
            return files ? files(at) : 0;
        });
        renamingAsAShare = asAShare;
        platform::ReadResult seen { true, expected, QString(), platform::ReadResult::None, std::nullopt };
        if (expected == none)
            seen = platform::ReadResult { false, QByteArray(), QString(), platform::ReadResult::Missing,
                std::nullopt };
        const SaveResult result = platform::saveFile(
            m_folder, orderName, newBytes, ownerOnly, platform::SaveExpectation::seen(seen, 1 << 20));
        QCOMPARE(overDone, overPlaceholder);
        QCOMPARE(result.outcome, saved ? SaveResult::Saved : SaveResult::Changed);
        QCOMPARE(readAll(inFolder(orderName)), saved ? newBytes : there);
        QCOMPARE(entries(), saved || there != none ? QStringList { orderName } : QStringList());
        QVERIFY(result.leftovers.isEmpty());
    }

    // Two processes saving the same name at once, each told what it found there before: a free
    // name, or the same earlier file. One save takes it; the other writes nothing and is told that
    // the name changed. Never are both told they saved, and the file is the one that says it saved.
    void expectingSavesAtOnce_data()
    {
        QTest::addColumn<bool>("existing");
        QTest::addColumn<bool>("unnamedFiles");
        QTest::addColumn<bool>("asAShare");
        for (const bool existing : { false, true }) {
            for (const bool unnamedFiles : { true, false }) {
                for (const bool asAShare : { false, true }) {
                    // Without an exchange, two saves replacing the same file at the same moment can
                    // both pass the look just before their renames: that is not promised.
                    if (existing && asAShare)
                        continue;
                    QTest::addRow("%s%s%s", existing ? "an earlier file" : "a new name",
                        unnamedFiles ? "" : ", no unnamed files", asAShare ? ", renamed as on a share" : "")
                        << existing << unnamedFiles << asAShare;
                }
            }
        }
    }
    void expectingSavesAtOnce()
    {
        QFETCH(bool, existing);
        QFETCH(bool, unnamedFiles);
        QFETCH(bool, asAShare);
        constexpr int trials = 100;
        const QByteArray bytes[] = { newBytes + "first\r\n", newBytes + "second counter\r\n" };
        platform::ReadResult seen { false, QByteArray(), QString(), platform::ReadResult::Missing,
            std::nullopt };
        if (existing)
            seen = platform::ReadResult { true, earlierBytes, QString(), platform::ReadResult::None,
                std::nullopt };
        for (int trial = 0; trial < trials; ++trial) {
            for (const QString& entry : entries())
                QFile::remove(inFolder(entry));
            if (existing)
                QVERIFY(writeFile(inFolder(orderName), earlierBytes));
            const QList<int> statuses = testsupport::runAtOnce([&](int saver) {
                if (!unnamedFiles)
                    platform::setSaveStepHook(withoutUnnamedFiles());
                renamingAsAShare = asAShare;
                const SaveResult result = platform::saveFile(m_folder, orderName, bytes[saver], ownerOnly,
                    platform::SaveExpectation::seen(seen, 1 << 20));
                return result.outcome == SaveResult::Saved  ? 0
                    : result.outcome == SaveResult::Changed ? 1
                                                            : 2;
            });
            QVERIFY2(statuses.at(0) >= 0 && statuses.at(0) < 2 && statuses.at(1) >= 0 && statuses.at(1) < 2,
                "a save failed, or did not end");
            QCOMPARE(statuses.count(0), 1);
            const int savedBy = statuses.indexOf(0);
            QCOMPARE(readAll(inFolder(orderName)), bytes[savedBy]);
            QCOMPARE(entries(), QStringList { orderName });
        }
    }

    // A name that is not a plain file is never written through or replaced: a link to a file
    // elsewhere keeps its target as it was, a dangling link creates nothing.
    void notAPlainFileRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("link to a file elsewhere") << "file link"
                                                  << "a symbolic link";
        QTest::newRow("dangling link") << "dangling link"
                                       << "a symbolic link";
        QTest::newRow("link to a folder") << "folder link"
                                          << "a symbolic link";
        QTest::newRow("named pipe") << "fifo"
                                    << "a named pipe";
        QTest::newRow("folder") << "folder"
                                << "a folder";
    }
    void notAPlainFileRefused()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        const QString elsewhere = m_dir->filePath(QStringLiteral("elsewhere"));
        QVERIFY(QDir().mkdir(elsewhere));
        const QString victim = elsewhere + QStringLiteral("/notes.txt");
        QVERIFY(writeFile(victim, earlierBytes));
        const QByteArray at = QFile::encodeName(inFolder(orderName));
        if (kind == QLatin1String("file link"))
            QCOMPARE(::symlink(QFile::encodeName(victim).constData(), at.constData()), 0);
        else if (kind == QLatin1String("dangling link"))
            QCOMPARE(::symlink(QFile::encodeName(elsewhere + QStringLiteral("/new.txt")).constData(),
                         at.constData()),
                0);
        else if (kind == QLatin1String("folder link"))
            QCOMPARE(::symlink(QFile::encodeName(elsewhere).constData(), at.constData()), 0);
        else if (kind == QLatin1String("fifo"))
            QCOMPARE(::mkfifo(at.constData(), 0600), 0);
        else
            QVERIFY(QDir(m_folder).mkdir(orderName));
        struct stat before;
        QCOMPARE(::lstat(at.constData(), &before), 0);
        const QFileDevice::Permissions victimPermissions = QFileInfo(victim).permissions();

        const SaveResult result = save();
        QCOMPARE(result.outcome, SaveResult::NotAPlainFile);
        QCOMPARE(result.reason, reason);
        struct stat after;
        QCOMPARE(::lstat(at.constData(), &after), 0);
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(entries(), QStringList { orderName });
        QCOMPARE(readAll(victim), earlierBytes);
        QCOMPARE(QFileInfo(victim).permissions(), victimPermissions);
        QCOMPARE(
            QDir(elsewhere).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList { "notes.txt" });
    }

    // A start folder removed before the program starts is named by the path it was started in
    // (the shell's PWD), not ".".
    void removedStartFolderNamedByItsPath()
    {
        const QString start = QDir::currentPath();
        const QByteArray pwd = qgetenv("PWD");
        QVERIFY(QDir::setCurrent(m_folder));
        QVERIFY(QDir().rmdir(m_folder));
        qputenv("PWD", QFile::encodeName(m_folder));
        const platform::Folder folder = platform::Folder::current();
        QVERIFY(QDir::setCurrent(start));
        qputenv("PWD", pwd);
        QCOMPARE(folder.name(), m_folder);
        QCOMPARE(platform::saveFile(folder, orderName, newBytes, ownerOnly).outcome, SaveResult::NoFolder);
    }

    void folderGone()
    {
        QVERIFY(QDir(m_folder).removeRecursively());
        QCOMPARE(save().outcome, SaveResult::NoFolder);
        QVERIFY(!QFileInfo::exists(m_folder));
    }

    // A folder is named for messages by its bytes: UTF-8 as it is, any other byte as \xNN.
    void folderNamed_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QString>("shown");
        QTest::newRow("UTF-8") << QByteArray("/srv/caf\xC3\xA9") << QStringLiteral("/srv/caf\u00E9");
        QTest::newRow("Latin-1") << QByteArray("/srv/caf\xE9") << QStringLiteral("/srv/caf\\xE9");
        QTest::newRow("sequence cut short") << QByteArray("/srv/a\xC3") << QStringLiteral("/srv/a\\xC3");
        QTest::newRow("lead byte before ASCII") << QByteArray("\xE2(x") << QStringLiteral("\\xE2(x");
        QTest::newRow("overlong slash") << QByteArray("a\xC0\xAF") << QStringLiteral("a\\xC0\\xAF");
        QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << QStringLiteral("\\xED\\xA0\\x80");
        QTest::newRow("replacement character itself")
            << QByteArray("\xEF\xBF\xBD") << QStringLiteral("\uFFFD");
    }
    void folderNamed()
    {
        QFETCH(QByteArray, path);
        QFETCH(QString, shown);
        QCOMPARE(platform::Folder::open(path).name(), shown);
    }

    // Qt's dialogs take a path as a string: a folder named in UTF-8 is offered by its own path, one
    // whose name is not UTF-8, or that moved since it was opened, by its descriptor, and a path
    // that reaches it that way is named in messages by the folder's name.
    void folderReachedByDialogs_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<bool>("moved");
        QTest::addColumn<bool>("byHandle");
        QTest::newRow("UTF-8") << QByteArray("caf\xC3\xA9") << false << false;
        QTest::newRow("Latin-1") << QByteArray("caf\xE9") << false << true;
        QTest::newRow("renamed since it was opened") << QByteArray("caf\xC3\xA9") << true << true;
    }
    void folderReachedByDialogs()
    {
        QFETCH(QByteArray, name);
        QFETCH(bool, moved);
        QFETCH(bool, byHandle);
        const QByteArray path = QFile::encodeName(m_dir->path()) + '/' + name;
        QCOMPARE(::mkdir(path.constData(), 0700), 0);
        const platform::Folder folder = platform::Folder::open(path);
        if (moved)
            QCOMPARE(::rename(path.constData(), (path + "-moved").constData()), 0);
        const QString reach = folder.dialogPath();
        QCOMPARE(reach.startsWith(QLatin1String("/proc/self/fd/")), byHandle);
        if (!byHandle)
            QCOMPARE(reach, QString::fromUtf8(path));
        QVERIFY(writeFile(QDir(reach).filePath(QStringLiteral("6.25Smith.DAT")), newBytes));
        QCOMPARE(platform::readFileAt(folder, QStringLiteral("6.25Smith.DAT"), 1 << 20).bytes, newBytes);
        QCOMPARE(folder.shownPath(QDir(reach).filePath(QStringLiteral("6.25Smith.DAT"))),
            folder.name() + QStringLiteral("/6.25Smith.DAT"));
    }

    // The longest name the file system takes still leaves room for its temporary name.
    void longestNameReplaced()
    {
        const QString name = QStringLiteral("6.25") + QString(247, QLatin1Char('a')) + QStringLiteral(".DAT");
        QCOMPARE(QFile::encodeName(name).size(), 255);
        QVERIFY(writeFile(inFolder(name), earlierBytes));
        QCOMPARE(platform::saveFile(m_folder, name, newBytes, ownerOnly).outcome, SaveResult::Saved);
        QCOMPARE(readAll(inFolder(name)), newBytes);
        QCOMPARE(entries(), QStringList { name });
    }
};

QTEST_GUILESS_MAIN(TestOrderSave)
#include "tst_ordersave.moc"
