// The order check and the order printout below the forms, without a window: the chain's findings
// (message, title, focus) on orders as data, and the printout's statements on a recording surface.
#include "checkmessages.h"
#include "modules/orderprintout.h"
#include "modules/sfile.h"
#include "orderfile/orderfields.h"
#include "orderfixtures.h"
#include "platform/surface/printsurface.h"

#include <QtTest>

using checkmessages::Part;
// Test data columns need their types known to Qt's meta-type system; the macro has to stand
// outside any namespace.
Q_DECLARE_METATYPE(checkmessages::Part)
Q_DECLARE_METATYPE(OrderSnapshot)

namespace {

// The complete order with every field the check asks for, and a wire type.
OrderSnapshot checkedOrder()
{
    // The sample's contact type is already a wire one, so the wire details are tested unless a row
    // changes it.
    return orderfixtures::order(orderfixtures::Sample::Complete,
        { { "txtSENWorkPH", "304-555-0102" }, { "txtDELWorkPH", "304-555-0198" }, { "cmbPAYWire", 1 } });
}

// Finds the member through the field table and returns a reference into the given order, so
// clearing the result changes that order. Fields that hold no text have no text member and are
// passed over.
QString& text(OrderSnapshot& o, const QString& control)
{
    for (const orderfields::Field& f : orderfields::fields()) {
        if (QLatin1String(f.control) == control && f.member.text)
            return o.*f.member.text;
    }
    // A control missing from the table ends the whole run, not just the row; qFatal does not
    // return, so no value is needed here.
    qFatal("no text field %s", qPrintable(control));
}

// One line for each finding, such as "message [PLX Stemledger] -> txtADDDiscount (revealed)". All
// four values go in with a single arg call, so a percent sign in a message is not taken for a
// place marker. The style is not part of the line.
QStringList shown(const QList<platform::Notice>& notices)
{
    QStringList out;
    for (const platform::Notice& n : notices)
        out.append(QStringLiteral("%1 [%2] -> %3%4")
                       .arg(n.text, n.title, n.focus, n.reveal ? QStringLiteral(" (revealed)") : QString()));
    return out;
}
} // namespace

// The tests work on copies of one order that passes the check, each changed in a field or two, so
// whatever is found comes from that change.
class TestOrderCore : public QObject
{
    Q_OBJECT

private slots:
    // The baseline for the rest: if this fails, the findings expected elsewhere prove little.
    void completeOrderPasses() { QCOMPARE(shown(Sfile::CheckOrderInfo(checkedOrder())), QStringList()); }

    void requiredField_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("message");
        QTest::addColumn<Part>("part");
        // The card is a multi-line box, which the chain tests take on.
        for (const checkmessages::Required& r : checkmessages::required) {
            if (r.part != Part::Card)
                QTest::newRow(r.control)
                    << QString::fromLatin1(r.control) << QString::fromLatin1(r.message) << r.part;
        }
    }

    // Each required field empty on an order otherwise complete: its message, once, with the focus
    // on it; a wire detail only on a wire order.
    void requiredField()
    {
        QFETCH(QString, control);
        QFETCH(QString, message);
        QFETCH(Part, part);
        OrderSnapshot order = checkedOrder();
        text(order, control).clear();
        const QList<platform::Notice> found = Sfile::CheckOrderInfo(order);
        // Compares the whole list, so a second finding fails the row too.
        QCOMPARE(shown(found), QStringList { message + QStringLiteral(" [PLX Stemledger] -> ") + control });
        QCOMPARE(found.first().style, int(platform::vbOKOnly));
        if (part == Part::Wire) {
            // Contact type 1 is no wire order: the same empty field must now go unreported.
            order.cmbcontacttypeListIndex = 1;
            QCOMPARE(shown(Sfile::CheckOrderInfo(order)), QStringList());
        }
    }

    void chain_data()
    {
        QTest::addColumn<OrderSnapshot>("order");
        QTest::addColumn<QStringList>("expected");
        // The fixed middle of every expected line, between the message and the control.
        const QString t = QStringLiteral(" [PLX Stemledger] -> ");
        OrderSnapshot o = checkedOrder();
        o.cmbcontacttypeListIndex = -1;
        QTest::newRow("no contact type")
            << o << QStringList { checkmessages::contactType + t + "cmbcontacttype" };
        // Each of the three wire contact types has to ask for a wire type; -1 means that no entry
        // is chosen.
        for (int type : { 2, 3, 4 }) {
            o = checkedOrder();
            o.cmbcontacttypeListIndex = type;
            o.cmbPAYWireListIndex = -1;
            QTest::addRow("wire type %d, no wire type", type)
                << o << QStringList { checkmessages::wireType + t + "cmbPAYWire" };
        }
        // A wire finding lets the chain go on, so both gaps are reported, in chain order.
        o = checkedOrder();
        o.txtPAYFloristName.clear();
        o.txtCARCard.clear();
        QTest::newRow("wire detail, then the card")
            << o
            << QStringList { checkmessages::of("txtPAYFloristName") + t + "txtPAYFloristName",
                   checkmessages::of("txtCARCard") + t + "txtCARCard" };
        // The florist's name is empty as well but is not reported, because a finding outside the
        // wire details ends the chain.
        o = checkedOrder();
        o.txtSENCustomer.clear();
        o.txtPAYFloristName.clear();
        QTest::newRow("a sender field stops the chain")
            << o << QStringList { checkmessages::of("txtSENCustomer") + t + "txtSENCustomer" };
        o = checkedOrder();
        o.txtADDDiscount.clear();
        QTest::newRow("discount ticked, no amount")
            << o << QStringList { checkmessages::discount + t + "txtADDDiscount (revealed)" };
        // Carries on from the row above, with the amount still empty, so the tick is the only
        // difference. The rows hold copies, so changing the order here leaves the earlier row
        // alone.
        o.chkADDDiscountValue = 0;
        QTest::newRow("discount not ticked, no amount") << o << QStringList();
        o = checkedOrder();
        o.txtADDTotal.clear();
        QTest::newRow("discount ticked, no total: the discount's check alone") << o << QStringList();
        // Again only the tick changes: the total is still empty, and now it is tested.
        o.chkADDDiscountValue = 0;
        QTest::newRow("no total") << o << QStringList { checkmessages::total + t + "cmdRecalculate" };
    }

    void chain()
    {
        QFETCH(OrderSnapshot, order);
        QFETCH(QStringList, expected);
        QCOMPARE(shown(Sfile::CheckOrderInfo(order)), expected);
    }

    // The preview shows the whole card number, while paper shows only its last four digits. The
    // florist's lines depend on the contact type, not on the surface.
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
        // The date is passed in, so the result does not depend on the day the test runs.
        const Printout p = orderPrintout(order, QDate(2026, 6, 20));
        QCOMPARE(p.jobName, QStringLiteral("6.20  Ren\u00e9e Dubois .DAT"));
        platform::RecordingSurface surface(paper);
        p.print(surface);
        QCOMPARE(surface.font(), QStringLiteral("Verdana"));
        QCOMPARE(surface.fontSize(), 10.0);
        const QStringList& s = surface.statements();
        QCOMPARE(
            s.mid(0, 3), (QStringList { "", "6/20/2026 | <blanks 6> | 9:15:00 AM", "  Ren\u00e9e Dubois " }));
        // Found by position, so a statement added or removed before it in the printout moves this
        // index.
        QCOMPARE(s.at(6), cardLine);
        // Tests both ways: the florist's name must be there on a wire order and absent on a
        // walk-in. A statement has to match as a whole.
        QCOMPARE(s.contains(QStringLiteral("Petals & Co")), wireLines);
        QVERIFY(s.contains(QStringLiteral("<blanks 6> | Glass vase | <column 55> | 12.50")));
        QCOMPARE(s.last(), QStringLiteral("98.15"));
    }
};

// Creates only a QCoreApplication, so nothing here may make a widget.
QTEST_GUILESS_MAIN(TestOrderCore)
#include "tst_ordercore.moc"
