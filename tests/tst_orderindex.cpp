#include "modules/daylist.h"
#include "modules/orderindex.h"
#include "orderfile/orderfile.h"
#include "orderfixtures.h"
#include "platform/core/clock.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <pwd.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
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
        QSignalSpy changed(&index, &orderindex::OrderIndex::changed);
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
};

QTEST_GUILESS_MAIN(TestOrderIndex)
#include "tst_orderindex.moc"
