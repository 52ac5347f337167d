// Orders saved into a folder on a network share, as a shop with two counters keeps them: a real
// Samba share mounted through FUSE (smbnetfs), which has no unnamed files, refuses to rename or
// remove a file that is still open, and keeps no owner-only mode. Two processes saving the same
// order into it at once both succeed and leave one whole file and nothing else; the order form
// saves there and says, once, that the share decides who may read the order, and asks before it
// replaces the order that the other counter saved there under the same name.
#include "forms/formrefs.h"
#include "modules/sfile.h"
#include "modules/shopsettings.h"
#include "modules/totals.h"
#include "orderfile/orderfile.h"
#include "orderfixtures.h"
#include "orderforms.h"
#include "platform/core/savefile.h"
#include "platform/core/share.h"
#include "platform/core/sharefile.h"
#include "platform/session/dialogs.h"
#include "support/atonce.h"
#include "support/sambashare.h"
#include "support/testsupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QtTest>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

using testsupport::ui;

using orderfixtures::readFile;

namespace {
const QString orderName = QStringLiteral("6.25Smith.DAT");
}

class TestOrderShare final : public QObject
{
    Q_OBJECT

private:
    testsupport::SambaShare m_share;
    QString m_startDir;

    // What is really in the shared folder, on the server's disk.
    QStringList served() const
    {
        return QDir(m_share.servedPath())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

private slots:
    void initTestCase()
    {
        if (!m_share.start())
            QSKIP(qPrintable(QStringLiteral("no share to save into: ") + m_share.why()));
        m_startDir = QDir::currentPath();
    }
    void cleanupTestCase()
    {
        testsupport::closeAllWindows();
        QDir::setCurrent(m_startDir);
        m_share.stop();
    }
    void init()
    {
        testsupport::install();
        for (const QString& entry : served())
            QVERIFY(QFile::remove(m_share.servedPath() + QLatin1Char('/') + entry));
    }

    // Two counters pressing "Proccess order" for the same customer, 200 times each at once.
    void twoCountersSaveAtOnce()
    {
        constexpr int saves = 200;
        const QByteArray bytes = QByteArray("an order\r\n").repeated(500);
        // Each exits with how many of its saves failed.
        const QList<int> statuses = testsupport::runAtOnce([&](int counter) {
            const QByteArray mark = counter == 0 ? "first counter\r\n" : "second counter\r\n";
            int failed = 0;
            for (int i = 0; i < saves; ++i) {
                const platform::SaveResult result = platform::saveFile(m_share.mountedPath(), orderName,
                    bytes + mark, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
                if (result.outcome != platform::SaveResult::Saved) {
                    qWarning("save %d: %s", i, qPrintable(result.reason));
                    ++failed;
                }
            }
            return qMin(failed, 255);
        });
        QCOMPARE(statuses, (QList<int> { 0, 0 }));
        QCOMPARE(served(), QStringList { orderName });
        const QByteArray left = readFile(m_share.servedPath() + QLatin1Char('/') + orderName);
        QVERIFY(left == bytes + "first counter\r\n" || left == bytes + "second counter\r\n");
    }

    // Two counters pressing "Proccess order" for the same new name at the same moment, 40 times,
    // Cancel answered to any question: one saves, the other is asked about that order and keeps
    // it, and the file on the server is the order of the counter told it saved.
    void twoCountersPressForANewName()
    {
        constexpr int trials = 40;
        OrderSnapshot orders[2] = { orderfixtures::order(orderfixtures::Sample::Complete),
            orderfixtures::order(orderfixtures::Sample::Complete) };
        orders[0].txtSENAddress = QStringLiteral("1 Elm St");
        orders[1].txtSENAddress = QStringLiteral("2 Pine St");
        orders[0].txtSENCustomer = orders[1].txtSENCustomer = QStringLiteral("Smith");
        for (int trial = 0; trial < trials; ++trial) {
            for (const QString& entry : served())
                QVERIFY(QFile::remove(m_share.servedPath() + QLatin1Char('/') + entry));
            const QList<int> statuses = testsupport::runAtOnce([&](int counter) {
                const platform::Folder folder
                    = platform::Folder::open(QFile::encodeName(m_share.mountedPath()));
                // Besides who may read the files there, which a save on a share tells, nothing.
                const Sfile::WriteResult result = Sfile::WriteOrderFile(orders[counter], folder,
                    Sfile::OwnFile(), [](const QString&, const QString&) { return false; });
                return result.notice ? 2 : result.written ? 0 : 1;
            });
            QVERIFY2(statuses.at(0) >= 0 && statuses.at(0) < 2 && statuses.at(1) >= 0 && statuses.at(1) < 2,
                "a message came, or a counter did not end");
            QCOMPARE(statuses.count(0), 1);
            QCOMPARE(served().join(QLatin1Char(' ')), orderName);
            QCOMPARE(readFile(m_share.servedPath() + QLatin1Char('/') + orderName),
                orderfile::encode(orders[statuses.indexOf(0)]).bytes);
        }
    }

    // A counter on the mount waits while one that reaches the share by its address holds the
    // folder's lock, and saves once it is let go.
    void mountWaitsForTheAddressCountersLock()
    {
        int ready[2];
        QVERIFY(::pipe(ready) == 0);
        const QByteArray lockUrl = m_share.url() + '/' + platform::sharefile::LockName;
        const pid_t child = ::fork();
        if (child == 0) {
            const auto lock = platform::share::open(lockUrl, O_CREAT | O_EXCL | O_RDWR, 0600, true);
            (void)!::write(ready[1], lock ? "y" : "n", 1);
            QThread::msleep(1000);
            if (lock)
                platform::share::close(*lock);
            platform::share::unlink(lockUrl);
            ::_exit(0);
        }
        char got = 0;
        QCOMPARE(::read(ready[0], &got, 1), 1);
        QCOMPARE(got, 'y');
        QElapsedTimer waited;
        waited.start();
        QCOMPARE(platform::saveFile(m_share.mountedPath(), orderName, "an order\r\n",
                     QFileDevice::ReadOwner | QFileDevice::WriteOwner)
                     .outcome,
            platform::SaveResult::Saved);
        QVERIFY(waited.elapsed() >= 900);
        QCOMPARE(::waitpid(child, nullptr, 0), child);
        ::close(ready[0]);
        ::close(ready[1]);
        QCOMPARE(served(), QStringList { orderName });
    }

    // The order form started in the shared folder saves there; the first save tells the clerk that
    // the share, not the program, decides who may read the file, and later ones say nothing.
    void orderFormSavesOnShare()
    {
        QVERIFY(QDir::setCurrent(m_share.mountedPath()));
        forms::frmmain* f = orderfixtures::formWithOrder();
        QVERIFY(f);
        QTest::mouseClick(ui(f)->cmdproccess, Qt::LeftButton);
        QCOMPARE(testsupport::prompts(),
            QStringList {
                QStringLiteral("The order file \"%1\" was saved in the folder \"%2\". That folder does not "
                               "keep files readable by their owner alone: who may read the order files "
                               "there, card numbers included, is the share's own setting.")
                    .arg(orderName, m_share.mountedPath()) });
        QCOMPARE(testsupport::messages().first().style, int(platform::vbInformation));
        // The status bar says that a mount serves one counter, and the tool tip why.
        QVERIFY2(f->folderStatus().contains(
                     QLatin1String("one counter only; two counters choose its smb:// address")),
            qPrintable(f->folderStatus()));
        QCOMPARE(served(), QStringList { orderName });
        const QByteArray bytes = orderfile::encode(f->takeSnapshot()).bytes;
        QCOMPARE(readFile(m_share.servedPath() + QLatin1Char('/') + orderName), bytes);

        ui(f)->txtSENAddress->setText(QStringLiteral("12 Elm Street"));
        QTest::mouseClick(ui(f)->cmdproccess, Qt::LeftButton);
        QCOMPARE(testsupport::prompts().size(), 1);
        QCOMPARE(served(), QStringList { orderName });
        QCOMPARE(readFile(m_share.servedPath() + QLatin1Char('/') + orderName),
            orderfile::encode(f->takeSnapshot()).bytes);

        // The other counter saves an order of the same name there: the next press asks first, and
        // Cancel keeps that order.
        const QByteArray other("the other counter's order\r\n");
        QCOMPARE(platform::saveFile(m_share.mountedPath(), orderName, other,
                     QFileDevice::ReadOwner | QFileDevice::WriteOwner)
                     .outcome,
            platform::SaveResult::Saved);
        QTest::mouseClick(ui(f)->cmdproccess, Qt::LeftButton);
        QCOMPARE(testsupport::choices().size(), 1);
        QCOMPARE(testsupport::prompts().size(), 1);
        QCOMPARE(readFile(m_share.servedPath() + QLatin1Char('/') + orderName), other);
        QVERIFY(QDir::setCurrent(m_startDir));
    }

    // The shop's settings on the share, as two counters keep them: what one saves the other reads
    // and totals an order with to the same cent; a save over settings the other counter changed
    // meanwhile writes nothing and gives that counter's settings.
    void twoCountersShareTheShopSettings()
    {
        const auto counter
            = [this] { return platform::Folder::open(QFile::encodeName(m_share.mountedPath())); };
        const shopsettings::Reading atA = shopsettings::read(counter());
        const shopsettings::Reading atB = shopsettings::read(counter());
        QCOMPARE(atA.state, shopsettings::Reading::Missing);
        shopsettings::Settings theirs;
        theirs.rate = 72500;
        theirs.fees = { { QStringLiteral("25701"), 750 } };
        QCOMPARE(shopsettings::save(counter(), theirs, atA).outcome, shopsettings::SaveOutcome::Saved);
        QCOMPARE(served(), QStringList { shopsettings::fileName() });

        const shopsettings::SaveOutcome refused
            = shopsettings::save(counter(), shopsettings::Settings(), atB);
        QCOMPARE(refused.outcome, shopsettings::SaveOutcome::ChangedMeanwhile);
        QVERIFY(refused.now.settings == theirs);
        QCOMPARE(served(), QStringList { shopsettings::fileName() });

        OrderSnapshot o = orderfixtures::order(orderfixtures::Sample::Printed);
        o.List2 = QStringList { QStringLiteral("45.00"), QStringLiteral("12.50"), QStringLiteral("5.15") };
        o.txtADDdeliverycharge = QStringLiteral("7.50");
        o.txtADDRelaycharge.clear();
        const totals::Result first = totals::Recalculate(o, shopsettings::read(counter()).settings);
        const totals::Result second = totals::Recalculate(o, refused.now.settings);
        QVERIFY(first.total && second.total);
        QCOMPARE(first.total->totalText, QStringLiteral("75.24"));
        QCOMPARE(second.total->totalText, first.total->totalText);
    }
};

QTEST_MAIN(TestOrderShare)
#include "tst_ordershare.moc"
