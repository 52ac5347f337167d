#include "forms/formrefs.h"
#include "forms/frmmark.h"
#include "forms/frmorderlist.h"
#include "modules/orderindex.h"
#include "modules/orderstatus.h"
#include "orderfile/orderfile.h"
#include "orderfixtures.h"
#include "platform/core/savefile.h"
#include "platform/session/dialogs.h"
#include "support/orderdir.h"
#include "support/printsupport.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QSettings>
#include <QTableWidget>
#include <QtTest>

#include <sys/wait.h>
#include <unistd.h>

using orderstatus::Event;
using testsupport::ui;

// Where the orders are, in the Deliveries window: rows marked one and several at a time through
// the buttons and their small dialogs (by keyboard too), the rows that cannot take an event
// listed with the reason, the history under the table, "Not yet delivered", the two reminder
// lines with their lists, cancelled orders struck out and left off paper and out of the sums,
// the route sheet of the selected rows and of one driver read back from the PDF, a status file
// that cannot be read, and another counter's mark seen within two seconds.
class TestDeliveryStatus final : public QObject
{
    Q_OBJECT

    testsupport::OrderDirFixture m_dir;
    printsupport::PreviewFixture m_print;
    QTemporaryDir m_noCups;

    // contactType: 0 walk in, 2 wire in, 3 wire out.
    static OrderSnapshot order(const QString& customer, const QString& day, const QString& deliveryTime,
        const QString& address, int contactType = 0)
    {
        OrderSnapshot o = orderfixtures::order(orderfixtures::Sample::Complete);
        o.txtSENCustomer = customer;
        o.txtSENDate = day;
        o.txtDELDevliverto = customer + QStringLiteral(" Jr");
        o.txtDELDDate = day;
        o.txtDELDTime = deliveryTime;
        o.txtDELAddress = address;
        o.cmbcontacttypeListIndex = contactType;
        return o;
    }

    static QByteArray bytesOf(const QString& name)
    {
        QFile file(name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
    }

    static int rowOf(const QTableWidget* table, const QString& file)
    {
        return int(testsupport::tableColumn(table, 9).indexOf(file));
    }

    // A mark as another counter makes it: straight into the folder.
    static void markOutside(const QByteArray& name, Event event, const QString& note = QString(),
        const orderstatus::OrderKind& kind = {})
    {
        const orderstatus::MarkResult r = orderstatus::mark(
            platform::Folder::open(QFile::encodeName(QDir::currentPath())), name, kind, event, "XY", note);
        QVERIFY2(r.outcome == orderstatus::MarkResult::Marked, qPrintable(r.reason));
    }

    forms::frmDeliveries* openDeliveries()
    {
        forms::frmmain* form = testsupport::freshOrderForm();
        if (!form)
            return nullptr;
        ui(form)->mnuDeliveries->trigger();
        forms::frmDeliveries* window = frmDeliveries.peek();
        if (!window || !QTest::qWaitForWindowActive(window))
            return nullptr;
        if (!QTest::qWaitFor([] { return testsupport::session().index().isComplete(); }, 5000))
            return nullptr;
        return window;
    }

    // Answers every mark dialog with these initials and note (the driver for "Out").
    static testsupport::ModalAnswer answerMark(
        const QString& initials, const QString& driver = QString(), const QString& note = QString())
    {
        return testsupport::answerModal<forms::frmMark>([=](forms::frmMark* dialog) {
            dialog->txtInitials->setText(initials);
            dialog->txtDriver->setText(driver);
            dialog->txtNote->setText(note);
            dialog->accept();
        });
    }

    static QStringList pdfLines(const QString& pdf)
    {
        return printsupport::nonEmptySimplified(
            printsupport::pdfPages(pdf).join(QLatin1Char('\n')).split(QLatin1Char('\n')));
    }

private slots:
    void initTestCase() { printsupport::useNoCupsServer(m_noCups.path()); }

    void init()
    {
        QVERIFY(m_print.start());
        QVERIFY(m_dir.start());
        // No initials remembered yet at this counter.
        QSettings(QSettings::NativeFormat, QSettings::UserScope, "Stemledger", "Stemledger")
            .remove("counter");
        const QString today = QStringLiteral("6/25/2026");
        QVERIFY(testsupport::putFile("6.25Adams.DAT", order("Adams", today, "2:15 PM", "4 Oak Ave")));
        QVERIFY(testsupport::putFile("6.25Baker.DAT", order("Baker", today, "10:30 AM", "9 Elm St", 2)));
        QVERIFY(testsupport::putFile("6.25Cole.DAT", order("Cole", today, "noon", QString())));
        QVERIFY(testsupport::putFile("6.25Dunn.DAT", order("Dunn", today, "8:00 AM", "1 Pine Rd", 3)));
        // Earlier days: one not delivered, one wired in and delivered but not confirmed, one too
        // old to remind of.
        QVERIFY(testsupport::putFile("6.20Early.DAT", order("Early", "6/20/2026", "9:00 AM", "2 Ash Ct")));
        QVERIFY(testsupport::putFile("6.24Wired.DAT", order("Wired", "6/24/2026", "9:00 AM", "3 Fir Ln", 2)));
        QVERIFY(testsupport::putFile("6.01Old.DAT", order("Old", "6/1/2026", "9:00 AM", "5 Yew Dr")));
        testsupport::setNow(QDateTime(QDate(2026, 6, 24), QTime(15, 0)));
        markOutside("6.24Wired.DAT", Event::Out, "JD");
        markOutside("6.24Wired.DAT", Event::Delivered, "Left at the door");
        testsupport::setNow(testsupport::fixedNow());
    }

    void cleanup()
    {
        if (forms::frmDeliveries* window = frmDeliveries.peek())
            window->close();
        m_print.finish();
        m_dir.finish();
    }

    // One row, then all four at once: those that can take "Out" get it, the pickup and the order
    // wired out are named with the reason and get nothing; the selection stays; the history, the
    // driver's route button and "Not yet delivered" follow.
    void marksOneRowAndSeveral()
    {
        forms::frmDeliveries* window = openDeliveries();
        QVERIFY(window);
        QTableWidget* table = window->tblOrders;
        QTRY_COMPARE(testsupport::tableColumn(table, 9),
            (QStringList { "6.25Dunn.DAT", "6.25Baker.DAT", "6.25Cole.DAT", "6.25Adams.DAT" }));
        QCOMPARE(table->horizontalHeaderItem(10)->text(), QStringLiteral("Status"));
        QCOMPARE(testsupport::tableColumn(table, 10), QStringList(4, QStringLiteral("Taken")));

        table->setCurrentCell(1, 0);
        {
            const auto answer = answerMark("AB");
            window->cmdMade->click();
            QCOMPARE(answer.answered(), 1);
        }
        QCOMPARE(table->item(1, 10)->text(), QStringLiteral("Made 2:05 PM AB"));
        QVERIFY(bytesOf("6.25Baker.DAT.status").endsWith("\tmade\tAB\n"));
        QCOMPARE(testsupport::prompts(), QStringList());

        table->selectAll();
        {
            const auto answer = answerMark("AB", "JD");
            window->cmdOut->click();
            QCOMPARE(answer.answered(), 1);
        }
        QCOMPARE(testsupport::tableColumn(table, 10),
            (QStringList { "Taken", "Out 2:05 PM JD", "Taken", "Out 2:05 PM JD" }));
        QCOMPARE(testsupport::prompts(),
            QStringList {
                "These orders were not marked \"Out\":\n\n"
                "6.25Dunn.DAT (Dunn Jr): it was wired out: the other florist delivers it\n"
                "6.25Cole.DAT (Cole Jr): it is a pickup: the customer collects it (\"Picked up\")" });
        QVERIFY(!QFile::exists("6.25Dunn.DAT.status"));
        QVERIFY(!QFile::exists("6.25Cole.DAT.status"));
        QCOMPARE(window->selectedRows(), (QList<int> { 0, 1, 2, 3 }));

        table->setCurrentCell(1, 0);
        QCOMPARE(window->lblHistory->text(),
            QStringLiteral("Taken 9:15 AM \u00b7 Made 2:05 PM AB \u00b7 Out 2:05 PM JD"));
        QVERIFY(window->cmdPrintRoute->isVisible());
        QCOMPARE(window->cmdPrintRoute->text(), QStringLiteral("Pr&int route for JD..."));
        table->setCurrentCell(2, 0);
        QVERIFY(!window->cmdPrintRoute->isVisible());

        window->chkNotYetDelivered->click();
        QCOMPARE(testsupport::tableColumn(table, 9),
            (QStringList { "6.25Baker.DAT", "6.25Cole.DAT", "6.25Adams.DAT" }));
        markOutside("6.25Cole.DAT", Event::PickedUp, QString(), { true, false, false });
        QTRY_COMPARE_WITH_TIMEOUT(
            testsupport::tableColumn(table, 9), (QStringList { "6.25Baker.DAT", "6.25Adams.DAT" }), 5000);
    }

    // The dialogs by keyboard alone: Alt+letter opens one, the initials come proposed, Down
    // chooses how, Tab moves on, Return marks; Escape writes nothing.
    void dialogsByKeyboard()
    {
        forms::frmDeliveries* window = openDeliveries();
        QVERIFY(window);
        QTableWidget* table = window->tblOrders;
        QTRY_COMPARE(table->rowCount(), 4);
        table->setFocus();
        table->setCurrentCell(3, 0);
        {
            const auto answer = testsupport::answerModal<forms::frmMark>([](forms::frmMark* d) {
                QCOMPARE(d->focusWidget(), d->txtInitials);
                QTest::keyClicks(d->txtInitials, "AB");
                QTest::keyClick(d->txtInitials, Qt::Key_Tab);
                QCOMPARE(d->focusWidget(), d->txtDriver);
                QTest::keyClicks(d->txtDriver, "JD");
                QTest::keyClick(d->txtDriver, Qt::Key_Return);
            });
            QVERIFY(QTest::qWaitForWindowActive(window));
            QTest::keyClick(table, Qt::Key_U, Qt::AltModifier);
            // A mnemonic clicks its button a moment later.
            QTRY_COMPARE(answer.answered(), 1);
        }
        QCOMPARE(table->item(3, 10)->text(), QStringLiteral("Out 2:05 PM JD"));
        {
            const auto answer = testsupport::answerModal<forms::frmMark>([](forms::frmMark* d) {
                // Remembered for this counter, and taken as it is.
                QCOMPARE(d->txtInitials->text(), QStringLiteral("AB"));
                QCOMPARE(d->focusWidget(), d->cmbHow);
                QTest::keyClick(d->cmbHow, Qt::Key_Down);
                QCOMPARE(d->cmbHow->currentText(), QStringLiteral("Left with a neighbour"));
                QTest::keyClick(d->cmbHow, Qt::Key_Tab);
                QCOMPARE(d->focusWidget(), d->txtReceivedBy);
                QTest::keyClicks(d->txtReceivedBy, "Mrs. Cole");
                QTest::keyClick(d->txtReceivedBy, Qt::Key_Return);
            });
            QVERIFY(QTest::qWaitForWindowActive(window));
            QTest::keyClick(table, Qt::Key_E, Qt::AltModifier);
            // A mnemonic clicks its button a moment later.
            QTRY_COMPARE(answer.answered(), 1);
        }
        QCOMPARE(window->lblHistory->text(),
            QStringLiteral("Taken 9:15 AM \u00b7 Out 2:05 PM JD \u00b7 Delivered 2:05 PM AB, left with a "
                           "neighbour, received by Mrs. Cole"));
        const QByteArray delivered = bytesOf("6.25Adams.DAT.status");
        QVERIFY(delivered.endsWith("\tdelivered\tAB\tLeft with a neighbour\tMrs. Cole\n"));

        // "Other…" asks for its own text, and OK waits for it.
        table->setCurrentCell(1, 0);
        markOutside("6.25Baker.DAT", Event::Out, "JD");
        QTRY_COMPARE(table->item(1, 10)->text(), QStringLiteral("Out 2:05 PM JD"));
        {
            const auto answer = testsupport::answerModal<forms::frmMark>([](forms::frmMark* d) {
                QVERIFY(!d->txtOther->isVisible());
                d->cmbHow->setCurrentIndex(d->cmbHow->count() - 1);
                QCOMPARE(d->cmbHow->currentText(), QStringLiteral("Other\u2026"));
                QVERIFY(d->txtOther->isVisible());
                QVERIFY(!d->btnMark->button(QDialogButtonBox::Ok)->isEnabled());
                d->txtOther->setText(QStringLiteral("Hospital closed to visitors"));
                QVERIFY(d->btnMark->button(QDialogButtonBox::Ok)->isEnabled());
                d->btnMark->button(QDialogButtonBox::Ok)->click();
            });
            QVERIFY(QTest::qWaitForWindowActive(window));
            QTest::keyClick(table, Qt::Key_L, Qt::AltModifier);
            // A mnemonic clicks its button a moment later.
            QTRY_COMPARE(answer.answered(), 1);
        }
        QCOMPARE(table->item(1, 10)->text(), QStringLiteral("Not delivered 2:05 PM AB"));
        QVERIFY(window->lblHistory->text().endsWith(
            QStringLiteral("Not delivered 2:05 PM AB, hospital closed to visitors")));

        // Escape: nothing written.
        const QByteArray before = bytesOf("6.25Baker.DAT.status");
        {
            const auto answer = testsupport::answerModal<forms::frmMark>(
                [](forms::frmMark* d) { QTest::keyClick(d->txtInitials, Qt::Key_Escape); });
            QVERIFY(QTest::qWaitForWindowActive(window));
            QTest::keyClick(table, Qt::Key_A, Qt::AltModifier);
            // A mnemonic clicks its button a moment later.
            QTRY_COMPARE(answer.answered(), 1);
        }
        QCOMPARE(bytesOf("6.25Baker.DAT.status"), before);
        // Reopen takes the last event back without a word lost.
        {
            const auto answer = answerMark("AB");
            QVERIFY(QTest::qWaitForWindowActive(window));
            QTest::keyClick(table, Qt::Key_N, Qt::AltModifier);
            // A mnemonic clicks its button a moment later.
            QTRY_COMPARE(answer.answered(), 1);
        }
        QCOMPARE(table->item(1, 10)->text(), QStringLiteral("Out 2:05 PM JD"));
        QVERIFY(bytesOf("6.25Baker.DAT.status").startsWith(before));
        QCOMPARE(testsupport::prompts(), QStringList());
    }

    // The two lines of what the shop must not forget, each with its list; Return opens the order.
    // Marking the orders takes the lines away.
    void remindersAboveTheTable()
    {
        forms::frmDeliveries* window = openDeliveries();
        QVERIFY(window);
        QTRY_COMPARE(window->tblOrders->rowCount(), 4);
        QVERIFY(window->lblUndelivered->isVisible());
        QCOMPARE(window->lblUndelivered->text(),
            QStringLiteral("1 order of an earlier day is not marked delivered"));
        QCOMPARE(window->lblUnconfirmed->text(),
            QStringLiteral("1 wired-in order delivered is not confirmed to the sending florist"));
        QStringList listed;
        {
            const auto answer = testsupport::answerModal<forms::frmOrderList>([&](forms::frmOrderList* list) {
                for (int i = 0; i < list->lstOrders->count(); ++i)
                    listed.append(list->lstOrders->item(i)->text());
                QTest::keyClick(list->lstOrders, Qt::Key_Return);
            });
            window->cmdShowUndelivered->click();
            QCOMPARE(answer.answered(), 1);
        }
        QCOMPARE(listed, QStringList { "6/20/2026  6.20Early.DAT (Early Jr), 2 Ash Ct: Taken" });
        QCOMPARE(ui(frmmain.peek())->txtSENCustomer->text(), QStringLiteral("Early"));
        listed.clear();
        {
            const auto answer = testsupport::answerModal<forms::frmOrderList>([&](forms::frmOrderList* list) {
                for (int i = 0; i < list->lstOrders->count(); ++i)
                    listed.append(list->lstOrders->item(i)->text());
                QTest::keyClick(list->lstOrders, Qt::Key_Escape);
            });
            window->cmdShowUnconfirmed->click();
            QCOMPARE(answer.answered(), 1);
        }
        QCOMPARE(listed,
            QStringList { "6.24Wired.DAT (Wired Jr): Delivered 6/24/2026 3:00 PM XY; florist: Petals & Co, "
                          "937-555-0188" });

        markOutside("6.24Wired.DAT", Event::Confirmed, "Ann", { false, false, true });
        markOutside("6.20Early.DAT", Event::Cancelled, "Wrong day");
        QTRY_VERIFY_WITH_TIMEOUT(!window->lblUnconfirmed->isVisible(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!window->lblUndelivered->isVisible(), 5000);
        QVERIFY(!window->cmdShowUndelivered->isVisible());
    }

    // A cancelled order stays listed, struck out, counted apart and left off the route sheet and
    // the tickets; the route sheet of the selected rows and of one driver.
    void cancelledOrdersAndPaper()
    {
        QVERIFY(testsupport::putFile("6.25Ellis.DAT", order("Ellis", "6/25/2026", "4:00 PM", "7 Birch Rd")));
        forms::frmDeliveries* window = openDeliveries();
        QVERIFY(window);
        QTableWidget* table = window->tblOrders;
        QTRY_COMPARE(table->rowCount(), 5);
        table->setCurrentCell(3, 0);
        {
            const auto answer = answerMark("AB", QString(), "Customer called");
            window->cmdCancelOrder->click();
            QCOMPARE(answer.answered(), 1);
        }
        QCOMPARE(table->item(3, 10)->text(), QStringLiteral("Cancelled 2:05 PM AB"));
        QVERIFY(table->item(3, 1)->font().strikeOut());
        QVERIFY(!table->item(2, 1)->font().strikeOut());
        QCOMPARE(window->lblTotals->text(),
            QStringLiteral(
                "2 deliveries, 1 pickup, 1 wired out, 392.60: 2 Walk in, 196.30; 1 Wire in, 98.15; "
                "1 Wire out(Walk in), 98.15. 1 cancelled"));

        const QString pdf = m_print.path(QStringLiteral("route.pdf"));
        QString docName;
        printsupport::usePdfPrinter(pdf);
        printsupport::usePrintDialog([&](QPrinter& printer) {
            docName = printer.docName();
            return true;
        });
        window->cmdPrint->click();
        QStringList lines = pdfLines(pdf);
        QCOMPARE(lines.mid(1, 2), (QStringList { "Deliveries on Thursday, 6/25/2026", "2 stops" }));
        QVERIFY(!lines.join('\n').contains(QLatin1String("Adams")));
        QVERIFY(lines.contains(QStringLiteral("Delivered at ______ Received by ______________")));

        QVERIFY(QFile::remove(pdf));
        window->cmdPrintTickets->click();
        // Baker, Cole and Ellis: not the order wired out, nor the cancelled one.
        QCOMPARE(printsupport::pdfPages(pdf).size(), 3);
        QVERIFY(!printsupport::pdfPages(pdf).join('\n').contains(QLatin1String("6.25Adams.DAT")));
        // The tickets show nothing of the status.
        QVERIFY(!printsupport::pdfPages(pdf).join('\n').contains(QLatin1String("Cancelled")));

        // The selected rows alone.
        QVERIFY(QFile::remove(pdf));
        markOutside("6.25Baker.DAT", Event::Out, "JD");
        QTRY_COMPARE(table->item(1, 10)->text(), QStringLiteral("Out 2:05 PM JD"));
        table->clearSelection();
        table->selectionModel()->select(
            table->model()->index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        table->selectionModel()->select(
            table->model()->index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        window->cmdPrint->click();
        lines = pdfLines(pdf);
        QCOMPARE(lines.mid(2, 2), (QStringList { "1 stop", "1. 10:30 AM Baker Jr" }));
        QVERIFY(!lines.join('\n').contains(QLatin1String("Ellis")));

        // One driver's route: the orders out with JD, numbered, with their lines to sign.
        QVERIFY(QFile::remove(pdf));
        table->setCurrentCell(1, 0);
        QVERIFY(window->cmdPrintRoute->isVisible());
        window->cmdPrintRoute->click();
        QCOMPARE(docName, QStringLiteral("Route sheet JD 2026-06-25"));
        lines = pdfLines(pdf);
        QCOMPARE(lines.mid(1, 4),
            (QStringList {
                "Deliveries on Thursday, 6/25/2026", "Out with JD", "1 stop", "1. 10:30 AM Baker Jr" }));
        QVERIFY(lines.contains(QStringLiteral("Delivered at ______ Received by ______________")));
        QVERIFY(!lines.join('\n').contains(QLatin1String("Ellis")));

        // The orders taken that day, with their status; the cancelled one in no sum.
        QVERIFY(QFile::remove(pdf));
        window->optOrdersTakenOn->click();
        table->clearSelection();
        window->cmdPrint->click();
        lines = pdfLines(pdf);
        QVERIFY2(lines.contains(QStringLiteral("9:15:00 AM Baker Wire in 98.15 Out 2:05 PM JD")),
            qPrintable(lines.join('\n')));
        QVERIFY2(lines.contains(QStringLiteral("9:15:00 AM Adams Walk in (98.15) Cancelled 2:05 PM AB")),
            qPrintable(lines.join('\n')));
        QVERIFY(lines.contains(QStringLiteral("4 orders (1 cancelled)")));
        QVERIFY(lines.contains(QStringLiteral("Sum 392.60")));
    }

    // A status file that is not one: named in the row, the history and "Show...", and never
    // written over by a mark.
    void unreadableStatusFile()
    {
        QFile garbage("6.25Adams.DAT.status");
        QVERIFY(garbage.open(QIODevice::WriteOnly) && garbage.write("not a status file\n") > 0);
        garbage.close();
        forms::frmDeliveries* window = openDeliveries();
        QVERIFY(window);
        QTableWidget* table = window->tblOrders;
        QTRY_COMPARE(table->rowCount(), 4);
        QCOMPARE(table->item(3, 10)->text(), QStringLiteral("Status file unreadable"));
        QVERIFY(window->lblProblems->text().contains(QLatin1String("1 status file could not be read")));
        table->setCurrentCell(3, 0);
        QCOMPARE(window->lblHistory->text(),
            QStringLiteral(
                "The status file \"6.25Adams.DAT.status\" cannot be read: line 1: it does not hold "
                "a time, an event and initials."));
        window->cmdMade->click();
        QCOMPARE(testsupport::prompts(),
            QStringList {
                "These orders were not marked \"Made\":\n\n6.25Adams.DAT (Adams Jr): its status file "
                "cannot be read (line 1: it does not hold a time, an event and initials)" });
        QCOMPARE(bytesOf("6.25Adams.DAT.status"), QByteArray("not a status file\n"));
        window->cmdShowProblems->click();
        QVERIFY2(testsupport::prompts().last().contains(
                     "6.25Adams.DAT.status: line 1: it does not hold a time, an event and initials"),
            qPrintable(testsupport::prompts().last()));
    }

    // An order opened from the list or from its file names its last progress event in the order
    // form's status bar; saving it again into its own file keeps its status file as it is.
    void orderFormShowsTheStatus()
    {
        forms::frmDeliveries* window = openDeliveries();
        QVERIFY(window);
        QTRY_COMPARE(window->tblOrders->rowCount(), 4);
        markOutside("6.25Adams.DAT", Event::Out, "JD");
        QTRY_COMPARE_WITH_TIMEOUT(
            window->tblOrders->item(3, 10)->text(), QStringLiteral("Out 2:05 PM JD"), 5000);
        window->tblOrders->setFocus();
        window->tblOrders->setCurrentCell(3, 0);
        QTest::keyClick(window->tblOrders, Qt::Key_Return);
        forms::frmmain* form = frmmain.peek();
        QCOMPARE(ui(form)->txtSENCustomer->text(), QStringLiteral("Adams"));
        QCOMPARE(form->statusMessage(),
            QStringLiteral("Opened 6.25Adams.DAT: out for delivery since 2:05 PM (JD)"));
        const QByteArray status = bytesOf("6.25Adams.DAT.status");
        ui(form)->cmdproccess->click();
        QCOMPARE(testsupport::prompts(), QStringList());
        QCOMPARE(form->saveStatus(), QStringLiteral("6.25Adams.DAT saved at 2:05 PM"));
        QCOMPARE(bytesOf("6.25Adams.DAT.status"), status);
        QVERIFY(form->openOrderFile(QDir::current().filePath("6.24Wired.DAT")));
        QCOMPARE(form->statusMessage(),
            QStringLiteral("Opened 6.24Wired.DAT: delivered at 6/24/2026 3:00 PM (XY)"));
        QVERIFY(form->openOrderFile(QDir::current().filePath("6.25Cole.DAT")));
        QCOMPARE(form->statusMessage(), QStringLiteral("Opened 6.25Cole.DAT"));
    }

    // Another counter's mark, made in another process on the same folder, shows within two seconds.
    void anotherCountersMark()
    {
        forms::frmDeliveries* window = openDeliveries();
        QVERIFY(window);
        QTRY_COMPARE(window->tblOrders->rowCount(), 4);
        const pid_t other = ::fork();
        if (other == 0) {
            const orderstatus::MarkResult r
                = orderstatus::mark(platform::Folder::open(QFile::encodeName(QDir::currentPath())),
                    "6.25Baker.DAT", {}, Event::Made, QStringLiteral("ZZ"));
            ::_exit(r.outcome == orderstatus::MarkResult::Marked ? 0 : 1);
        }
        int status = -1;
        QVERIFY(::waitpid(other, &status, 0) == other);
        QCOMPARE(status, 0);
        QTRY_COMPARE_WITH_TIMEOUT(
            window->tblOrders->item(1, 10)->text(), QStringLiteral("Made 2:05 PM ZZ"), 2000);
    }
};

QTEST_MAIN(TestDeliveryStatus)
#include "tst_deliverystatus.moc"
