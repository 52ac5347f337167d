#include "forms/formrefs.h"
#include "modules/orderindex.h"
#include "modules/orderstatus.h"
#include "orderfile/orderfile.h"
#include "orderfixtures.h"
#include "platform/session/dialogs.h"
#include "support/atonce.h"
#include "support/orderdir.h"
#include "support/printsupport.h"
#include "support/testsupport.h"

#include <QFile>
#include <QInputDialog>
#include <QLineEdit>
#include <QPrinter>
#include <QTableWidget>
#include <QtTest>

#include <unistd.h>

// The Reminders window over an orders folder of last year's orders (the clock stands at
// Thursday 25 June 2026): this fortnight's birthdays and anniversaries listed, a call kept in the
// earlier order's status file and shown, "Hide called", the days remembered, the call list on
// paper; and the new orders made from an earlier one, from a reminder and by "Repeat order".
class TestReminderWindow final : public QObject
{
    Q_OBJECT

    testsupport::OrderDirFixture m_dir;
    printsupport::PreviewFixture m_print;
    QTemporaryDir m_noCups;
    QStringList m_questions;
    bool m_answer = true;

    // Last year's walk-in order of the complete sample: its sender, recipient and items.
    static OrderSnapshot earlier(const QString& customer, const QString& occasion, const QString& delivered)
    {
        OrderSnapshot o = orderfixtures::order(orderfixtures::Sample::Complete);
        o.txtSENCustomer = customer;
        o.txtSENDate = QStringLiteral("6/20/2025");
        o.cmbcontacttypeListIndex = 1;
        o.cmbcontacttypeText = QStringLiteral("Phone in");
        o.occasion = occasion;
        o.txtCAROther.clear();
        o.txtDELDDate = delivered;
        return o;
    }

    forms::frmReminders* openReminders()
    {
        forms::frmmain* form = testsupport::freshOrderForm();
        if (!form)
            return nullptr;
        QTest::keyClick(testsupport::ui(form)->txtSENCustomer, Qt::Key_R, Qt::ControlModifier);
        forms::frmReminders* window = frmReminders.peek();
        if (!window || !QTest::qWaitForWindowActive(window))
            return nullptr;
        if (!QTest::qWaitFor([] { return testsupport::session().index().isComplete(); }, 5000))
            return nullptr;
        return window;
    }

private slots:
    void initTestCase() { printsupport::useNoCupsServer(m_noCups.path()); }

    void init()
    {
        QVERIFY(m_print.start());
        QVERIFY(m_dir.start());
        m_questions.clear();
        m_answer = true;
        platform::setQuestionSink([this](const QString& prompt, const QString&) {
            m_questions.append(prompt);
            return m_answer;
        });
        // Birthday on 6/30 and anniversary on 7/2: in the fortnight; a birthday on 7/20: not;
        // a sympathy order on 6/28: never.
        QVERIFY(testsupport::putFile(QStringLiteral("6.20Adams.DAT"),
            earlier(QStringLiteral("Adams"), QStringLiteral("OptCAR3"), QStringLiteral("6/30/2025"))));
        QVERIFY(testsupport::putFile(QStringLiteral("6.21Baker.DAT"),
            earlier(QStringLiteral("Baker"), QStringLiteral("OptCAR2"), QStringLiteral("7/2/2025"))));
        QVERIFY(testsupport::putFile(QStringLiteral("7.10Cole.DAT"),
            earlier(QStringLiteral("Cole"), QStringLiteral("OptCAR3"), QStringLiteral("7/20/2025"))));
        QVERIFY(testsupport::putFile(QStringLiteral("6.22Dunn.DAT"),
            earlier(QStringLiteral("Dunn"), QStringLiteral("OptCAR1"), QStringLiteral("6/28/2025"))));
    }

    void cleanup()
    {
        platform::setQuestionSink({});
        if (forms::frmReminders* window = frmReminders.peek())
            window->close();
        m_print.finish();
        m_dir.finish();
    }

    void listsCallsAndRemembers()
    {
        forms::frmReminders* window = openReminders();
        QVERIFY(window);
        QCOMPARE(window->spnDays->value(), 14);
        QTRY_COMPARE(testsupport::tableColumn(window->tblReminders, 9),
            (QStringList { "6.20Adams.DAT", "6.21Baker.DAT" }));
        QCOMPARE(testsupport::tableColumn(window->tblReminders, 0),
            (QStringList { "Tue 6/30/2026", "Thu 7/2/2026" }));
        QCOMPARE(
            testsupport::tableColumn(window->tblReminders, 1), (QStringList { "Birthday", "Anniversary" }));
        QCOMPARE(testsupport::tableColumn(window->tblReminders, 3),
            QStringList(2, QStringLiteral("304-555-0101")));
        QCOMPARE(
            testsupport::tableColumn(window->tblReminders, 4), QStringList(2, QStringLiteral("Mary Smith")));
        QCOMPARE(testsupport::tableColumn(window->tblReminders, 6),
            QStringList(2, QStringLiteral("Dozen red roses +2 more")));
        QCOMPARE(testsupport::tableColumn(window->tblReminders, 7), QStringList(2, QStringLiteral("98.15")));
        QCOMPARE(window->lblCount->text(), QStringLiteral("2 reminders from 6/25/2026 to 7/9/2026"));
        // The focus is in the list, on its first row.
        QCOMPARE(testsupport::focusName(), QStringLiteral("tblReminders"));
        QCOMPARE(window->tblReminders->currentRow(), 0);

        // "Called" on the first row, as AB: the earlier order's status file keeps it.
        {
            const testsupport::ModalAnswer initials
                = testsupport::answerModal<QInputDialog>([](QInputDialog* d) {
                      d->setTextValue(QStringLiteral("AB"));
                      d->accept();
                  });
            // A mnemonic clicks its button a moment later, as a click shows.
            QTest::keyClick(window->tblReminders, Qt::Key_C, Qt::AltModifier);
            QTRY_COMPARE(initials.answered(), 1);
        }
        const orderstatus::Reading status = orderstatus::read(frmmain.peek()->orderFolder(), "6.20Adams.DAT");
        QCOMPARE(status.state, orderstatus::Reading::Read);
        QCOMPARE(status.lines.size(), 1);
        QCOMPARE(status.lines.first().event, orderstatus::Event::Reminded);
        QCOMPARE(status.lines.first().initials, QStringLiteral("AB"));
        QTRY_COMPARE(
            testsupport::tableColumn(window->tblReminders, 8), (QStringList { "Called 6/25 AB", "" }));
        QCOMPARE(
            window->lblCount->text(), QStringLiteral("2 reminders from 6/25/2026 to 7/9/2026, 1 called"));

        QVERIFY(QTest::qWaitForWindowActive(window));
        QCOMPARE(testsupport::focusName(), QStringLiteral("tblReminders"));
        // "Hide called" takes it out of the list; more days bring 7/20 in.
        QTest::keyClick(window->tblReminders, Qt::Key_H, Qt::AltModifier);
        QTRY_COMPARE(testsupport::tableColumn(window->tblReminders, 9), (QStringList { "6.21Baker.DAT" }));
        window->spnDays->setValue(30);
        QCOMPARE(testsupport::tableColumn(window->tblReminders, 9),
            (QStringList { "6.21Baker.DAT", "7.10Cole.DAT" }));

        // Both are remembered for the next time the window opens.
        window->close();
        QTRY_VERIFY(frmReminders.isEmpty());
        window = openReminders();
        QVERIFY(window);
        QCOMPARE(window->spnDays->value(), 30);
        QVERIFY(window->chkHideCalled->isChecked());
        QCOMPARE(testsupport::tableColumn(window->tblReminders, 9),
            (QStringList { "6.21Baker.DAT", "7.10Cole.DAT" }));
        // Escape closes it.
        QTest::keyClick(window->tblReminders, Qt::Key_Escape);
        QTRY_VERIFY(frmReminders.isEmpty());
    }

    // A sender who has ordered for the same recipient again (delivered within the 30 days before
    // this year's date) is not reminded; another recipient's order does not count.
    void leavesOutAnOrderPlacedAlready()
    {
        OrderSnapshot again
            = earlier(QStringLiteral("ADAMS"), QStringLiteral("OptCAR7"), QStringLiteral("6/20/2026"));
        QVERIFY(testsupport::putFile(QStringLiteral("6.19Adams.DAT"), again));
        OrderSnapshot other
            = earlier(QStringLiteral("Baker"), QStringLiteral("OptCAR7"), QStringLiteral("6/21/2026"));
        other.txtDELDevliverto = QStringLiteral("Someone Else");
        QVERIFY(testsupport::putFile(QStringLiteral("6.18Baker.DAT"), other));
        forms::frmReminders* window = openReminders();
        QVERIFY(window);
        QTRY_COMPARE(testsupport::tableColumn(window->tblReminders, 9), (QStringList { "6.21Baker.DAT" }));
    }

    // Two counters mark the same row "Called" at the same moment: the status file keeps both
    // calls, and the row shows itself called.
    void twoCountersCallAtOnce()
    {
        forms::frmReminders* window = openReminders();
        QVERIFY(window);
        QTRY_COMPARE(
            testsupport::tableColumn(window->tblReminders, 9).value(0), QStringLiteral("6.20Adams.DAT"));
        const QList<int> statuses = testsupport::runAtOnce([window](int counter) {
            return window->markCalled({ 0 }, counter == 0 ? QStringLiteral("AB") : QStringLiteral("CD"))
                       .isEmpty()
                ? 0
                : 1;
        });
        QCOMPARE(statuses, (QList<int> { 0, 0 }));
        const orderstatus::Reading status = orderstatus::read(frmmain.peek()->orderFolder(), "6.20Adams.DAT");
        QCOMPARE(status.state, orderstatus::Reading::Read);
        QStringList initials;
        for (const orderstatus::Line& line : status.lines) {
            QCOMPARE(line.event, orderstatus::Event::Reminded);
            initials.append(line.initials);
        }
        initials.sort();
        QCOMPARE(initials, (QStringList { "AB", "CD" }));
        window->showReminders();
        QVERIFY2(testsupport::tableColumn(window->tblReminders, 8)
                     .value(0)
                     .startsWith(QLatin1String("Called 6/25 ")),
            qPrintable(testsupport::tableColumn(window->tblReminders, 8).value(0)));
    }

    // Return on a reminder: the sender and the recipient with its directions, the occasion and this
    // year's date; nothing of the payment, the items or the card.
    void startsAnOrderFromAReminder()
    {
        forms::frmReminders* window = openReminders();
        QVERIFY(window);
        forms::frmmain* form = frmmain.peek();
        QTRY_COMPARE(window->tblReminders->rowCount(), 2);
        window->tblReminders->setCurrentCell(1, 0);
        QTest::keyClick(window->tblReminders, Qt::Key_Return);
        QVERIFY(m_questions.isEmpty());
        QVERIFY(QTest::qWaitForWindowActive(form));

        const OrderSnapshot o = form->takeSnapshot();
        const OrderSnapshot was = earlier(QStringLiteral("Baker"), QStringLiteral("OptCAR2"), QString());
        QCOMPARE(o.txtSENCustomer, QStringLiteral("Baker"));
        QCOMPARE(o.txtSENAddress, was.txtSENAddress);
        QCOMPARE(o.txtSENHomePH, was.txtSENHomePH);
        QCOMPARE(o.txtDELDevliverto, was.txtDELDevliverto);
        QCOMPARE(o.txtDELAddress, was.txtDELAddress);
        QCOMPARE(o.txtDELZip, was.txtDELZip);
        QCOMPARE(o.txtDELDirections, was.txtDELDirections);
        QCOMPARE(o.occasion, QStringLiteral("OptCAR2"));
        QCOMPARE(o.txtDELDDate, QStringLiteral("7/2/2026"));
        QCOMPARE(o.txtSENDate, QStringLiteral("6/25/2026"));
        QCOMPARE(o.txtSENTime, QStringLiteral("2:05:09 PM"));
        for (const QString& empty :
            { o.txtPAYccnumber, o.txtPAYexpdate, o.txtCARCard, o.txtADDTotal, o.txtADDdeliverycharge,
                o.txtDELSpecial, o.txtDELDTime, o.txtPAYFloristName, o.lblADDSubtotalresultCaption })
            QCOMPARE(empty, QString());
        QCOMPARE(o.cmbcontacttypeListIndex, -1);
        QVERIFY(o.List1.isEmpty() && o.List2.isEmpty());
        QCOMPARE(form->statusMessage(), QStringLiteral("Last time: Dozen red roses +2 more, 98.15"));

        // The form now holds an order not written: the next one asks first, and No keeps it.
        m_answer = false;
        window->tblReminders->setCurrentCell(0, 0);
        window->cmdNewOrder->click();
        QCOMPARE(m_questions, QStringList { "Discard the order on the form?" });
        QCOMPARE(form->takeSnapshot().txtSENCustomer, QStringLiteral("Baker"));
    }

    void repeatsTheOrderOnTheForm()
    {
        forms::frmmain* form = testsupport::freshOrderForm();
        QVERIFY(form);
        const OrderSnapshot original
            = earlier(QStringLiteral("Adams"), QStringLiteral("OptCAR9"), "6/30/2025");
        QVERIFY(testsupport::putFile(QStringLiteral("6.25Adams.DAT"), original));
        QVERIFY(form->openOrderFile(QStringLiteral("6.25Adams.DAT")));
        testsupport::ui(form)->txtCAROther->setPlainText(QStringLiteral("Retirement"));
        m_answer = false;
        testsupport::ui(form)->mnuRepeatOrder->trigger();
        // A change not written: the question, and No keeps the form as it is.
        QCOMPARE(m_questions, QStringList { "Discard the order on the form?" });
        QCOMPARE(form->takeSnapshot().txtPAYccnumber, original.txtPAYccnumber);
        m_answer = true;
        testsupport::ui(form)->mnuRepeatOrder->trigger();

        const OrderSnapshot o = form->takeSnapshot();
        QCOMPARE(o.txtSENCustomer, original.txtSENCustomer);
        QCOMPARE(o.txtSENZip, original.txtSENZip);
        QCOMPARE(o.txtDELDevliverto, original.txtDELDevliverto);
        QCOMPARE(o.txtDELDirections, original.txtDELDirections);
        QCOMPARE(o.occasion, QStringLiteral("OptCAR9"));
        QCOMPARE(o.txtCAROther, QStringLiteral("Retirement"));
        QVERIFY(testsupport::ui(form)->txtCAROther->isVisible());
        QCOMPARE(o.List1, original.List1);
        QCOMPARE(o.List2, original.List2);
        QCOMPARE(o.lblADDSubtotalresultCaption, original.lblADDSubtotalresultCaption);
        QCOMPARE(o.txtSENDate, QStringLiteral("6/25/2026"));
        for (const QString& empty : { o.txtPAYccnumber, o.txtPAYexpdate, o.txtCARCard, o.txtDELDDate })
            QCOMPARE(empty, QString());
        QCOMPARE(form->statusMessage(), QString());
        QCOMPARE(form->saveStatus(), QString());

        // It is a new order: its press asks before replacing the original, whose name it has.
        testsupport::answerChoicesWith(QStringLiteral("Cancel"));
        testsupport::ui(form)->cmdproccess->click();
        QCOMPARE(testsupport::choices().size(), 1);
        QCOMPARE(orderfile::encode(original).bytes, [] {
            QFile f(QStringLiteral("6.25Adams.DAT"));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }());
    }

    void printsTheCallList()
    {
        forms::frmReminders* window = openReminders();
        QVERIFY(window);
        QTRY_COMPARE(window->tblReminders->rowCount(), 2);
        const QString pdf = m_print.path(QStringLiteral("calls.pdf"));
        QString docName;
        printsupport::usePdfPrinter(pdf);
        printsupport::usePrintDialog([&](QPrinter& printer) {
            docName = printer.docName();
            return true;
        });
        QTest::keyClick(window->tblReminders, Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(docName, QStringLiteral("Reminders 2026-06-25"));
        const QStringList lines = printsupport::nonEmptySimplified(
            printsupport::pdfPages(pdf).join(QLatin1Char('\n')).split(QLatin1Char('\n')));
        const QStringList expected { "Reminders from 6/25/2026 to 7/9/2026", "2 calls",
            "Tue 6/30/2026 Birthday Adams", "Phone: 304-555-0101", "For: Mary Smith, Huntington",
            "Last time: Dozen red roses +2 more, 98.15", "Outcome ______", "Thu 7/2/2026 Anniversary Baker",
            "Phone: 304-555-0101", "For: Mary Smith, Huntington", "Last time: Dozen red roses +2 more, 98.15",
            "Outcome ______" };
        // Below the page header, which names the day and the page.
        QVERIFY2(lines.size() == expected.size() + 1, qPrintable(lines.join(QLatin1Char('\n'))));
        QCOMPARE(lines.constFirst(), QStringLiteral("Current Date 25-Jun-2026 Page 1"));
        QCOMPARE(lines.mid(1), expected);
        QCOMPARE(window->sbrReminders->currentMessage(), QStringLiteral("Call list saved as ") + pdf);
        // Nothing of the card number is on it.
        QVERIFY(!lines.join(QString()).contains(QStringLiteral("1111")));
        QCOMPARE(QApplication::activeWindow(), window);
    }
};

QTEST_MAIN(TestReminderWindow)
#include "tst_reminderwindow.moc"
