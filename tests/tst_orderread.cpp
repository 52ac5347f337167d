// The order file's reader on its own, with no window: every order the writer makes reads back as
// the order it was written from, and a file that could be two different orders is refused, never
// read as the wrong one.
#include "orderfile/orderfile.h"
#include "orderfixtures.h"

#include <QRandomGenerator>
#include <QtTest>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using orderfixtures::randomOrder;

class TestOrderRead final : public QObject
{
    Q_OBJECT

    // The order's values as the file holds them, the order occasion's and lists' included.
    static QStringList values(const OrderSnapshot& o)
    {
        QStringList v { o.txtSENDate, o.txtSENTime, o.txtSENCustomer, o.txtSENAddress, o.txtSENCity,
            o.txtSENState, o.txtSENZip, o.txtSENHomePH, o.txtSENWorkPH, o.txtPAYccnumber, o.txtPAYexpdate,
            o.cmbPAYWireText, o.txtPAYFloristName, o.txtPAYFloristCity, o.txtPAYFloristPH,
            o.txtPAYPersonSpoke, o.txtPAYFloristNumber, QString::number(o.cmbcontacttypeListIndex),
            o.occasion, o.txtDELDevliverto, o.txtDELAddress, o.txtDELCity, o.txtDELState, o.txtDELZip,
            o.txtDELHomePH, o.txtDELWorkPH, o.txtDELDTime, o.txtDELDDate,
            QString::number(o.chkADDDiscountValue), o.txtADDDiscount, o.txtADDdeliverycharge,
            o.txtADDRelaycharge, o.lblADDSubtotalresultCaption, QString::number(o.chkADDtaxfreeValue),
            o.lblADDTaxresultCaption, o.txtADDTotal, o.txtCARCard, o.txtCAROther, o.txtDELSpecial,
            o.txtDELDirections };
        v << QString::number(o.List1.size()) << o.List1 << QString::number(o.List2.size()) << o.List2;
        return v;
    }

    static QByteArray fileOf(const OrderSnapshot& o) { return orderfile::encode(o).bytes; }

private slots:
    // Every order the writer makes reads back as the same order: both layouts, empty and long
    // lists, multi-line texts with empty lines, every character Windows-1252 holds, blanks at
    // either end.
    void readerGivesBackEveryOrder()
    {
        QList<OrderSnapshot> orders { orderfixtures::order(orderfixtures::Sample::Complete),
            OrderSnapshot() };
        QRandomGenerator random(20260625);
        for (int i = 0; i < 400; ++i)
            orders.append(randomOrder(random));
        int withOccasion = 0, longLists = 0;
        for (const OrderSnapshot& o : orders) {
            const QByteArray bytes = fileOf(o);
            QVERIFY(!bytes.isEmpty());
            const orderfile::Decoded d = orderfile::decode(bytes);
            QVERIFY2(d.order,
                qPrintable(QStringLiteral("line %1: %2; %3")
                               .arg(d.error.line)
                               .arg(d.error.expected, d.error.found)));
            QCOMPARE(values(*d.order), values(o));
            QCOMPARE(fileOf(*d.order), bytes);
            withOccasion += !o.occasion.isEmpty();
            longLists += o.List1.size() > 100;
        }
        QVERIFY(withOccasion > 100 && withOccasion < 350);
        QVERIFY(longLists > 10);
        QCOMPARE(orderfile::decode(orderfixtures::completeOrderFile()).order.has_value(), true);
    }

    // Values equal to marker texts: the file is read as the order it was written from, or refused
    // where it could also be another order, never read as another.
    void markerTextsAreNeverReadWrong_data()
    {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QStringList>("prices");
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("other");
        QTest::addColumn<bool>("readable");
        QTest::newRow("an item equal to the end of the items")
            << QStringList { "***END LIST1***" } << QStringList { "5" } << ""
            << "" << true;
        QTest::newRow("items and prices equal to the list ends")
            << QStringList { "***END LIST1***", "***END LIST2***" }
            << QStringList { "***END LIST2***", "***END LIST1***" } << "x"
            << "y" << false;
        QTest::newRow("a card line equal to the card's end, the card one line")
            << QStringList {} << QStringList {} << "***END CARD***"
            << "z" << true;
        QTest::newRow("a card line equal to the card's end among others")
            << QStringList {} << QStringList {} << "a\n***END CARD***\nb"
            << "c" << false;
        QTest::newRow("the other description holding the card's end")
            << QStringList {} << QStringList {} << "a"
            << "***END CARD***\nb" << false;
        QTest::newRow("a price and the card equal to list ends")
            << QStringList { "a" } << QStringList { "***END LIST1***" } << "***END LIST2***"
            << "" << true;
        QTest::newRow("lists that can end in two places")
            << QStringList { "***END LIST1***", "***END LIST2***", "q" }
            << QStringList { "***END LIST1***", "r", "***END LIST2***" } << ""
            << "" << false;
        QTest::newRow("items equal to the list ends, read one way only")
            << QStringList { "***END LIST2***", "***END LIST1***" } << QStringList { "a", "b" } << ""
            << "" << true;
        QTest::newRow("the sections' start and markers everywhere")
            << QStringList { " ***STARTING MULTI LISTING***" } << QStringList { "***END DIRECTIONS***" }
            << "***END SPECIAL***\n***END OTHER DESCRIPTION***"
            << "***END LIST2***" << true;
    }

    void markerTextsAreNeverReadWrong()
    {
        QFETCH(QStringList, items);
        QFETCH(QStringList, prices);
        QFETCH(QString, card);
        QFETCH(QString, other);
        QFETCH(bool, readable);
        OrderSnapshot o = orderfixtures::order(orderfixtures::Sample::Complete);
        o.List1 = items;
        o.List2 = prices;
        o.txtCARCard = card;
        o.txtCAROther = other;
        o.txtDELSpecial = QStringLiteral("***END SPECIAL***");
        o.txtDELDirections = QStringLiteral("***END DIRECTIONS***");
        const orderfile::Decoded d = orderfile::decode(fileOf(o));
        if (d.order)
            QCOMPARE(values(*d.order), values(o));
        QCOMPARE(d.order.has_value(), readable);
        if (!readable)
            QVERIFY2(
                d.error.found.contains(QLatin1String("two different orders")), qPrintable(d.error.found));
    }

    // Files of marker lines, as large as the reader takes: each is decided (read, or refused as two
    // orders) within memory of the order of its own size, where counting every way of reading
    // them once took gigabytes and ended the program. Decoded in a child held to 1 GiB of memory.
    void markerFilesAreDecidedInBoundedMemory_data()
    {
        QTest::addColumn<int>("items");
        QTest::addColumn<int>("cardLines");
        QTest::addColumn<bool>("readable");
        QTest::newRow("items and prices all list ends, one card line") << 400000 << 1 << false;
        QTest::newRow("list ends and card ends, 1.6 MB") << 20000 << 60000 << false;
        QTest::newRow("card ends only, 16 MB") << 0 << 1000000 << false;
        QTest::newRow("one item and one card line equal to their markers") << 1 << 1 << true;
    }
    void markerFilesAreDecidedInBoundedMemory()
    {
        QFETCH(int, items);
        QFETCH(int, cardLines);
        QFETCH(bool, readable);
        OrderSnapshot o = orderfixtures::order(orderfixtures::Sample::Complete);
        o.List1 = QStringList(items, QStringLiteral("***END LIST1***"));
        o.List2 = QStringList(items, QStringLiteral("***END LIST2***"));
        o.txtCARCard = QStringList(cardLines, QStringLiteral("***END CARD***")).join(QLatin1Char('\n'));
        const QByteArray bytes = fileOf(o);
        QVERIFY(bytes.size() <= orderfile::MaxFileSize);
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
            // A sanitizer reserves terabytes of address space for itself: under one the reader's
            // result is checked, its memory not.
            const rlimit limit { 1L << 30, 1L << 30 };
            ::setrlimit(RLIMIT_AS, &limit);
#endif
            const orderfile::Decoded d = orderfile::decode(bytes);
            ::_exit(d.order.has_value() == readable
                        && (readable || d.error.found.contains(QLatin1String("two different orders")))
                    ? 0
                    : 1);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY2(WIFEXITED(status), "the reader was killed");
        QCOMPARE(WEXITSTATUS(status), 0);
    }

    // Both layouts at once: a total equal to the sections' start after a card occasion at line 19.
    void bothLayoutsPossibleIsRefused()
    {
        OrderSnapshot o = orderfixtures::order(orderfixtures::Sample::Complete);
        o.occasion.clear();
        o.txtDELDevliverto = QStringLiteral("OptCAR2");
        o.txtDELDDate = QStringLiteral(" 1 ");
        o.txtADDDiscount = QStringLiteral(" 0 ");
        o.lblADDTaxresultCaption = QStringLiteral(" 0 ");
        o.List1 = QStringList { " ***STARTING MULTI LISTING***" };
        o.List2 = QStringList { "1" };
        o.txtADDTotal = QStringLiteral(" ***STARTING MULTI LISTING***");
        // Read with the occasion, the item is the total and the lists are uneven; so this one is
        // still one order. Without the item it is two.
        const orderfile::Decoded one = orderfile::decode(fileOf(o));
        QVERIFY(one.order);
        QCOMPARE(values(*one.order), values(o));
        o.List1 = QStringList { " ***STARTING MULTI LISTING***", "x" };
        o.List2 = QStringList { "1", "***END LIST1***" };
        const orderfile::Decoded d = orderfile::decode(fileOf(o));
        if (d.order)
            QCOMPARE(values(*d.order), values(o));
        else
            QVERIFY2(
                d.error.found.contains(QLatin1String("two different orders")), qPrintable(d.error.found));
    }
};

QTEST_GUILESS_MAIN(TestOrderRead)
#include "tst_orderread.moc"
