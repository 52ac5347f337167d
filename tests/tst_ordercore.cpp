// The order check and the order printout below the forms, without a window: the chain's findings
// (message, title, focus) on orders as data, and the printout's statements on a recording surface.
#include "modules/orderprintout.h"
#include "modules/sfile.h"
#include "orderfile/orderfields.h"
#include "orderfixtures.h"
#include "platform/surface/printsurface.h"

#include <QtTest>

using orderfields::Check;
Q_DECLARE_METATYPE(orderfields::Check)
Q_DECLARE_METATYPE(OrderSnapshot)

namespace {
constexpr Check Sender = Check::Sender;
constexpr Check Wire = Check::Wire;
constexpr Check Delivery = Check::Delivery;

// The complete order with every field the check asks for, and a wire type.
OrderSnapshot checkedOrder()
{
    return orderfixtures::order(orderfixtures::Sample::Complete,
        { { "txtSENWorkPH", "304-555-0102" }, { "txtDELWorkPH", "304-555-0198" }, { "cmbPAYWire", 1 } });
}

QString& text(OrderSnapshot& o, const QString& control)
{
    for (const orderfields::Field& f : orderfields::fields()) {
        if (QLatin1String(f.control) == control && f.member.text)
            return o.*f.member.text;
    }
    qFatal("no text field %s", qPrintable(control));
}

QStringList shown(const QList<platform::Notice>& notices)
{
    QStringList out;
    for (const platform::Notice& n : notices)
        out.append(QStringLiteral("%1 [%2] -> %3%4")
                       .arg(n.text, n.title, n.focus, n.reveal ? QStringLiteral(" (revealed)") : QString()));
    return out;
}
} // namespace

class TestOrderCore : public QObject
{
    Q_OBJECT

private slots:
    void completeOrderPasses() { QCOMPARE(shown(Sfile::CheckOrderInfo(checkedOrder())), QStringList()); }

    void requiredField_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("message");
        QTest::addColumn<Check>("part");
        // clang-format off
        QTest::newRow("txtSENDate") << QStringLiteral("txtSENDate") << QStringLiteral("You Must enter the Order Date") << Sender;
        QTest::newRow("txtSENTime") << QStringLiteral("txtSENTime") << QStringLiteral("You Must enter the Order Time") << Sender;
        QTest::newRow("txtSENCustomer") << QStringLiteral("txtSENCustomer") << QStringLiteral("You Must enter the Customer's Name") << Sender;
        QTest::newRow("txtSENAddress") << QStringLiteral("txtSENAddress") << QStringLiteral("You Must enter the Customer's Address") << Sender;
        QTest::newRow("txtSENCity") << QStringLiteral("txtSENCity") << QStringLiteral("You Must enter the City") << Sender;
        QTest::newRow("txtSENState") << QStringLiteral("txtSENState") << QStringLiteral("You Must enter the State") << Sender;
        QTest::newRow("txtSENZip") << QStringLiteral("txtSENZip") << QStringLiteral("You Must enter the Zip") << Sender;
        QTest::newRow("txtSENHomePH") << QStringLiteral("txtSENHomePH") << QStringLiteral("You Must enter the Home Phone Number") << Sender;
        QTest::newRow("txtSENWorkPH") << QStringLiteral("txtSENWorkPH") << QStringLiteral("You Must enter the Work Phone Number") << Sender;
        QTest::newRow("txtPAYFloristName") << QStringLiteral("txtPAYFloristName") << QStringLiteral("You Must enter the FloralShop Name") << Wire;
        QTest::newRow("txtPAYFloristCity") << QStringLiteral("txtPAYFloristCity") << QStringLiteral("You Must enter the FloralShop City") << Wire;
        QTest::newRow("txtPAYFloristPH") << QStringLiteral("txtPAYFloristPH") << QStringLiteral("You Must enter the FloralShop Phone Number") << Wire;
        QTest::newRow("txtPAYPersonSpoke") << QStringLiteral("txtPAYPersonSpoke") << QStringLiteral("You Must enter the FloralShop Employee spoken to") << Wire;
        QTest::newRow("txtPAYFloristNumber") << QStringLiteral("txtPAYFloristNumber") << QStringLiteral("You Must enter the FloralShop Number") << Wire;
        QTest::newRow("txtDELDevliverto") << QStringLiteral("txtDELDevliverto") << QStringLiteral("You Must enter the Delivery Reciepient") << Delivery;
        QTest::newRow("txtDELAddress") << QStringLiteral("txtDELAddress") << QStringLiteral("You Must enter the Delivery Address") << Delivery;
        QTest::newRow("txtDELCity") << QStringLiteral("txtDELCity") << QStringLiteral("You Must enter the Delivery City") << Delivery;
        QTest::newRow("txtDELState") << QStringLiteral("txtDELState") << QStringLiteral("You Must enter the Delivery State") << Delivery;
        QTest::newRow("txtDELZip") << QStringLiteral("txtDELZip") << QStringLiteral("You Must enter the Delivery Zip") << Delivery;
        QTest::newRow("txtDELHomePH") << QStringLiteral("txtDELHomePH") << QStringLiteral("You Must enter the Delivery Home Phone Number") << Delivery;
        QTest::newRow("txtDELWorkPH") << QStringLiteral("txtDELWorkPH") << QStringLiteral("You Must enter the Delivery Work Phone Number") << Delivery;
        QTest::newRow("txtDELDTime") << QStringLiteral("txtDELDTime") << QStringLiteral("You Must enter the Delivery Time") << Delivery;
        QTest::newRow("txtDELDDate") << QStringLiteral("txtDELDDate") << QStringLiteral("You Must enter the Delivery Date") << Delivery;
        // clang-format on
    }

    // Each required field empty on an order otherwise complete: its message, once, with the focus
    // on it; a wire detail only on a wire order.
    void requiredField()
    {
        QFETCH(QString, control);
        QFETCH(QString, message);
        QFETCH(Check, part);
        OrderSnapshot order = checkedOrder();
        text(order, control).clear();
        const QList<platform::Notice> found = Sfile::CheckOrderInfo(order);
        QCOMPARE(shown(found), QStringList { message + QStringLiteral(" [PLX Stemledger] -> ") + control });
        QCOMPARE(found.first().style, int(platform::vbOKOnly));
        if (part == Wire) {
            order.cmbcontacttypeListIndex = 1;
            QCOMPARE(shown(Sfile::CheckOrderInfo(order)), QStringList());
        }
    }

    void chain_data()
    {
        QTest::addColumn<OrderSnapshot>("order");
        QTest::addColumn<QStringList>("expected");
        const QString t = QStringLiteral(" [PLX Stemledger] -> ");
        OrderSnapshot o = checkedOrder();
        o.cmbcontacttypeListIndex = -1;
        QTest::newRow("no contact type")
            << o << QStringList { "You Must select the contact type" + t + "cmbcontacttype" };
        for (int type : { 2, 3, 4 }) {
            o = checkedOrder();
            o.cmbcontacttypeListIndex = type;
            o.cmbPAYWireListIndex = -1;
            QTest::addRow("wire type %d, no wire type", type)
                << o << QStringList { "You Must select the Wire type" + t + "cmbPAYWire" };
        }
        o = checkedOrder();
        o.txtPAYFloristName.clear();
        o.txtCARCard.clear();
        QTest::newRow("wire detail, then the card")
            << o
            << QStringList { "You Must enter the FloralShop Name" + t + "txtPAYFloristName",
                   "You Must enter the encloser card text" + t + "txtCARCard" };
        o = checkedOrder();
        o.txtSENCustomer.clear();
        o.txtPAYFloristName.clear();
        QTest::newRow("a sender field stops the chain")
            << o << QStringList { "You Must enter the Customer's Name" + t + "txtSENCustomer" };
        o = checkedOrder();
        o.txtADDDiscount.clear();
        QTest::newRow("discount ticked, no amount")
            << o
            << QStringList { "You Must enter the amount of the discount or uncheck the discount box" + t
                   + "txtADDDiscount (revealed)" };
        o.chkADDDiscountValue = 0;
        QTest::newRow("discount not ticked, no amount") << o << QStringList();
        o = checkedOrder();
        o.txtADDTotal.clear();
        QTest::newRow("discount ticked, no total: the discount's check alone") << o << QStringList();
        o.chkADDDiscountValue = 0;
        QTest::newRow("no total")
            << o
            << QStringList { "The Total must be a valid number. Hit recalculate to have all mark items "
                             "calculated again"
                   + t + "cmdRecalculate" };
    }

    void chain()
    {
        QFETCH(OrderSnapshot, order);
        QFETCH(QStringList, expected);
        QCOMPARE(shown(Sfile::CheckOrderInfo(order)), expected);
    }

    void printout_data()
    {
        QTest::addColumn<bool>("paper");
        QTest::addColumn<int>("contactType");
        QTest::addColumn<QString>("cardLine");
        QTest::addColumn<bool>("wireLines");
        QTest::newRow("preview, wire in") << false << 2 << "4111 1111 1111 1111 | <blanks 6> | 09/27" << true;
        QTest::newRow("paper, wire in") << true << 2 << "**** **** **** 1111 | <blanks 6> | 09/27" << true;
        QTest::newRow("paper, walk in") << true << 0 << "**** **** **** 1111 | <blanks 6> | 09/27" << false;
    }

    void printout()
    {
        QFETCH(bool, paper);
        QFETCH(int, contactType);
        QFETCH(QString, cardLine);
        QFETCH(bool, wireLines);
        OrderSnapshot order = checkedOrder();
        order.cmbcontacttypeListIndex = contactType;
        const Printout p = orderPrintout(order, QDate(2026, 6, 20));
        QCOMPARE(p.jobName, QStringLiteral("6.20  Ren\u00e9e Dubois .DAT"));
        platform::RecordingSurface surface(paper);
        p.print(surface);
        QCOMPARE(surface.font(), QStringLiteral("Verdana"));
        QCOMPARE(surface.fontSize(), 10.0);
        const QStringList& s = surface.statements();
        QCOMPARE(
            s.mid(0, 3), (QStringList { "", "6/20/2026 | <blanks 6> | 9:15:00 AM", "  Ren\u00e9e Dubois " }));
        QCOMPARE(s.at(6), cardLine);
        QCOMPARE(s.contains(QStringLiteral("Petals & Co")), wireLines);
        QVERIFY(s.contains(QStringLiteral("<blanks 6> | Glass vase | <column 55> | 12.50")));
        QCOMPARE(s.last(), QStringLiteral("98.15"));
    }
};

QTEST_GUILESS_MAIN(TestOrderCore)
#include "tst_ordercore.moc"
