#include "modules/daylist.h"
#include "modules/orderindex.h"
#include "modules/orderstatus.h"
#include "orderfile/orderfile.h"
#include "orderfixtures.h"
#include "platform/core/clock.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <chrono>
#include <fcntl.h>
#include <pwd.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using daylist::Choice;

// The order index over a folder of fixture orders (delivered today, tomorrow, on a day that is not
// a date; a pickup, a total that is not a number; files of every kind that cannot be read, a FIFO
// among them), the day's list made from it for both choices, and the index following the folder
// while files are added, replaced and removed. No widgets.
class TestOrderIndex final : public QObject
{
    Q_OBJECT

    std::optional<QTemporaryDir> m_dir;
    const QDate m_today { 2026, 6, 25 };

    static OrderSnapshot order(const QString& customer, const QString& orderDate, const QString& orderTime,
        const QString& deliveryDate, const QString& deliveryTime)
    {
        OrderSnapshot o = orderfixtures::order(orderfixtures::Sample::Complete);
        o.txtSENCustomer = customer;
        o.txtDELDevliverto = customer + QStringLiteral("'s friend");
        o.txtSENDate = orderDate;
        o.txtSENTime = orderTime;
        o.txtDELDDate = deliveryDate;
        o.txtDELDTime = deliveryTime;
        return o;
    }

    // Written as a save writes it: a temporary file renamed into place.
    bool put(const QString& name, const OrderSnapshot& o)
    {
        const QString path = m_dir->filePath(name);
        QFile file(path + QStringLiteral(".tmp"));
        return file.open(QIODevice::WriteOnly) && file.write(orderfile::encode(o).bytes) > 0 && file.flush()
            && ::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(path).constData())
            == 0;
    }

    static daylist::Day day(const orderindex::OrderIndex& index, Choice choice, const QDate& date)
    {
        return daylist::listDay(index.entries(), index.unreadable(), choice, date);
    }

    static QStringList rows(const daylist::Day& d)
    {
        QStringList out;
        for (const daylist::Row& r : d.rows)
            out.append(QStringList { r.time, r.order.delDeliverTo, r.address, r.items, r.occasion,
                r.contactType, r.order.total, r.order.fileName }
                           .join(QLatin1Char('|')));
        return out;
    }

    static QStringList problems(const QList<daylist::Problem>& list)
    {
        QStringList out;
        for (const daylist::Problem& p : list)
            out.append(p.fileName + QStringLiteral(": ") + p.reason);
        return out;
    }

    // A folder reached through the local file system, counting the files it reads; each read takes
    // `pause` (a slow disk or share), and none ends while `held` is set (a share that hangs).
    class SlowSource final : public orderindex::FolderSource
    {
    public:
        SlowSource(const platform::Folder& folder, std::chrono::milliseconds pause)
            : m_local(orderindex::localSource(folder))
            , m_pause(pause)
        { }
        bool names(const std::atomic<bool>& stop, QByteArrayList& out) override
        {
            return m_local->names(stop, out);
        }
        std::optional<orderindex::FileIdentity> identity(const QByteArray& name) override
        {
            return m_local->identity(name);
        }
        platform::ReadResult read(const QByteArray& name, qsizetype maxSize) override
        {
            ++reads;
            std::this_thread::sleep_for(m_pause);
            while (held)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            return m_local->read(name, maxSize);
        }
        bool isShare() const override { return false; }
        std::atomic<int> reads { 0 };
        std::atomic<bool> held { false };

    private:
        std::shared_ptr<orderindex::FolderSource> m_local;
        std::chrono::milliseconds m_pause;
    };

    // A folder of n orders of their own, beside the fixtures' folder.
    static bool fillFolder(const QString& path, int n)
    {
        const QByteArray bytes
            = orderfile::encode(orderfixtures::order(orderfixtures::Sample::Complete)).bytes;
        for (int i = 0; i < n; ++i) {
            QFile f(path + QStringLiteral("/6.25Order%1.DAT").arg(i));
            if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
                return false;
        }
        return true;
    }

    platform::Folder folder() const { return platform::Folder::open(QFile::encodeName(m_dir->path())); }

private slots:
    void init()
    {
        platform::clock::setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        m_dir.emplace();
        QVERIFY(m_dir->isValid());
        OrderSnapshot a = order(QStringLiteral("Adams"), QStringLiteral("6/24/2026"),
            QStringLiteral("4:00:00 PM"), QStringLiteral("6/25/2026"), QStringLiteral("2:15 PM"));
        QVERIFY(put(QStringLiteral("6.24Adams.DAT"), a));
        OrderSnapshot b = order(QStringLiteral("Baker"), QStringLiteral("6/25/2026"),
            QStringLiteral("9:00:00 AM"), QStringLiteral("06/25/2026"), QStringLiteral("10:30 AM"));
        b.txtDELAddress.clear();
        b.cmbcontacttypeListIndex = 1;
        b.List1 = QStringList { QStringLiteral("Corsage") };
        b.List2 = QStringList { QStringLiteral("20") };
        b.txtADDTotal = QStringLiteral("20");
        QVERIFY(put(QStringLiteral("6.25Baker.DAT"), b));
        OrderSnapshot c = order(QStringLiteral("Clark"), QStringLiteral("6/25/2026"),
            QStringLiteral("9:00:00 AM"), QStringLiteral("June 25, 2026"), QStringLiteral("after lunch"));
        c.txtADDTotal = QStringLiteral("N/A");
        c.occasion.clear();
        QVERIFY(put(QStringLiteral("6.25Clark.DAT"), c));
        QVERIFY(put(QStringLiteral("6.25Dunn.DAT"),
            order(QStringLiteral("Dunn"), QStringLiteral("6/25/2026"), QStringLiteral("8:00:00 AM"),
                QStringLiteral("Jun 26"), QStringLiteral("noon"))));
        QVERIFY(put(QStringLiteral("6.25Evans.DAT"),
            order(QStringLiteral("Evans"), QStringLiteral("6/25/2026"), QStringLiteral("1pm"),
                QStringLiteral("soon"), QStringLiteral("2pm"))));
        // What cannot be read as an order.
        QFile garbage(m_dir->filePath(QStringLiteral("garbage.DAT")));
        QVERIFY(garbage.open(QIODevice::WriteOnly) && garbage.write("hello\r\n") == 7);
        garbage.close();
        QVERIFY(
            ::mkfifo(QFile::encodeName(m_dir->filePath(QStringLiteral("fifo.DAT"))).constData(), 0600) == 0);
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("folder.DAT")));
        QVERIFY(QFile::link(QStringLiteral("6.24Adams.DAT"), m_dir->filePath(QStringLiteral("link.DAT"))));
        QFile big(m_dir->filePath(QStringLiteral("big.DAT")));
        QVERIFY(big.open(QIODevice::WriteOnly) && big.resize(20 * 1024 * 1024));
        big.close();
        // Not named like an order file: not listed at all.
        QFile notes(m_dir->filePath(QStringLiteral("notes.txt")));
        QVERIFY(notes.open(QIODevice::WriteOnly));
    }

    void cleanup() { m_dir.reset(); }

    void listing_data()
    {
        QTest::addColumn<int>("choice");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("totals");
        QTest::addColumn<QStringList>("byContactType");
        QTest::addColumn<QStringList>("notADate");
        const QString adams
            = "2:15 PM|Adams's friend|4 Oak Ave|Dozen red roses +2 more|Birthday|Wire in|98.15|6.24Adams.DAT";
        const QString baker = "10:30 AM|Baker's friend|Pickup|Corsage|Birthday|Phone in|20|6.25Baker.DAT";
        const QString clark
            = "after lunch|Clark's friend|4 Oak Ave|Dozen red roses +2 more||Wire in|N/A|6.25Clark.DAT";
        QTest::newRow("deliveries today: by time, a time that is none last")
            << int(Choice::DeliveriesOn) << QDate(2026, 6, 25) << QStringList { baker, adams, clark }
            << "3 118.15 [6.25Clark.DAT]"
            << QStringList { "Phone in 1 20 []", "Wire in 2 98.15 [6.25Clark.DAT]" }
            << QStringList { "6.25Evans.DAT: its delivery date \"soon\" is not a date" };
        QTest::newRow("deliveries tomorrow, without a year")
            << int(Choice::DeliveriesOn) << QDate(2026, 6, 26)
            << QStringList { "noon|Dunn's friend|4 Oak Ave|Dozen red roses +2 more|Birthday|Wire "
                             "in|98.15|6.25Dunn.DAT" }
            << "1 98.15 []" << QStringList { "Wire in 1 98.15 []" }
            << QStringList { "6.25Evans.DAT: its delivery date \"soon\" is not a date" };
        QTest::newRow("orders taken today: ties by the file's name")
            << int(Choice::OrdersTakenOn) << QDate(2026, 6, 25)
            << QStringList { "8:00:00 AM|Dunn's friend|4 Oak Ave|Dozen red roses +2 more|Birthday|Wire "
                             "in|98.15|6.25Dunn.DAT",
                   "9:00:00 AM|Baker's friend|Pickup|Corsage|Birthday|Phone in|20|6.25Baker.DAT",
                   "9:00:00 AM|Clark's friend|4 Oak Ave|Dozen red roses +2 more||Wire in|N/A|6.25Clark.DAT",
                   "1pm|Evans's friend|4 Oak Ave|Dozen red roses +2 more|Birthday|Wire "
                   "in|98.15|6.25Evans.DAT" }
            << "4 216.3 [6.25Clark.DAT]"
            << QStringList { "Phone in 1 20 []", "Wire in 3 196.3 [6.25Clark.DAT]" } << QStringList {};
        QTest::newRow("a day without orders")
            << int(Choice::DeliveriesOn) << QDate(2026, 7, 4) << QStringList {} << "0 0 []" << QStringList {}
            << QStringList { "6.25Evans.DAT: its delivery date \"soon\" is not a date" };
    }

    void listing()
    {
        QFETCH(int, choice);
        QFETCH(QDate, date);
        QFETCH(QStringList, rows);
        QFETCH(QString, totals);
        QFETCH(QStringList, byContactType);
        QFETCH(QStringList, notADate);
        orderindex::OrderIndex index;
        index.setFolder(platform::Folder::open(QFile::encodeName(m_dir->path())));
        QTRY_VERIFY_WITH_TIMEOUT(index.isComplete(), 5000);
        QCOMPARE(index.filesFound(), 10);
        const daylist::Day d = day(index, Choice(choice), date);
        QCOMPARE(this->rows(d), rows);
        const auto text = [](const daylist::Totals& t) {
            return QStringLiteral("%1 %2 [%3]")
                .arg(t.count)
                .arg(t.sum)
                .arg(t.notNumbers.join(QLatin1Char(',')));
        };
        QCOMPARE(text(d.totals), totals);
        QStringList by;
        for (const daylist::Totals& t : d.byContactType)
            by.append(t.contactType + QLatin1Char(' ') + text(t));
        QCOMPARE(by, byContactType);
        QCOMPARE(problems(d.notADate), notADate);
        // The day as the Deliveries window takes it, from the index's records by day: the same.
        const daylist::Day kept = daylist::listDay(index.store(), Choice(choice), date);
        QCOMPARE(this->rows(kept), rows);
        QCOMPARE(text(kept.totals), totals);
        QCOMPARE(problems(kept.notADate), notADate);
        QCOMPARE(problems(kept.unreadable), problems(d.unreadable));
        QCOMPARE(problems(d.unreadable),
            (QStringList { "big.DAT: it is larger (20971520 bytes) than any order file could be",
                "fifo.DAT: it is not a plain file (it is a pipe, a device or a socket)",
                "folder.DAT: it is a folder, not a file",
                "garbage.DAT: it is not a whole order file: line 2: expected the line \" ***STARTING MULTI "
                "LISTING***\" "
                "at line 36 or 37; found the end of the file after 1 lines: the file is cut short",
                "link.DAT: it is a symbolic link" }));
        // Nothing was written into the folder.
        QCOMPARE(QDir(m_dir->path())
                     .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
                     .size(),
            11);
    }

    // What the index keeps of an order is its file's texts, character for character (those of
    // Windows-1252 beyond ASCII included), whether read alone or in a listing of the folder; the
    // file's identity is the same both ways.
    void entryHoldsTheFileTexts_data()
    {
        QTest::addColumn<bool>("withOccasion");
        QTest::addColumn<bool>("withItems");
        QTest::newRow("every field, letters beyond ASCII") << true << true;
        QTest::newRow("no card occasion, no items") << false << false;
    }

    void entryHoldsTheFileTexts()
    {
        QFETCH(bool, withOccasion);
        QFETCH(bool, withItems);
        OrderSnapshot o = orderfixtures::order(orderfixtures::Sample::Complete);
        QList<QString*> kept { &o.txtSENCustomer, &o.txtSENAddress, &o.txtSENCity, &o.txtSENState,
            &o.txtSENZip, &o.txtSENHomePH, &o.txtSENWorkPH, &o.txtDELDevliverto, &o.txtDELAddress,
            &o.txtDELCity, &o.txtDELState, &o.txtDELZip, &o.txtDELHomePH, &o.txtDELWorkPH,
            &o.txtDELDirections, &o.txtDELSpecial, &o.txtSENTime, &o.txtDELDTime, &o.txtADDTotal,
            &o.txtPAYFloristName, &o.txtPAYFloristCity };
        for (qsizetype i = 0; i < kept.size(); ++i)
            *kept[i] = QStringLiteral("Jos\u00e9 \u20ac%1 \u2019\u00f1\u00bd\u0178 end").arg(i);
        o.txtSENDate = QStringLiteral("6/24/2026");
        o.txtDELDDate = QStringLiteral("6/25/2026");
        if (!withOccasion)
            o.occasion.clear();
        o.List1 = withItems ? QStringList { QStringLiteral("Cr\u00e8me ros\u00e9s \u2013 \u20ac"), "Fern" }
                            : QStringList {};
        o.List2 = withItems ? QStringList { "10", "2" } : QStringList {};
        QVERIFY(put(QStringLiteral("6.24Jose.DAT"), o));

        const platform::Folder folder = platform::Folder::open(QFile::encodeName(m_dir->path()));
        const orderindex::Reading alone
            = orderindex::readEntry(folder.descriptor(), "6.24Jose.DAT", platform::clock::locale());
        QVERIFY(alone.entry);
        const orderindex::Entry& e = *alone.entry;
        const QStringList got { e.senCustomer, e.senAddress, e.senCity, e.senState, e.senZip, e.senHomePH,
            e.senWorkPH, e.delDeliverTo, e.delAddress, e.delCity, e.delState, e.delZip, e.delHomePH,
            e.delWorkPH, e.delDirections, e.delSpecial, e.orderTimeText, e.deliveryTimeText, e.total,
            e.payFloristName, e.payFloristCity };
        for (qsizetype i = 0; i < kept.size(); ++i)
            QCOMPARE(got.at(i), *kept.at(i));
        QCOMPARE(e.orderDateText, o.txtSENDate);
        QCOMPARE(e.deliveryDateText, o.txtDELDDate);
        QCOMPARE(e.orderDate, std::optional<QDate>(QDate(2026, 6, 24)));
        QCOMPARE(e.deliveryDate, std::optional<QDate>(QDate(2026, 6, 25)));
        QCOMPARE(e.occasion, o.occasion);
        QCOMPARE(e.itemCount, int(o.List1.size()));
        QCOMPARE(e.firstItem, withItems ? o.List1.constFirst() : QString());
        QCOMPARE(e.contactType, o.cmbcontacttypeListIndex);

        orderindex::OrderIndex index;
        index.setFolder(folder);
        QTRY_VERIFY_WITH_TIMEOUT(index.isComplete(), 5000);
        const QList<orderindex::Entry> listed = index.entries();
        const auto at = std::find_if(listed.cbegin(), listed.cend(),
            [](const orderindex::Entry& l) { return l.file.name == "6.24Jose.DAT"; });
        QVERIFY(at != listed.cend());
        QVERIFY(at->file == e.file);
        QCOMPARE(at->senCustomer, e.senCustomer);
        QCOMPARE(at->firstItem, e.firstItem);
        QCOMPARE(at->total, e.total);
    }

    // The same file listed in another locale reads its dates by that locale (what a listing
    // remembers of the texts it read is its locale's alone).
    void listingInAnotherLocale()
    {
        QVERIFY(put(QStringLiteral("6.07Gray.DAT"),
            order(QStringLiteral("Gray"), QStringLiteral("6/7/2026"), QStringLiteral("9:00:00 AM"),
                QStringLiteral("6/8/2026"), QStringLiteral("noon"))));
        const std::shared_ptr<orderindex::FolderSource> source = orderindex::localSource(folder());
        const std::atomic<bool> go { false };
        QList<qint32> days;
        for (const QLocale& locale : { QLocale(QLocale::English, QLocale::UnitedStates),
                 QLocale(QLocale::English, QLocale::UnitedKingdom) }) {
            const orderindex::ScanResult r
                = orderindex::scanFolder(*source, orderindex::Store(), go, {}, locale);
            const orderindex::Record* gray = r.store.find("6.07Gray.DAT");
            QVERIFY(gray && gray->isOrder());
            const std::optional<QDate> expected
                = platform::clock::readDate(QStringLiteral("6/8/2026"), QDate(2026, 6, 7), locale);
            QVERIFY(expected);
            QCOMPARE(gray->deliveryDate(), expected);
            days.append(gray->deliveryDay());
        }
        QVERIFY(days.at(0) != days.at(1));
    }

    // A file the program may not read is listed with that reason (as another user than root,
    // who reads every file).
    void fileWithoutPermission()
    {
        const QString path = m_dir->filePath(QStringLiteral("6.25Locked.DAT"));
        QVERIFY(put(QStringLiteral("6.25Locked.DAT"), orderfixtures::order(orderfixtures::Sample::Complete)));
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0) == 0);
        const passwd* nobody = ::getpwnam("nobody");
        if (!nobody)
            QSKIP("no user nobody to read the file as");
        QVERIFY(::chmod(QFile::encodeName(m_dir->path()).constData(), 0755) == 0);
        const platform::Folder folder = platform::Folder::open(QFile::encodeName(m_dir->path()));
        const uid_t previous = uid_t(::setfsuid(nobody->pw_uid));
        const orderindex::Reading read
            = orderindex::readEntry(folder.descriptor(), "6.25Locked.DAT", QLocale::c());
        ::setfsuid(previous);
        QVERIFY(!read.entry);
        QCOMPARE(read.reason, QStringLiteral("the program is not allowed to read it"));
    }

    // Orders saved, replaced and removed while the index is open show within two seconds.
    void followsTheFolder()
    {
        orderindex::OrderIndex index;
        index.setFolder(platform::Folder::open(QFile::encodeName(m_dir->path())));
        QTRY_VERIFY_WITH_TIMEOUT(index.isComplete(), 5000);
        QVERIFY(index.followsChanges());
        const auto deliveredToday
            = [&] { return rows(day(index, Choice::DeliveriesOn, m_today)).join(QLatin1Char('\n')); };
        QVERIFY(put(QStringLiteral("6.25Fox.DAT"),
            order(QStringLiteral("Fox"), QStringLiteral("6/25/2026"), QStringLiteral("9:00 AM"),
                QStringLiteral("6/25/2026"), QStringLiteral("8:00 AM"))));
        QTRY_VERIFY_WITH_TIMEOUT(deliveredToday().startsWith(QStringLiteral("8:00 AM|Fox's friend")), 2000);
        // Adams's delivery moves to the morning.
        QVERIFY(put(QStringLiteral("6.24Adams.DAT"),
            order(QStringLiteral("Adams"), QStringLiteral("6/24/2026"), QStringLiteral("4:00:00 PM"),
                QStringLiteral("6/25/2026"), QStringLiteral("7:45 AM"))));
        QTRY_VERIFY_WITH_TIMEOUT(deliveredToday().startsWith(QStringLiteral("7:45 AM|Adams's friend")), 2000);
        QVERIFY(QFile::remove(m_dir->filePath(QStringLiteral("6.25Baker.DAT"))));
        QTRY_VERIFY_WITH_TIMEOUT(!deliveredToday().contains(QStringLiteral("Baker")), 2000);
        QCOMPARE(day(index, Choice::DeliveriesOn, m_today).rows.size(), 3);
    }

    // The scan as a plain function, on this thread: a second scan with what the first knew reads
    // no file again, only one whose identity changed; a stop flag ends it, and it says so. Status
    // files beside the orders are not looked at.
    void scanReadsOnlyWhatChanged()
    {
        // A status file beside an order is neither an order nor a file that cannot be read as one.
        QFile status(m_dir->filePath(QStringLiteral("6.25Baker.DAT.status")));
        QVERIFY(status.open(QIODevice::WriteOnly) && status.write("2026-06-25 10:05\ttaken\tMS\t\r\n") > 0);
        status.close();
        SlowSource source(folder(), std::chrono::milliseconds(0));
        const std::atomic<bool> go { false };
        QList<int> looked;
        const orderindex::ScanResult first = orderindex::scanFolder(
            source, orderindex::Store(), go, [&](int n, int) { looked.append(n); },
            QLocale(QLocale::English, QLocale::UnitedStates));
        QVERIFY(!first.stopped);
        QCOMPARE(first.found, 10);
        QCOMPARE(first.store.size(), 10);
        // The FIFO and the folder are looked at but never opened as files to read.
        const int readFirst = source.reads;
        QCOMPARE(first.read, 10);
        const orderindex::ScanResult again = orderindex::scanFolder(
            source, first.store, go, {}, QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(again.read, 0);
        QCOMPARE(source.reads, readFirst);
        QVERIFY(put(QStringLiteral("6.25Clark.DAT"),
            order(QStringLiteral("Clark"), QStringLiteral("6/25/2026"), QStringLiteral("9:00:00 AM"),
                QStringLiteral("6/26/2026"), QStringLiteral("noon"))));
        const orderindex::ScanResult third = orderindex::scanFolder(
            source, again.store, go, {}, QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(third.read, 1);
        QCOMPARE(third.store.on(orderindex::Store::Day::Delivered, qint32(QDate(2026, 6, 26).toJulianDay()))
                     .size(),
            2);

        const std::atomic<bool> stop { true };
        const orderindex::ScanResult stopped = orderindex::scanFolder(
            source, orderindex::Store(), stop, {}, QLocale(QLocale::English, QLocale::UnitedStates));
        QVERIFY(stopped.stopped);
        QCOMPARE(stopped.store.size(), 0);
    }

    // A new folder or a refresh while a scan is under way stops it at once: the scan before reads
    // no more, its progress is never shown for the new folder, and the index ends complete with
    // what the folder holds.
    void scanStoppedMidway_data()
    {
        QTest::addColumn<bool>("newFolder");
        QTest::newRow("another folder") << true;
        QTest::newRow("a refresh") << false;
    }
    void scanStoppedMidway()
    {
        QFETCH(bool, newFolder);
        QTemporaryDir big;
        QVERIFY(fillFolder(big.path(), 400));
        const platform::Folder bigFolder = platform::Folder::open(QFile::encodeName(big.path()));
        auto slow = std::make_shared<SlowSource>(bigFolder, std::chrono::milliseconds(2));
        orderindex::OrderIndex index;
        index.setSource(bigFolder, slow);
        QTRY_VERIFY_WITH_TIMEOUT(slow->reads > 20, 5000);
        QVERIFY(!index.isComplete());
        QList<std::pair<int, int>> shown;
        connect(&index, &orderindex::OrderIndex::progress, this, [&](int read, int found) {
            shown.append({ read, found });
        });
        auto next
            = std::make_shared<SlowSource>(newFolder ? folder() : bigFolder, std::chrono::milliseconds(0));
        if (newFolder)
            index.setSource(folder(), next);
        else
            index.setSource(bigFolder, next);
        QTRY_VERIFY_WITH_TIMEOUT(index.isComplete(), 5000);
        const int before = slow->reads;
        QTest::qWait(50);
        // At most the reads the workers were in.
        QVERIFY2(slow->reads - before <= orderindex::scanWorkers(),
            qPrintable(QString::number(slow->reads - before)));
        QVERIFY(slow->reads < 400);
        const int found = newFolder ? 10 : 400;
        QCOMPARE(index.filesFound(), found);
        for (const auto& [read, of] : std::as_const(shown))
            QCOMPARE(of, found);
        QCOMPARE(index.entries().size() + index.unreadable().size(), newFolder ? 10 : 400);
        if (!newFolder) {
            // A refresh by the index's own call, with the same source.
            slow->reads = 0;
            auto again = std::make_shared<SlowSource>(bigFolder, std::chrono::milliseconds(2));
            index.setSource(bigFolder, again);
            QTRY_VERIFY_WITH_TIMEOUT(again->reads > 20, 5000);
            index.refresh();
            QTRY_VERIFY_WITH_TIMEOUT(index.isComplete(), 10000);
            QCOMPARE(index.entries().size(), 400);
        }
    }

    // The end of the program stops a scan within 100 ms; one blocked in a read that does not end
    // (a share that hangs) is not waited for.
    void closingMidScan_data()
    {
        QTest::addColumn<bool>("hangs");
        QTest::newRow("a folder that answers") << false;
        QTest::newRow("a share that hangs") << true;
    }
    void closingMidScan()
    {
        QFETCH(bool, hangs);
        QTemporaryDir big;
        QVERIFY(fillFolder(big.path(), 400));
        const platform::Folder bigFolder = platform::Folder::open(QFile::encodeName(big.path()));
        auto slow = std::make_shared<SlowSource>(bigFolder, std::chrono::milliseconds(2));
        slow->held = hangs;
        auto index = std::make_unique<orderindex::OrderIndex>();
        index->setSource(bigFolder, slow);
        QTRY_VERIFY_WITH_TIMEOUT(slow->reads > (hangs ? 0 : 20), 5000);
        QElapsedTimer closing;
        closing.start();
        index.reset();
        QVERIFY2(closing.elapsed() < 150, qPrintable(QString::number(closing.elapsed())));
        const int left = slow->reads;
        slow->held = false;
        QTest::qWait(50);
        QVERIFY(slow->reads - left <= orderindex::scanWorkers());
    }

    // A file rewritten in place by another program (no rename) is read again.
    void fileRewrittenInPlace()
    {
        orderindex::OrderIndex index;
        index.setFolder(folder());
        QTRY_VERIFY_WITH_TIMEOUT(index.isComplete(), 5000);
        QVERIFY(index.followsChanges());
        QFile file(m_dir->filePath(QStringLiteral("6.25Baker.DAT")));
        QVERIFY(file.open(QIODevice::ReadWrite | QIODevice::Truncate));
        const OrderSnapshot moved = order(QStringLiteral("Baker"), QStringLiteral("6/25/2026"),
            QStringLiteral("9:00:00 AM"), QStringLiteral("6/27/2026"), QStringLiteral("10:30 AM"));
        QVERIFY(file.write(orderfile::encode(moved).bytes) > 0);
        file.close();
        QTRY_COMPARE_WITH_TIMEOUT(day(index, Choice::DeliveriesOn, QDate(2026, 6, 27)).rows.size(), 1, 2000);
    }

    // Files named to be read again (a save's own, the names of a change notice) are read, whether
    // one small file (read at once) or more or a large one (on a worker), a file gone included;
    // what changed is told afterwards, never inside the call.
    void namedFilesReadAgain_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<bool>("large");
        QTest::addColumn<bool>("removed");
        QTest::newRow("one small file") << QStringList { "6.25Baker.DAT" } << false << false;
        QTest::newRow("two files") << QStringList { "6.25Baker.DAT", "6.25Dunn.DAT" } << false << false;
        QTest::newRow("one large file") << QStringList { "6.25Baker.DAT" } << true << false;
        QTest::newRow("one file gone") << QStringList { "6.25Baker.DAT" } << false << true;
    }

    void namedFilesReadAgain()
    {
        QFETCH(QStringList, names);
        QFETCH(bool, large);
        QFETCH(bool, removed);
        orderindex::OrderIndex::setWatcher([](const platform::Folder&, QObject*) { return nullptr; });
        orderindex::OrderIndex index;
        index.setFolder(folder());
        QTRY_VERIFY_WITH_TIMEOUT(index.isComplete(), 5000);
        QByteArrayList named;
        for (const QString& name : names) {
            OrderSnapshot moved = order(name.mid(4, name.size() - 8), QStringLiteral("6/25/2026"),
                QStringLiteral("9:00:00 AM"), QStringLiteral("6/27/2026"), QStringLiteral("10:30 AM"));
            if (large)
                moved.txtCARCard = QStringList(3000, QStringLiteral("Happy birthday, with love")).join('\n');
            if (removed)
                QVERIFY(QFile::remove(m_dir->filePath(name)));
            else
                QVERIFY(put(name, moved));
            named.append(QFile::encodeName(name));
        }
        QSignalSpy changed(&index, &orderindex::OrderIndex::changed);
        index.refreshFiles(named);
        QCOMPARE(changed.size(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(changed.size(), 1, 2000);
        QCOMPARE(
            day(index, Choice::DeliveriesOn, QDate(2026, 6, 27)).rows.size(), removed ? 0 : names.size());
        QCOMPARE(index.entries().size(), removed ? 4 : 5);
        orderindex::OrderIndex::setWatcher({});
    }

    // Changes that keep coming closer than the settling wait are still read, at least every two
    // seconds while they last.
    void churnDoesNotStarve()
    {
        orderindex::OrderIndex index;
        index.setFolder(folder());
        QTRY_VERIFY_WITH_TIMEOUT(index.isComplete(), 5000);
        // Saved again and again as a save does: a temporary file renamed over the name.
        QElapsedTimer churn;
        churn.start();
        bool seen = false;
        for (int i = 0; churn.elapsed() < 3500 && !seen; ++i) {
            QVERIFY(put(QStringLiteral("6.25Busy.DAT"),
                order(QStringLiteral("Busy"), QStringLiteral("6/25/2026"), QStringLiteral("9:00 AM"),
                    QStringLiteral("6/28/2026"), QStringLiteral("%1:00 AM").arg(i % 12 + 1))));
            QTest::qWait(50);
            seen = !day(index, Choice::DeliveriesOn, QDate(2026, 6, 28)).rows.isEmpty();
        }
        QVERIFY2(seen, "no change was read while they kept coming");
        QVERIFY(churn.elapsed() < 2600);
    }

    // Where the system gives no change notices (its watches used up), the index looks again every
    // few seconds, and says nothing on the terminal.
    void withoutChangeNotices()
    {
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        orderindex::OrderIndex::setWatcher([](const platform::Folder&, QObject*) { return nullptr; });
        orderindex::OrderIndex index;
        index.setFolder(folder());
        orderindex::OrderIndex::setWatcher({});
        QTRY_VERIFY_WITH_TIMEOUT(index.isComplete(), 5000);
        QVERIFY(!index.followsChanges());
        QVERIFY(put(QStringLiteral("6.25Fox.DAT"),
            order(QStringLiteral("Fox"), QStringLiteral("6/25/2026"), QStringLiteral("9:00 AM"),
                QStringLiteral("6/29/2026"), QStringLiteral("8:00 AM"))));
        QTRY_COMPARE_WITH_TIMEOUT(day(index, Choice::DeliveriesOn, QDate(2026, 6, 29)).rows.size(), 1, 5000);
    }

    // Each order's status file is read with it; a status file that cannot be read (a pipe, other
    // lines) is named on its order, and no status file is ever taken for an order file or listed
    // as one that could not be read. A mark, saved as every mark is, shows within two seconds.
    void readsTheStatusFiles()
    {
        const auto path = [&](const char* name) { return QFile::encodeName(m_dir->filePath(name)); };
        const auto write = [&](const char* name, const QByteArray& bytes) {
            QFile file(QFile::decodeName(path(name)));
            return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
        };
        QVERIFY(write("6.24Adams.DAT.status", "2026-06-25T09:13:00-04:00\tmade\tAB\n"));
        QVERIFY(::mkfifo(path("6.25Clark.DAT.status").constData(), 0600) == 0);
        QVERIFY(write("6.25Dunn.DAT.status", "made\n"));
        QVERIFY(write("6.25Gone.DAT.status", "2026-06-25T09:13:00-04:00\tmade\tAB\n"));
        orderindex::OrderIndex index;
        index.setFolder(platform::Folder::open(QFile::encodeName(m_dir->path())));
        QTRY_VERIFY_WITH_TIMEOUT(index.isComplete(), 5000);
        QCOMPARE(index.filesFound(), 10);
        const auto entry = [&](const QString& name) {
            for (const orderindex::Entry& e : index.entries()) {
                if (e.fileName == name)
                    return e;
            }
            return orderindex::Entry();
        };
        QCOMPARE(orderindex::statusLines(entry("6.24Adams.DAT")).size(), 1);
        QCOMPARE(entry("6.24Adams.DAT").status, orderstatus::Status::Made);
        QCOMPARE(orderindex::statusLines(entry("6.25Baker.DAT")).size(), 0);
        QCOMPARE(entry("6.25Baker.DAT").statusUnreadable, QString());
        QCOMPARE(entry("6.25Clark.DAT").statusUnreadable,
            QStringLiteral("it is not a plain file (it is a pipe, a device or a socket)"));
        QCOMPARE(entry("6.25Dunn.DAT").statusUnreadable,
            QStringLiteral("line 1: it does not hold a time, an event and initials"));
        for (const orderindex::Unreadable& u : index.unreadable())
            QVERIFY2(!u.fileName.contains(QLatin1String(".status")), qPrintable(u.fileName));

        QVERIFY(orderstatus::mark(
                    index.folder(), "6.24Adams.DAT", {}, orderstatus::Event::Reopened, QStringLiteral("EF"))
                    .outcome
            == orderstatus::MarkResult::Marked);
        QTRY_COMPARE_WITH_TIMEOUT(orderindex::statusLines(entry("6.24Adams.DAT")).size(), 2, 2000);
        QCOMPARE(entry("6.24Adams.DAT").status, orderstatus::Status::Taken);
        QVERIFY(QFile::remove(QFile::decodeName(path("6.24Adams.DAT.status"))));
        QTRY_COMPARE_WITH_TIMEOUT(orderindex::statusLines(entry("6.24Adams.DAT")).size(), 0, 2000);
        // A whole look again keeps what it read.
        index.refresh();
        QTRY_VERIFY_WITH_TIMEOUT(index.isComplete(), 5000);
        QCOMPARE(entry("6.25Dunn.DAT").statusUnreadable,
            QStringLiteral("line 1: it does not hold a time, an event and initials"));
    }
};

QTEST_GUILESS_MAIN(TestOrderIndex)
#include "tst_orderindex.moc"
