// The lists of earlier senders and recipients on the order form: typed letters or digits are
// looked up and counted in the status bar, Down opens the list with its first entry chosen,
// Return fills the sender or recipient block and nothing else, Escape and a click elsewhere keep
// what was typed, and a form with no earlier orders behaves as if there were no lists.
#include "forms/formrefs.h"
#include "modules/orderindex.h"
#include "orderfixtures.h"
#include "support/clerk.h"
#include "support/orderdir.h"
#include "support/orderentry.h"
#include "support/testsupport.h"

#include <QAccessible>
#include <QApplication>
#include <QListWidget>
#include <QStatusBar>
#include <QtTest>

using testsupport::ui;

using EarlierParties::EarlierOrder;
using EarlierParties::Party;

namespace {

Party person(const QString& name, const QString& address, const QString& phone)
{
    Party p;
    p.name = name;
    p.address = address;
    p.city = QStringLiteral("Charleston");
    p.state = QStringLiteral("WV");
    p.zip = QStringLiteral("25301");
    p.homePhone = phone;
    p.workPhone = QStringLiteral("304-555-0900");
    return p;
}

EarlierOrder order(int day, const Party& sender, const Party& recipient)
{
    EarlierOrder o;
    o.sender = sender;
    o.recipient = recipient;
    o.taken = QDateTime(QDate(2026, 6, day), QTime(9, 0));
    o.orderDate = QStringLiteral("6/%1/2026").arg(day);
    return o;
}

QList<EarlierOrder> earlierOrders()
{
    Party mother
        = person(QStringLiteral("Mary Smith"), QStringLiteral("9 Elm St"), QStringLiteral("304-636-1234"));
    mother.directions = QStringLiteral("Blue door, ring twice");
    const Party office = person(QStringLiteral("Mary Jones"), QStringLiteral("1 Capitol St"), QString());
    return {
        order(20,
            person(QStringLiteral("John Smith"), QStringLiteral("12 Oak St"), QStringLiteral("304-555-0100")),
            mother),
        order(24,
            person(
                QStringLiteral("Ann Smithers"), QStringLiteral("3 Pine Rd"), QStringLiteral("304-555-0177")),
            office),
    };
}

QString statusText(forms::frmmain* f)
{
    return f->statusBar()->currentMessage();
}

} // namespace

class TestPartyLists final : public QObject
{
    Q_OBJECT

    forms::frmmain* m_form = nullptr;

    // The form's fields that a chosen entry must leave alone, as they stand.
    static QStringList untouched(forms::frmmain* f)
    {
        return { ui(f)->txtPAYccnumber->text(), ui(f)->txtPAYexpdate->text(),
            QString::number(ui(f)->cmbcontacttype->currentIndex()), QString::number(ui(f)->List1->count()),
            ui(f)->txtCARCard->toPlainText(), ui(f)->txtDELDDate->text(), ui(f)->txtDELDTime->text(),
            ui(f)->txtDELSpecial->text(), ui(f)->txtSENDate->text(), ui(f)->txtSENTime->text() };
    }

private slots:
    void init()
    {
        testsupport::install();
        m_form = testsupport::freshOrderForm();
        QVERIFY(m_form);
        m_form->setEarlierOrders(earlierOrders());
    }

    // "Smi", Down, Return: the newest matching sender's block, and the focus on the card number.
    void senderChosenFillsTheSenderBlock()
    {
        forms::frmmain* f = m_form;
        ui(f)->txtPAYccnumber->setText(QStringLiteral("4111 1111 1111 1111"));
        ui(f)->txtDELDDate->setText(QStringLiteral("6/26/2026"));
        ui(f)->txtDELSpecial->setText(QStringLiteral("Leave at the back"));
        const QStringList kept = untouched(f);
        clerk::type(ui(f)->txtSENCustomer, QStringLiteral("Smi"));
        QCOMPARE(statusText(f), QStringLiteral("Down: 2 earlier senders"));
        // A screen reader hears it as an alert shown.
        auto* alert = f->findChild<QWidget*>(QStringLiteral("alertStatus"));
        QVERIFY(alert && alert->isVisible());
        QCOMPARE(QAccessible::queryAccessibleInterface(alert)->role(), QAccessible::AlertMessage);
        QCOMPARE(QAccessible::queryAccessibleInterface(alert)->text(QAccessible::Name),
            QStringLiteral("Down: 2 earlier senders"));
        QVERIFY(!QApplication::activePopupWidget());
        QTest::keyClick(ui(f)->txtSENCustomer, Qt::Key_Down);
        auto* popup = qobject_cast<QAbstractItemView*>(QApplication::activePopupWidget());
        QVERIFY(popup);
        QCOMPARE(popup->model()->rowCount(), 2);
        QCOMPARE(popup->currentIndex().row(), 0);
        QCOMPARE(popup->currentIndex().data().toString(),
            QStringLiteral("Ann Smithers, 3 Pine Rd, Charleston, 304-555-0177 (6/24/2026)"));
        // A key that leaves the same offers keeps the list open, back at its first entry.
        QTest::keyClick(popup, Qt::Key_Down);
        QTest::keyClicks(popup, QStringLiteral("t"));
        QCOMPARE(ui(f)->txtSENCustomer->text(), QStringLiteral("Smit"));
        QCOMPARE(QApplication::activePopupWidget(), popup);
        QCOMPARE(popup->model()->rowCount(), 2);
        QCOMPARE(popup->currentIndex().row(), 0);
        QTest::keyClick(popup, Qt::Key_Down);
        QTest::keyClick(popup, Qt::Key_Return);
        QTRY_VERIFY(!QApplication::activePopupWidget());
        QCOMPARE(ui(f)->txtSENCustomer->text(), QStringLiteral("John Smith"));
        QCOMPARE(ui(f)->txtSENAddress->text(), QStringLiteral("12 Oak St"));
        QCOMPARE(ui(f)->txtSENCity->text(), QStringLiteral("Charleston"));
        QCOMPARE(ui(f)->txtSENState->text(), QStringLiteral("WV"));
        QCOMPARE(ui(f)->txtSENZip->text(), QStringLiteral("25301"));
        QCOMPARE(ui(f)->txtSENHomePH->text(), QStringLiteral("304-555-0100"));
        QCOMPARE(ui(f)->txtSENWorkPH->text(), QStringLiteral("304-555-0900"));
        QCOMPARE(untouched(f), kept);
        QCOMPARE(QApplication::focusWidget(), ui(f)->txtPAYccnumber);
        QVERIFY(f->holdsUnwrittenChanges());
    }

    // Three digits of a phone look the sender up by its phones.
    void senderByPhone()
    {
        forms::frmmain* f = m_form;
        clerk::type(ui(f)->txtSENHomePH, QStringLiteral("(304) 555-01"));
        QCOMPARE(statusText(f), QStringLiteral("Down: 2 earlier senders"));
        clerk::type(ui(f)->txtSENWorkPH, QStringLiteral("304 555 09"));
        QCOMPARE(statusText(f), QStringLiteral("Down: 2 earlier senders"));
        clerk::type(ui(f)->txtSENHomePH, QStringLiteral("304 555 017"));
        QCOMPARE(statusText(f), QStringLiteral("Down: 1 earlier sender"));
        QTest::keyClick(ui(f)->txtSENHomePH, Qt::Key_Down);
        QVERIFY(QApplication::activePopupWidget());
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Return);
        QCOMPARE(ui(f)->txtSENCustomer->text(), QStringLiteral("Ann Smithers"));
    }

    // The list opens only on Down: typing and clicking into the next box, or Escape, keeps what
    // was typed; typing on narrows an open list.
    void nothingChosenByAccident()
    {
        forms::frmmain* f = m_form;
        clerk::type(ui(f)->txtSENCustomer, QStringLiteral("Smi"));
        QTest::mouseClick(ui(f)->txtSENAddress, Qt::LeftButton);
        QCOMPARE(ui(f)->txtSENCustomer->text(), QStringLiteral("Smi"));
        QVERIFY(ui(f)->txtSENAddress->text().isEmpty());
        QVERIFY(statusText(f).isEmpty());

        clerk::type(ui(f)->txtSENCustomer, QStringLiteral("Smi"));
        QTest::keyClick(ui(f)->txtSENCustomer, Qt::Key_Down);
        QWidget* popup = QApplication::activePopupWidget();
        QVERIFY(popup);
        QTest::keyClicks(popup, QStringLiteral("the"));
        QCOMPARE(ui(f)->txtSENCustomer->text(), QStringLiteral("Smithe"));
        QCOMPARE(qobject_cast<QAbstractItemView*>(popup)->model()->rowCount(), 1);
        QTest::keyClick(popup, Qt::Key_Escape);
        QTRY_VERIFY(!QApplication::activePopupWidget());
        QCOMPARE(ui(f)->txtSENCustomer->text(), QStringLiteral("Smithe"));
        QVERIFY(ui(f)->txtSENAddress->text().isEmpty());
    }

    // "Deliver to": the recipients of the sender on the form first; choosing fills the recipient
    // block with its directions, and the focus goes to the delivery time.
    void recipientChosenFillsTheRecipientBlock()
    {
        forms::frmmain* f = m_form;
        ui(f)->txtSENCustomer->setText(QStringLiteral("John Smith"));
        ui(f)->txtDELDDate->setText(QStringLiteral("6/26/2026"));
        const QStringList kept = untouched(f);
        clerk::type(ui(f)->txtDELDevliverto, QStringLiteral("mar"));
        QCOMPARE(statusText(f), QStringLiteral("Down: 2 earlier recipients"));
        QTest::keyClick(ui(f)->txtDELDevliverto, Qt::Key_Down);
        auto* popup = qobject_cast<QAbstractItemView*>(QApplication::activePopupWidget());
        QVERIFY(popup);
        QCOMPARE(popup->currentIndex().data().toString(),
            QStringLiteral("Mary Smith, 9 Elm St, Charleston, 304-636-1234 (6/20/2026)"));
        QTest::keyClick(popup, Qt::Key_Return);
        QCOMPARE(ui(f)->txtDELDevliverto->text(), QStringLiteral("Mary Smith"));
        QCOMPARE(ui(f)->txtDELAddress->text(), QStringLiteral("9 Elm St"));
        QCOMPARE(ui(f)->txtDELHomePH->text(), QStringLiteral("304-636-1234"));
        QCOMPARE(ui(f)->txtDELWorkPH->text(), QStringLiteral("304-555-0900"));
        QCOMPARE(ui(f)->txtDELDirections->text(), QStringLiteral("Blue door, ring twice"));
        QCOMPARE(untouched(f), kept);
        QCOMPARE(QApplication::focusWidget(), ui(f)->txtDELDTime);
    }

    // From the orders folder itself: an order saved while the form is open is offered at the
    // next lookup, read through the order index (never its card number).
    void savedOrderIsOfferedNext()
    {
        testsupport::OrderDirFixture folder;
        QVERIFY(folder.start());
        forms::frmmain* f = testsupport::freshOrderForm();
        QVERIFY(f);
        QTRY_VERIFY(testsupport::session().index().isComplete());
        orderentry::fillOrder(f, orderfixtures::order(orderfixtures::Sample::Complete));
        ui(f)->txtSENCustomer->setText(QStringLiteral("Quentin Quill"));
        ui(f)->txtPAYccnumber->setText(QStringLiteral("4111 1111 1111 1111"));
        clerk::click(ui(f)->cmdproccess);
        QVERIFY(QFile::exists(QStringLiteral("6.25Quentin Quill.DAT")));
        ui(f)->mnuNewOrder->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                clerk::type(ui(f)->txtSENCustomer, QStringLiteral("qui"));
                return statusText(f) == QLatin1String("Down: 1 earlier sender");
            }(),
            5000);
        QTest::keyClick(ui(f)->txtSENCustomer, Qt::Key_Down);
        QVERIFY(QApplication::activePopupWidget());
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Return);
        QCOMPARE(ui(f)->txtSENCustomer->text(), QStringLiteral("Quentin Quill"));
        QVERIFY(ui(f)->txtPAYccnumber->text().isEmpty());
        folder.finish();
    }

    // With no earlier orders the boxes are as they always were: nothing counted, Down does nothing.
    void noEarlierOrders()
    {
        forms::frmmain* f = m_form;
        f->setEarlierOrders({});
        clerk::type(ui(f)->txtSENCustomer, QStringLiteral("Smi"));
        QVERIFY(statusText(f).isEmpty());
        QTest::keyClick(ui(f)->txtSENCustomer, Qt::Key_Down);
        QVERIFY(!QApplication::activePopupWidget());
        QCOMPARE(ui(f)->txtSENCustomer->text(), QStringLiteral("Smi"));
    }
};

QTEST_MAIN(TestPartyLists)
#include "tst_partylists.moc"
