// Orders saved into a share reached by its address, as two counters of one shop keep them: the
// tests' own Samba server, reached through Samba's client library, two processes on two
// connections. Pressing "Proccess order" for one name at the same moment never loses an order nor
// leaves anything but a whole order at its name; the counter that loses the race on a new name is
// asked (about the other's whole order), never told that the file exists; a counter killed at any
// moment leaves nothing that a later save does not put right; another counter's lock is waited
// for, then the save is refused with that reason. STEMLEDGER_SHARE_TRIALS sets the number of
// trials of each race and STEMLEDGER_SHARE_KILLS of the kills (50 each; scripts/share-stress.sh
// runs more). Each trial checks every order, file and message, so a passing run had none lost,
// none damaged, and no untrue message.
#include "modules/orderindex.h"
#include "modules/orderstatus.h"
#include "modules/sfile.h"
#include "orderfile/orderfile.h"
#include "orderfixtures.h"
#include "platform/core/clock.h"
#include "platform/core/savefile.h"
#include "platform/core/share.h"
#include "platform/core/sharefile.h"
#include "support/atonce.h"
#include "support/sambashare.h"

#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QtTest>

#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

using orderfixtures::readFile;

namespace {

// What a counter's save came to, as its process's exit status.
enum Outcome {
    Saved = 1,
    Asked = 2,
    // A question that did not show a whole order.
    AskedBadly = 4,
    // A message: a failure, or "File exists".
    Told = 8,
    // A question that showed the other counter's order.
    AskedAboutOther = 16,
};

const QByteArray Mark[2] = { "1 Elm St", "2 Pine St" };

OrderSnapshot counterOrder(int counter)
{
    OrderSnapshot order = orderfixtures::order(orderfixtures::Sample::Complete);
    order.txtSENCustomer = QStringLiteral("Smith");
    order.txtSENAddress = QString::fromLatin1(Mark[counter]);
    return order;
}

QByteArray bytesOf(int counter)
{
    return orderfile::encode(counterOrder(counter)).bytes;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

int trials()
{
    const int n = qEnvironmentVariableIntValue("STEMLEDGER_SHARE_TRIALS");
    return n > 0 ? n : 50;
}

int kills()
{
    const int n = qEnvironmentVariableIntValue("STEMLEDGER_SHARE_KILLS");
    return n > 0 ? n : trials();
}

} // namespace

class TestShareSave final : public QObject
{
    Q_OBJECT

private:
    testsupport::SambaShare m_share;
    QString m_name;

    // What is really in the shared folder, on the server's disk.
    QStringList served() const
    {
        return QDir(m_share.servedPath())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }
    QByteArray atName() const { return readFile(m_share.servedPath() + QLatin1Char('/') + m_name); }
    void clear()
    {
        for (const QString& entry : served()) {
            const QString path = m_share.servedPath() + QLatin1Char('/') + entry;
            QVERIFY(QFile::remove(path) || QDir().rmdir(path));
        }
    }
    platform::Folder folder() const { return platform::Folder::open(m_share.url()); }
    platform::SaveResult save(const QByteArray& bytes,
        const platform::SaveExpectation& expected = platform::SaveExpectation::anything())
    {
        return platform::saveFile(
            folder(), m_name, bytes, QFileDevice::ReadOwner | QFileDevice::WriteOwner, expected);
    }

    // One counter's "Proccess order", answering Replace (after waitMs) or Cancel to each question.
    static int press(int counter, bool replace, int waitMs)
    {
        int outcome = 0;
        const Sfile::WriteResult result = Sfile::WriteOrderFile(counterOrder(counter),
            platform::Folder::open(m_shareUrl), Sfile::OwnFile(), [&](const QString& prompt, const QString&) {
                outcome |= Asked;
                if (!prompt.contains(QLatin1String("Customer: Smith")))
                    outcome |= AskedBadly;
                if (prompt.contains(QString::fromLatin1(Mark[1 - counter])))
                    outcome |= AskedAboutOther;
                if (replace && waitMs > 0)
                    QThread::msleep(waitMs);
                return replace;
            });
        if (result.written)
            outcome |= Saved;
        if (result.notice) {
            outcome |= Told;
            qWarning("counter %d told: %s", counter, qPrintable(result.notice->text));
        }
        return outcome;
    }
    static QByteArray m_shareUrl;
    // Each counter connected to the server before the two press.
    static void connect(int) { platform::Folder::open(m_shareUrl); }

private slots:
    void initTestCase()
    {
        if (!m_share.start(false))
            QSKIP(qPrintable(QStringLiteral("no share to save into: ") + m_share.why()));
        m_shareUrl = m_share.url();
        m_name = orderfile::fileName(platform::clock::now().date(), QStringLiteral("Smith"));
    }
    void cleanupTestCase() { m_share.stop(); }
    void init()
    {
        platform::setSaveStepHook({});
        clear();
    }

    void addresses_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("url");
        QTest::addColumn<QString>("problem");
        QTest::newRow("folder") << QByteArray("smb://server/share/orders")
                                << QByteArray("smb://server/share/orders") << QString();
        QTest::newRow("port and slash") << QByteArray("SMB://server:4450/share/orders/")
                                        << QByteArray("smb://server:4450/share/orders") << QString();
        QTest::newRow("share alone") << QByteArray("smb://server/share") << QByteArray("smb://server/share")
                                     << QString();
        QTest::newRow("password") << QByteArray("smb://clerk:secret@server/share") << QByteArray()
                                  << QStringLiteral("password");
        QTest::newRow("user") << QByteArray("smb://clerk@server/share") << QByteArray()
                              << QStringLiteral("user name");
        QTest::newRow("no share") << QByteArray("smb://server/") << QByteArray()
                                  << QStringLiteral("no share");
        QTest::newRow("not an address")
            << QByteArray("smb:/server/share") << QByteArray() << QStringLiteral("not a share's address");
    }
    void addresses()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, url);
        QFETCH(QString, problem);
        const platform::share::Address address = platform::share::parse(text);
        QCOMPARE(address.url, url);
        if (problem.isEmpty())
            QVERIFY(address.problem.isEmpty());
        else
            QVERIFY2(address.problem.contains(problem), qPrintable(address.problem));
        // A refused address is never sent to the server, nor is the folder open.
        if (!problem.isEmpty() && platform::share::isAddress(text)) {
            const platform::Folder refused = platform::Folder::open(text);
            QVERIFY(refused.isShare());
            QVERIFY(!refused.isOpen());
            QCOMPARE(refused.addressProblem(), address.problem);
        }
    }

    // A new name, a replace of the file expected, a refusal of one that changed; nothing of the
    // save's own is left in the folder.
    void savesWhatIsExpected()
    {
        const platform::Folder f = folder();
        QVERIFY(f.isOpen());
        QVERIFY(f.isShare());
        const platform::ReadResult free = platform::readFileAt(f, m_name, 1000);
        QCOMPARE(free.failure, platform::ReadResult::Missing);
        const platform::SaveExpectation none = platform::SaveExpectation::seen(free, 1000);
        QCOMPARE(save("first\r\n", none).outcome, platform::SaveResult::Saved);
        QCOMPARE(atName(), QByteArray("first\r\n"));
        QCOMPARE(save("second\r\n", none).outcome, platform::SaveResult::Changed);
        const platform::ReadResult first = platform::readFileAt(f, m_name, 1000);
        QVERIFY(first.ok);
        QCOMPARE(first.bytes, QByteArray("first\r\n"));
        QCOMPARE(save("second\r\n", platform::SaveExpectation::seen(first, 1000)).outcome,
            platform::SaveResult::Saved);
        QCOMPARE(save("third\r\n", platform::SaveExpectation::seen(first, 1000)).outcome,
            platform::SaveResult::Changed);
        QCOMPARE(atName(), QByteArray("second\r\n"));
        QCOMPARE(served(), QStringList { m_name });
    }

    // Two counters pressing at the same moment for one new name; Cancel, or Replace answered 0, 1
    // or 5 ms after the other counter's answer.
    void twoCountersOnANewName_data()
    {
        QTest::addColumn<bool>("replace");
        QTest::addColumn<int>("waitMs");
        QTest::newRow("cancel") << false << 0;
        QTest::newRow("replace at once") << true << 0;
        QTest::newRow("replace 1 ms apart") << true << 1;
        QTest::newRow("replace 5 ms apart") << true << 5;
    }
    void twoCountersOnANewName()
    {
        QFETCH(bool, replace);
        QFETCH(int, waitMs);
        int asked = 0;
        int bothSaved = 0;
        for (int trial = 0; trial < trials(); ++trial) {
            clear();
            const QList<int> o = testsupport::runAtOnce(
                [&](int counter) { return press(counter, replace, counter == 1 ? waitMs : 0); }, connect);
            const QString seen = QStringLiteral("trial %1: %2, %3").arg(trial).arg(o.at(0)).arg(o.at(1));
            QVERIFY2(o.at(0) >= 0 && o.at(1) >= 0, qPrintable(seen));
            QVERIFY2(!((o.at(0) | o.at(1)) & (AskedBadly | Told)), qPrintable(seen));
            QCOMPARE(served(), QStringList { m_name });
            const QByteArray left = atName();
            const int owner = left == bytesOf(0) ? 0 : left == bytesOf(1) ? 1 : -1;
            QVERIFY2(owner >= 0, qPrintable(seen));
            QVERIFY2(o.at(owner) & Saved, qPrintable(seen));
            const int other = 1 - owner;
            asked += (o.at(0) & Asked ? 1 : 0) + (o.at(1) & Asked ? 1 : 0);
            bothSaved += (o.at(other) & Saved) ? 1 : 0;
            if (!replace) {
                // The other was asked about this order, and kept it.
                QVERIFY2(!(o.at(other) & Saved), qPrintable(seen));
                QVERIFY2(o.at(other) & AskedAboutOther, qPrintable(seen));
            } else if (o.at(other) & Saved) {
                // Both saved: the last one replaced the other's order only when asked about it.
                QVERIFY2(o.at(owner) & AskedAboutOther, qPrintable(seen));
            }
        }
        qInfo("%d trials, none lost or damaged: %d questions (each about the other's whole order), %d "
              "times both saved (the later one after Replace)",
            trials(), asked, bothSaved);
    }

    // Two counters replacing the same earlier order at the same moment, each answering Replace
    // about it (0, 1 or 5 ms apart): the second is asked again, about the first one's order.
    void twoCountersReplaceAnOrder_data()
    {
        QTest::addColumn<int>("waitMs");
        QTest::newRow("at once") << 0;
        QTest::newRow("1 ms apart") << 1;
        QTest::newRow("5 ms apart") << 5;
    }
    void twoCountersReplaceAnOrder()
    {
        QFETCH(int, waitMs);
        OrderSnapshot earlier = counterOrder(0);
        earlier.txtSENAddress = QStringLiteral("9 Old Rd");
        const QByteArray earlierBytes = orderfile::encode(earlier).bytes;
        for (int trial = 0; trial < trials(); ++trial) {
            clear();
            QCOMPARE(save(earlierBytes).outcome, platform::SaveResult::Saved);
            const QList<int> o = testsupport::runAtOnce(
                [&](int counter) { return press(counter, true, counter == 1 ? waitMs : 0); }, connect);
            const QString seen = QStringLiteral("trial %1: %2, %3").arg(trial).arg(o.at(0)).arg(o.at(1));
            QVERIFY2(!((o.at(0) | o.at(1)) & (AskedBadly | Told)), qPrintable(seen));
            QVERIFY2((o.at(0) & Saved) && (o.at(1) & Saved), qPrintable(seen));
            QCOMPARE(served(), QStringList { m_name });
            const QByteArray left = atName();
            const int owner = left == bytesOf(0) ? 0 : left == bytesOf(1) ? 1 : -1;
            QVERIFY2(owner >= 0, qPrintable(seen));
            QVERIFY2(o.at(owner) & AskedAboutOther, qPrintable(seen));
        }
        qInfo("%d trials, none lost or damaged, each time the later one asked about the other's order",
            trials());
    }

    // A counter killed at a random moment of its saves: the name holds a whole order or nothing
    // (before the first save), never anything else, and the next save puts everything right.
    void killedCounter()
    {
        int leftBehind = 0;
        int nameFree = 0;
        for (int trial = 0; trial < kills(); ++trial) {
            clear();
            const bool existing = trial % 2 == 0;
            if (existing)
                QCOMPARE(save(bytesOf(1)).outcome, platform::SaveResult::Saved);
            const pid_t child = ::fork();
            if (child == 0) {
                for (int i = 0;; ++i)
                    platform::saveFile(platform::Folder::open(m_shareUrl), m_name, bytesOf(i % 2),
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            }
            QVERIFY(child > 0);
            QThread::usleep(QRandomGenerator::global()->bounded(1000, 60000));
            ::kill(child, SIGKILL);
            int status = 0;
            QCOMPARE(::waitpid(child, &status, 0), child);
            const QByteArray left = atName();
            // Between the two renames of a replace the name is free for a moment (the backup holds
            // the order then); whatever is at the name is a whole order.
            QVERIFY2(left.isEmpty() || left == bytesOf(0) || left == bytesOf(1),
                qPrintable(QStringLiteral("trial %1: %2 bytes").arg(trial).arg(left.size())));
            nameFree += existing && left.isEmpty() ? 1 : 0;
            leftBehind += served().size() > (left.isEmpty() ? 0 : 1) ? 1 : 0;
            // Another name's save puts right what the killed one left.
            const QString other = QStringLiteral("6.26Jones.DAT");
            QCOMPARE(platform::saveFile(
                         folder(), other, bytesOf(0), QFileDevice::ReadOwner | QFileDevice::WriteOwner)
                         .outcome,
                platform::SaveResult::Saved);
            const QByteArray after = atName();
            if (existing)
                QVERIFY2(after == bytesOf(0) || after == bytesOf(1),
                    qPrintable(QStringLiteral("trial %1: %2 bytes").arg(trial).arg(after.size())));
            QStringList expected { other };
            if (!after.isEmpty()) {
                QVERIFY(after == bytesOf(0) || after == bytesOf(1));
                expected.append(m_name);
            }
            expected.sort();
            QCOMPARE(served(), expected);
        }
        qInfo("%d kills, none lost or damaged: %d left files of the save's own (all put right by the next "
              "save), %d between the renames of a replace (the order put back)",
            kills(), leftBehind, nameFree);
    }

    // A counter that dies at each step of a replace leaves what the next save puts right: the
    // earlier order back at its name, or the new one there and the backup removed.
    void deadCounterPutRight_data()
    {
        QTest::addColumn<int>("dieAtRename");
        QTest::addColumn<bool>("dieAtRemoval");
        QTest::addColumn<bool>("newOrderLeft");
        QTest::newRow("before the file is renamed away") << 1 << false << false;
        QTest::newRow("between the renames") << 2 << false << false;
        QTest::newRow("before the backup is removed") << 0 << true << true;
    }
    void deadCounterPutRight()
    {
        QFETCH(int, dieAtRename);
        QFETCH(bool, dieAtRemoval);
        QFETCH(bool, newOrderLeft);
        QCOMPARE(save(bytesOf(0)).outcome, platform::SaveResult::Saved);
        const QList<int> o = testsupport::runAtOnce([&](int counter) {
            if (counter == 1)
                return 0;
            int renames = 0;
            platform::setSaveStepHook([&](platform::SaveStep step) {
                if ((step == platform::SaveStep::Rename && ++renames == dieAtRename)
                    || (step == platform::SaveStep::RemoveTemporary && dieAtRemoval))
                    ::_exit(3);
                return 0;
            });
            save(bytesOf(1));
            return 0;
        });
        QCOMPARE(o.at(0), 3);
        QVERIFY(served().contains(QString::fromLatin1(platform::sharefile::LockName)));
        // Another name's save takes the abandoned lock over and puts the folder right.
        QCOMPARE(platform::saveFile(folder(), QStringLiteral("6.26Jones.DAT"), bytesOf(0),
                     QFileDevice::ReadOwner | QFileDevice::WriteOwner)
                     .outcome,
            platform::SaveResult::Saved);
        QStringList expected { QStringLiteral("6.26Jones.DAT"), m_name };
        expected.sort();
        QCOMPARE(served(), expected);
        QCOMPARE(atName(), newOrderLeft ? bytesOf(1) : bytesOf(0));
    }

    // The order index reads the share through the library and follows it by the server's change
    // notices: an order another connection saves shows within two seconds, also after the server
    // went away and came back.
    void indexFollowsTheShare()
    {
        QCOMPARE(save(bytesOf(0)).outcome, platform::SaveResult::Saved);
        orderindex::OrderIndex index;
        index.setFolder(folder());
        QTRY_VERIFY_WITH_TIMEOUT(index.isComplete(), 5000);
        QCOMPARE(index.entries().size(), 1);
        QVERIFY(index.followsChanges());
        const auto otherSaves = [&](const QString& name) {
            const pid_t child = ::fork();
            if (child == 0)
                ::_exit(platform::saveFile(platform::Folder::open(m_shareUrl), name, bytesOf(1),
                    QFileDevice::ReadOwner | QFileDevice::WriteOwner)
                            .outcome);
            int status = -1;
            return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        };
        // The notices are asked for on a thread of their own.
        QTest::qWait(300);
        QVERIFY(otherSaves(QStringLiteral("6.26Jones.DAT")));
        QTRY_COMPARE_WITH_TIMEOUT(index.entries().size(), 2, 2000);

        m_share.stopServer();
        QVERIFY(m_share.startServer());
        // The notices are asked for again after a pause, and a whole look follows.
        QTRY_COMPARE_WITH_TIMEOUT(index.entries().size(), 2, 5000);
        QTest::qWait(1500);
        QVERIFY(otherSaves(QStringLiteral("6.27Brown.DAT")));
        QTRY_COMPARE_WITH_TIMEOUT(index.entries().size(), 3, 2000);

        // Another counter's mark shows here within two seconds.
        const pid_t child = ::fork();
        if (child == 0)
            ::_exit(orderstatus::mark(platform::Folder::open(m_shareUrl), "6.27Brown.DAT",
                orderstatus::OrderKind(), orderstatus::Event::Made, QStringLiteral("AB"))
                        .outcome);
        int status = -1;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QCOMPARE(WEXITSTATUS(status), int(orderstatus::MarkResult::Marked));
        const auto brownStatus = [&] {
            for (const orderindex::Entry& e : index.entries())
                if (e.fileName == QLatin1String("6.27Brown.DAT"))
                    return e.status;
            return orderstatus::Status::Taken;
        };
        QTRY_COMPARE_WITH_TIMEOUT(brownStatus(), orderstatus::Status::Made, 2000);
    }

    // Another counter's lock is waited for: a save goes on once it is let go, and is refused
    // with that reason after five seconds.
    void waitsForAnotherCountersLock()
    {
        int ready[2];
        QVERIFY(::pipe(ready) == 0);
        const auto holdLock = [&](int ms) {
            const pid_t child = ::fork();
            if (child == 0) {
                const auto lock = platform::share::open(
                    m_shareUrl + '/' + platform::sharefile::LockName, O_CREAT | O_EXCL | O_RDWR, 0600, true);
                (void)!::write(ready[1], lock ? "y" : "n", 1);
                QThread::msleep(ms);
                if (lock)
                    platform::share::close(*lock);
                platform::share::unlink(m_shareUrl + '/' + platform::sharefile::LockName);
                ::_exit(0);
            }
            char got = 0;
            (void)!::read(ready[0], &got, 1);
            return got == 'y' ? child : -1;
        };
        for (const int holdMs : { 1000, 7000 }) {
            const pid_t child = holdLock(holdMs);
            QVERIFY(child > 0);
            QElapsedTimer waited;
            waited.start();
            const platform::SaveResult result = save(bytesOf(0));
            if (holdMs < 5000) {
                QCOMPARE(result.outcome, platform::SaveResult::Saved);
                QVERIFY(waited.elapsed() >= 900);
            } else {
                QCOMPARE(result.outcome, platform::SaveResult::Busy);
                QVERIFY(waited.elapsed() >= 5000);
            }
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
        }
        ::close(ready[0]);
        ::close(ready[1]);
        // The form's message says why, and the order stays.
        // The killed holder's lock file stays; it is free to take once the server has seen the
        // holder's connection go.
        std::shared_ptr<platform::share::File> lock;
        for (QDeadlineTimer deadline(3000); !lock && !deadline.hasExpired(); QThread::msleep(20))
            lock = platform::share::open(
                m_shareUrl + '/' + platform::sharefile::LockName, O_CREAT | O_RDWR, 0600, true);
        QVERIFY(lock);
        const pid_t child = ::fork();
        if (child == 0) {
            const Sfile::WriteResult result
                = Sfile::WriteOrderFile(counterOrder(0), platform::Folder::open(m_shareUrl), Sfile::OwnFile(),
                    [](const QString&, const QString&) { return true; });
            ::_exit(!result.written && result.notice
                        && result.notice->text.contains(QLatin1String("another counter has been saving"))
                    ? 0
                    : 1);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QCOMPARE(WEXITSTATUS(status), 0);
    }

    // An order's status marked on the share: written, read back, and the next mark added to it.
    void marksAnOrdersStatus()
    {
        QVERIFY(writeFile(m_share.servedPath() + QLatin1Char('/') + m_name, bytesOf(0)));
        const platform::Folder f = folder();
        const QByteArray order = QFile::encodeName(m_name);
        const orderstatus::MarkResult made = orderstatus::mark(
            f, order, orderstatus::OrderKind(), orderstatus::Event::Made, QStringLiteral("AB"));
        QVERIFY2(made.outcome == orderstatus::MarkResult::Marked, qPrintable(made.reason));
        const orderstatus::MarkResult out = orderstatus::mark(f, order, orderstatus::OrderKind(),
            orderstatus::Event::Out, QStringLiteral("AB"), QStringLiteral("JD"));
        QVERIFY2(out.outcome == orderstatus::MarkResult::Marked, qPrintable(out.reason));
        const orderstatus::Reading read = orderstatus::read(f, order);
        QCOMPARE(read.state, orderstatus::Reading::Read);
        // The file holds the two lines as the marks wrote them (to the second).
        QCOMPARE(
            read.bytes, orderstatus::encodeLine(out.lines.at(0)) + orderstatus::encodeLine(out.lines.at(1)));
        QCOMPARE(read.lines.size(), 2);
        QCOMPARE(read.lines.at(0).event, orderstatus::Event::Made);
        QCOMPARE(read.lines.at(1).note, QStringLiteral("JD"));
        const QByteArray served = readFile(m_share.servedPath() + QLatin1Char('/') + m_name + ".status");
        QCOMPARE(orderstatus::decode(served).lines, std::optional(read.lines));
        // A counter whose order file is gone is told so.
        QVERIFY(QFile::remove(m_share.servedPath() + QLatin1Char('/') + m_name));
        const orderstatus::MarkResult gone = orderstatus::mark(
            f, order, orderstatus::OrderKind(), orderstatus::Event::Made, QStringLiteral("AB"));
        QCOMPARE(gone.outcome, orderstatus::MarkResult::Refused);
        QVERIFY2(gone.reason.contains(QLatin1String("no longer exists")), qPrintable(gone.reason));
    }

    // Two counters marking one order at the same moment on two connections: both lines are kept.
    void twoCountersMarkAnOrder()
    {
        const QByteArray order = QFile::encodeName(m_name);
        const int n = std::min(trials(), 20);
        for (int trial = 0; trial < n; ++trial) {
            clear();
            QVERIFY(writeFile(m_share.servedPath() + QLatin1Char('/') + m_name, bytesOf(0)));
            const QList<int> o = testsupport::runAtOnce(
                [&](int counter) {
                    const orderstatus::MarkResult r = orderstatus::mark(platform::Folder::open(m_shareUrl),
                        order, orderstatus::OrderKind(), orderstatus::Event::Reminded,
                        counter == 0 ? QStringLiteral("AA") : QStringLiteral("BB"));
                    if (r.outcome != orderstatus::MarkResult::Marked)
                        qWarning("counter %d: %s", counter, qPrintable(r.reason));
                    return r.outcome == orderstatus::MarkResult::Marked ? 0 : 1;
                },
                connect);
            QCOMPARE(o, (QList<int> { 0, 0 }));
            const orderstatus::Reading read = orderstatus::read(folder(), order);
            QCOMPARE(read.state, orderstatus::Reading::Read);
            QStringList who;
            for (const orderstatus::Line& line : read.lines)
                who.append(line.initials);
            who.sort();
            QCOMPARE(who, (QStringList { QStringLiteral("AA"), QStringLiteral("BB") }));
            QCOMPARE(served(), (QStringList { m_name, m_name + QStringLiteral(".status") }));
        }
    }

    // A status file that is not one is named unreadable and never written over.
    void unreadableStatusKept_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("other lines") << 0 << QStringLiteral("line 1");
        QTest::newRow("folder") << 1 << QStringLiteral("a folder");
        QTest::newRow("16 MiB") << 2 << QStringLiteral("16 MiB or larger");
    }
    void unreadableStatusKept()
    {
        QFETCH(int, kind);
        QFETCH(QString, reason);
        const QString served = m_share.servedPath() + QLatin1Char('/');
        const QString status = served + m_name + QStringLiteral(".status");
        QVERIFY(writeFile(served + m_name, bytesOf(0)));
        QByteArray before;
        if (kind == 0) {
            before = "not a status line\n";
            QVERIFY(writeFile(status, before));
        } else if (kind == 1) {
            QVERIFY(QDir().mkdir(status));
        } else {
            QFile big(status);
            QVERIFY(big.open(QIODevice::WriteOnly));
            QVERIFY(big.resize(orderstatus::TooLarge));
        }
        const platform::Folder f = folder();
        const QByteArray order = QFile::encodeName(m_name);
        const orderstatus::Reading read = orderstatus::read(f, order);
        QCOMPARE(read.state, orderstatus::Reading::Unreadable);
        QVERIFY2(read.reason.contains(reason), qPrintable(read.reason));
        const orderstatus::MarkResult r = orderstatus::mark(
            f, order, orderstatus::OrderKind(), orderstatus::Event::Made, QStringLiteral("AB"));
        QCOMPARE(r.outcome, orderstatus::MarkResult::Refused);
        QVERIFY2(r.reason.contains(reason), qPrintable(r.reason));
        if (kind == 0)
            QCOMPARE(readFile(status), before);
        else if (kind == 1)
            QVERIFY(QFileInfo(status).isDir() && QDir().rmdir(status));
        else
            QCOMPARE(QFileInfo(status).size(), orderstatus::TooLarge);
    }
};

QByteArray TestShareSave::m_shareUrl;

QTEST_GUILESS_MAIN(TestShareSave)
#include "tst_sharesave.moc"
