/*
 * Drives the Deliveries window from outside, through its menu item, keys and buttons, and checks
 * its table, its totals, its status line and the PDFs it prints. Before each test, init() starts
 * the print and folder fixtures, replaces the question box with an answer from the test, and puts
 * three good orders and two unreadable entries in the folder. A test adds files of its own, then
 * calls openDeliveries(), which returns once the shared index is complete. The table may fill a
 * little later, so first looks at it use the QTRY macros. Each fixture order totals 98.15, which
 * the expected sums build on.
 */
#include "forms/formrefs.h"
#include "modules/orderindex.h"
#include "modules/shopsettings.h"
#include "orderfile/orderfile.h"
#include "orderfixtures.h"
#include "platform/session/dialogs.h"
#include "support/orderdir.h"
#include "support/printsupport.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QTableWidget>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

using testsupport::ui;

// The Deliveries window over the orders folder: one window that Ctrl+D brings forward, the day
// moved with its buttons and keys, the table following files saved and removed while it is open,
// an order opened onto the form from it (with the question when the form holds changes), and
// its route sheet and orders list printed to a PDF on Letter and on A4. (The listing itself, for
// every kind of file: tst_orderindex.)
class TestDeliveries final : public QObject
{
    Q_OBJECT

    testsupport::OrderDirFixture m_dir;
    printsupport::PreviewFixture m_print;
    // Kept as a member so that the folder lasts for the whole run, since the print setup that uses
    // it is made only once.
    QTemporaryDir m_noCups;
    // How many times the question sink was called in the current test; init() sets it back to 0.
    int m_questions = 0;
    // What the question sink answers: true discards the order on the form, false keeps it.
    bool m_answer = false;

    // Builds on the complete sample order and changes only what the tests tell apart. An empty
    // address makes the order a pickup. The order date and the delivery date are the same day, so
    // an order shows up in both of the window's lists.
    static OrderSnapshot order(const QString& customer, const QString& deliveryTime, const QString& address)
    {
        OrderSnapshot o = orderfixtures::order(orderfixtures::Sample::Complete);
        o.txtSENCustomer = customer;
        o.txtSENDate = QStringLiteral("6/25/2026");
        // The recipient differs from the customer, so a check can tell which of the two is shown:
        // the route sheet has "Baker Jr", the orders list "Baker".
        o.txtDELDevliverto = customer + QStringLiteral(" Jr");
        o.txtDELDDate = QStringLiteral("6/25/2026");
        o.txtDELDTime = deliveryTime;
        o.txtDELAddress = address;
        // Position 0 is "Walk in", the contact type that the expected totals name.
        o.cmbcontacttypeListIndex = 0;
        return o;
    }

    // The order form and the Deliveries window, open on the fixture folder and read.
    forms::frmDeliveries* openDeliveries()
    {
        // Failures come back as null and not through QVERIFY, which returns from the function
        // without a value and so fits only void functions. Callers must check the pointer before
        // they use it.
        forms::frmmain* form = testsupport::freshOrderForm();
        if (!form)
            return nullptr;
        ui(form)->mnuDeliveries->trigger();
        forms::frmDeliveries* window = frmDeliveries.peek();
        // Key presses and focus checks need the window to be active, not merely shown.
        if (!window || !QTest::qWaitForWindowActive(window))
            return nullptr;
        // The files are read while the event loop runs, so the wait keeps it turning, for at most
        // five seconds.
        if (!QTest::qWaitFor([] { return testsupport::session().index().isComplete(); }, 5000))
            return nullptr;
        return window;
    }

private slots:
    // Runs once, before the first test; init() and cleanup() run around each test and each data
    // row.
    void initTestCase() { printsupport::useNoCupsServer(m_noCups.path()); }

    void init()
    {
        QVERIFY(m_print.start());
        QVERIFY(m_dir.start());
        m_questions = 0;
        m_answer = false;
        // The sink captures this object, so cleanup() takes it out again. A prompt other than the
        // expected one ends the whole run through qFatal, so an unforeseen question can't pass
        // unnoticed.
        platform::setQuestionSink([this](const QString& prompt, const QString&) {
            ++m_questions;
            if (prompt != QLatin1String("Discard the order on the form?"))
                qFatal("unexpected question %s", qPrintable(prompt));
            return m_answer;
        });
        // The names run Adams, Baker, Cole, but the delivery times run Baker, Cole, Adams, so a
        // table sorted by file name would fail the checks.
        QVERIFY(testsupport::putFile(QStringLiteral("6.25Adams.DAT"),
            order(QStringLiteral("Adams"), QStringLiteral("2:15 PM"), QStringLiteral("4 Oak Ave"))));
        QVERIFY(testsupport::putFile(QStringLiteral("6.25Baker.DAT"),
            order(QStringLiteral("Baker"), QStringLiteral("10:30 AM"), QStringLiteral("9 Elm St"))));
        // No address, so a pickup, and a time in words, which has to sort as 12:00.
        QVERIFY(testsupport::putFile(QStringLiteral("6.25Cole.DAT"),
            order(QStringLiteral("Cole"), QStringLiteral("noon"), QString())));
        QFile broken(QStringLiteral("broken.DAT"));
        // write() returns the number of bytes taken: "x", carriage return and line feed make 3.
        // The content is no order, so the file counts as a problem.
        QVERIFY(broken.open(QIODevice::WriteOnly) && broken.write("x\r\n") == 3);
        broken.close();
        // Opening a pipe for reading normally blocks until something opens it for writing, so a
        // listing that simply opened every name would hang here. The names in these tests are
        // relative, so the orders folder must be the current directory.
        QVERIFY(::mkfifo("pipe.DAT", 0600) == 0);
    }

    void cleanup()
    {
        platform::setQuestionSink({});
        // The window is closed while the folder it lists is still in place, before the fixtures
        // are finished.
        if (forms::frmDeliveries* window = frmDeliveries.peek())
            window->close();
        m_print.finish();
        m_dir.finish();
    }

    void listsTheDayAndFollowsTheFolder()
    {
        forms::frmDeliveries* window = openDeliveries();
        QVERIFY(window);
        // The date is a constant, so the window has to start on 25 June 2026 whatever day the test
        // runs.
        QCOMPARE(window->dtpDay->date(), QDate(2026, 6, 25));
        QCOMPARE(window->dtpDay->text(), QStringLiteral("6/25/2026"));
        // Sorted by time and not by text, which would put "2:15 PM" before "noon". The cells keep
        // the words as typed.
        QTRY_COMPARE(
            testsupport::tableColumn(window->tblOrders, 0), (QStringList { "10:30 AM", "noon", "2:15 PM" }));
        QCOMPARE(testsupport::tableColumn(window->tblOrders, 2),
            (QStringList { "9 Elm St", "Pickup", "4 Oak Ave" }));
        QCOMPARE(testsupport::tableColumn(window->tblOrders, 5),
            QStringList(3, QStringLiteral("Dozen red roses +2 more")));
        QCOMPARE(testsupport::tableColumn(window->tblOrders, 6), QStringList(3, QStringLiteral("Birthday")));
        QCOMPARE(testsupport::tableColumn(window->tblOrders, 7), QStringList(3, QStringLiteral("Walk in")));
        // Baker and Adams have addresses and Cole has none: 2 deliveries and 1 pickup. The sum is
        // 3 × 98.15 = 294.45, and the two unreadable entries add nothing.
        QCOMPARE(
            window->lblTotals->text(), QStringLiteral("2 deliveries, 1 pickup, 294.45: 3 Walk in, 294.45"));
        // The two are broken.DAT and pipe.DAT.
        QCOMPARE(window->lblProblems->text(), QStringLiteral("2 order files could not be read"));
        QVERIFY(window->cmdShowProblems->isVisible());
        QVERIFY(!window->prgIndex->isVisible());
        window->cmdShowProblems->click();
        QCOMPARE(testsupport::messages().size(), 1);
        QVERIFY(testsupport::prompts().constFirst().contains(
            QStringLiteral("pipe.DAT: it is not a plain file (it is a pipe, a device or a socket)")));

        // One window: Ctrl+D on the form brings it forward.
        forms::frmmain* form = frmmain.peek();
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form));
        // The key goes to a text box, so this also shows that the shortcut works while the clerk
        // is typing.
        QTest::keyClick(ui(form)->txtSENCustomer, Qt::Key_D, Qt::ControlModifier);
        QVERIFY(QTest::qWaitForWindowActive(window));
        QCOMPARE(frmDeliveries.peek(), window);
        // The top-level widgets are counted because peek() gives a single window and wouldn't
        // reveal a second one.
        int windows = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            windows += qobject_cast<forms::frmDeliveries*>(w) != nullptr;
        QCOMPARE(windows, 1);

        // Alt+Right and Alt+Left move the day.
        QTest::keyClick(window->tblOrders, Qt::Key_Right, Qt::AltModifier);
        QCOMPARE(window->dtpDay->date(), QDate(2026, 6, 26));
        // Compared without waiting: a change of day must refill the table at once from orders
        // already read.
        QCOMPARE(window->tblOrders->rowCount(), 0);
        QTest::keyClick(window->tblOrders, Qt::Key_Left, Qt::AltModifier);
        QCOMPARE(window->tblOrders->rowCount(), 3);
        window->cmdPreviousDay->click();
        QCOMPARE(window->dtpDay->date(), QDate(2026, 6, 24));
        // Back to 25 June, the day the checks below need.
        window->cmdNextDay->click();

        // Saved, replaced and removed while the window is open.
        QVERIFY(testsupport::putFile(QStringLiteral("6.25Dunn.DAT"),
            order(QStringLiteral("Dunn"), QStringLiteral("8:00 AM"), QStringLiteral("1 Pine Rd"))));
        // Dunn's 8:00 AM comes before Baker's 10:30 AM, so the new order must take the first row.
        // value(0) gives an empty string while the table has no rows, so the retries can go on.
        QTRY_COMPARE_WITH_TIMEOUT(
            testsupport::tableColumn(window->tblOrders, 0).value(0), QStringLiteral("8:00 AM"), 2000);
        // The same file with the time changed from 2:15 PM to 7:00 AM. Adams must move from the
        // last row to the first, which shows that the old entry was replaced and not doubled.
        QVERIFY(testsupport::putFile(QStringLiteral("6.25Adams.DAT"),
            order(QStringLiteral("Adams"), QStringLiteral("7:00 AM"), QStringLiteral("4 Oak Ave"))));
        QTRY_COMPARE_WITH_TIMEOUT(
            testsupport::tableColumn(window->tblOrders, 1).value(0), QStringLiteral("Adams Jr"), 2000);
        QVERIFY(QFile::remove(QStringLiteral("6.25Baker.DAT")));
        QTRY_COMPARE_WITH_TIMEOUT(testsupport::tableColumn(window->tblOrders, 1),
            (QStringList { "Adams Jr", "Dunn Jr", "Cole Jr" }), 2000);

        // The orders taken that day.
        window->optOrdersTakenOn->click();
        // Adams, Cole and Dunn remain, all taken on 25 June. This list counts orders, without
        // splitting off pickups.
        QCOMPARE(window->tblOrders->rowCount(), 3);
        QCOMPARE(window->lblTotals->text(), QStringLiteral("3 orders, 294.45: 3 Walk in, 294.45"));
    }

    // A wired-out order is the other florist's to make and deliver: listed, marked, with that
    // florist in place of the address, counted apart, no stop on the route sheet and no ticket.
    void wiredOutOrdersAreNotOurs()
    {
        // Positions 3 and 4 are the two kinds of wired-out order, "Wire out(Walk in)" and "Wire
        // out(Phone in)".
        for (const int contactType : { 3, 4 }) {
            OrderSnapshot wired = order(QStringLiteral("Wade%1").arg(contactType), QStringLiteral("11:00 AM"),
                QStringLiteral("77 Larimer St"));
            wired.cmbcontacttypeListIndex = contactType;
            wired.txtPAYFloristName = QStringLiteral("Mile High Flowers");
            wired.txtPAYFloristCity = QStringLiteral("Denver");
            QVERIFY(testsupport::putFile(QStringLiteral("6.25Wade%1.DAT").arg(contactType), wired));
        }
        forms::frmDeliveries* window = openDeliveries();
        QVERIFY(window);
        // The three orders from init() and the two wired out at 11:00 AM, which fall between Baker
        // at 10:30 AM and Cole at noon.
        QTRY_COMPARE(window->tblOrders->rowCount(), 5);
        QCOMPARE(testsupport::tableColumn(window->tblOrders, 2),
            (QStringList { "9 Elm St", "Wired out: Mile High Flowers, Denver",
                "Wired out: Mile High Flowers, Denver", "Pickup", "4 Oak Ave" }));
        QCOMPARE(testsupport::tableColumn(window->tblOrders, 7).mid(1, 2),
            (QStringList { "Wire out(Walk in)", "Wire out(Phone in)" }));
        // Wired-out orders are counted apart, but their money is in the sum: 5 × 98.15 = 490.75.
        // Only the start is compared, as the split by contact type follows.
        QVERIFY2(window->lblTotals->text().startsWith(
                     QLatin1String("2 deliveries, 1 pickup, 2 wired out, 490.75: ")),
            qPrintable(window->lblTotals->text()));
        // Leaves one order of each kind, Baker, Cole and Wade3, so that the singular "1 delivery"
        // is checked too. The sum is again 3 × 98.15.
        QVERIFY(QFile::remove(QStringLiteral("6.25Wade4.DAT")));
        QVERIFY(QFile::remove(QStringLiteral("6.25Adams.DAT")));
        QTRY_COMPARE_WITH_TIMEOUT(window->tblOrders->rowCount(), 3, 2000);
        QVERIFY2(window->lblTotals->text().startsWith(
                     QLatin1String("1 delivery, 1 pickup, 1 wired out, 294.45: ")),
            qPrintable(window->lblTotals->text()));

        const QString pdf = m_print.path(QStringLiteral("day.pdf"));
        printsupport::usePdfPrinter(pdf);
        // Returning true stands for accepting the print dialog.
        printsupport::usePrintDialog([](QPrinter&) { return true; });
        window->cmdPrint->click();
        const QString sheet = printsupport::pdfPages(pdf).join(QLatin1Char('\n'));
        // Baker is the only stop: Cole is a pickup, and the wired-out order must leave neither its
        // customer nor its address on the sheet.
        QVERIFY2(sheet.contains(QLatin1String("1 stop")) && !sheet.contains(QLatin1String("Wade"))
                && !sheet.contains(QLatin1String("Larimer")),
            qPrintable(sheet));

        // The old PDF goes first, so that the pages read next can only come from the tickets job.
        QVERIFY(QFile::remove(pdf));
        window->cmdPrintTickets->click();
        const QStringList pages = printsupport::pdfPages(pdf);
        // Baker and Cole. A pickup is no stop on the route sheet, but it still has to be made up
        // and so gets a ticket.
        QCOMPARE(pages.size(), 2);
        QVERIFY(!pages.join(QLatin1Char('\n')).contains(QLatin1String("Wade")));
        QCOMPARE(window->sbrDeliveries->currentMessage(),
            QStringLiteral(
                "Tickets saved as %1; 1 wired-out order left out: the other florist makes and delivers it")
                .arg(pdf));
        // The order left out is mentioned in the status line alone and brings up no message box.
        QCOMPARE(testsupport::prompts(), QStringList());
    }

    // The window opens with the focus in the table on its first row; Escape closes it. A file
    // name that holds a line break or a tab shows them escaped, on one line of its cell.
    void keysAndNames()
    {
        // The name holds a real tab and a real line break. The time of 11:00 PM puts the order in
        // the last row, where the check below looks for it.
        QVERIFY(testsupport::putFile(QStringLiteral("6.25Tab\tand\nbreak.DAT"),
            order(QStringLiteral("Zed"), QStringLiteral("11:00 PM"), QStringLiteral("1 Last St"))));
        forms::frmDeliveries* window = openDeliveries();
        QVERIFY(window);
        QTRY_COMPARE(window->tblOrders->rowCount(), 4);
        QCOMPARE(QApplication::focusWidget(), window->tblOrders);
        QCOMPARE(window->tblOrders->currentRow(), 0);
        // The doubled backslashes stand for one backslash each, so the cell shows the escapes as
        // visible characters.
        QCOMPARE(testsupport::tableColumn(window->tblOrders, 9).last(),
            QStringLiteral("6.25Tab\\tand\\nbreak.DAT"));
        QTest::keyClick(window->tblOrders, Qt::Key_Escape);
        // Waits because the window may go only once the event loop has run; after that peek()
        // gives null.
        QTRY_VERIFY(!frmDeliveries.peek());
    }

    // The window and the form share the orders session: another folder chosen on the form is the
    // one the window lists, and prints the tickets of.
    void followsTheFolderChosenOnTheForm()
    {
        forms::frmDeliveries* window = openDeliveries();
        QVERIFY(window);
        QTRY_COMPARE(window->tblOrders->rowCount(), 3);
        const QString other = m_dir.outerPath() + QStringLiteral("/other");
        QVERIFY(QDir().mkdir(other));
        // The full path puts this file in the other folder, while relative names still mean the
        // fixture's own.
        QVERIFY(testsupport::putFile(other + QStringLiteral("/6.25Dunn.DAT"),
            order(QStringLiteral("Dunn"), QStringLiteral("8:00 AM"), QStringLiteral("1 Pine Rd"))));
        // The sink refers to the local variable and is therefore taken out as soon as the menu
        // item has run.
        platform::setFolderSink([&](const QString&) { return other; });
        ui(frmmain.peek())->mnuOrdersFolder->trigger();
        platform::setFolderSink({});
        QTRY_COMPARE(
            testsupport::tableColumn(window->tblOrders, 9), QStringList { QStringLiteral("6.25Dunn.DAT") });

        const QString pdf = m_print.path(QStringLiteral("tickets.pdf"));
        printsupport::usePdfPrinter(pdf);
        printsupport::usePrintDialog([](QPrinter&) { return true; });
        window->cmdPrintTickets->click();
        // The list having changed isn't enough: the tickets are read from the order files, so this
        // shows that printing uses the newly chosen folder too.
        QVERIFY(printsupport::pdfPages(pdf).value(0).contains(QLatin1String("Order: 6.25Dunn.DAT")));
        QCOMPARE(testsupport::prompts(), QStringList());
    }

    void opensAnOrderFromTheList_data()
    {
        QTest::addColumn<bool>("unsaved");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QString>("customer");
        QTest::addColumn<int>("questions");
        QTest::newRow("form as started: no question") << false << false << "Baker" << 0;
        QTest::newRow("unsaved changes, discarded") << true << true << "Baker" << 1;
        // Refusing to discard leaves the form as it was, so the typed name stays and Baker isn't
        // opened.
        QTest::newRow("unsaved changes, kept") << true << false << "Typed" << 1;
    }

    void opensAnOrderFromTheList()
    {
        QFETCH(bool, unsaved);
        QFETCH(bool, answer);
        QFETCH(QString, customer);
        QFETCH(int, questions);
        forms::frmDeliveries* window = openDeliveries();
        QVERIFY(window);
        forms::frmmain* form = frmmain.peek();
        if (unsaved)
            ui(form)->txtSENCustomer->setText(QStringLiteral("Typed"));
        // Must be set before the Return key is pressed, because the sink reads it at the moment
        // the question is put.
        m_answer = answer;
        QTRY_COMPARE(window->tblOrders->rowCount(), 3);
        window->tblOrders->setFocus();
        // The first row is Baker, the earliest delivery at 10:30 AM.
        window->tblOrders->setCurrentCell(0, 0);
        QTest::keyClick(window->tblOrders, Qt::Key_Return);
        // The count shows that the form with no changes isn't asked about, and that one key press
        // puts the question no more than once.
        QCOMPARE(m_questions, questions);
        QCOMPARE(ui(form)->txtSENCustomer->text(), customer);
        QCOMPARE(testsupport::prompts(), QStringList());
    }

    void printsTheRouteSheetAndTheOrdersList_data()
    {
        QTest::addColumn<bool>("a4");
        QTest::addColumn<QString>("shop");
        QTest::newRow("Letter") << false << QString();
        QTest::newRow("A4, headed with the shop's name and phone")
            << true << "Fleur de Lis Flowers, 304-555-0100";
    }

    void printsTheRouteSheetAndTheOrdersList()
    {
        QFETCH(bool, a4);
        QFETCH(QString, shop);
        // The shop's details are saved in the orders folder before the form and the window are
        // made.
        if (!shop.isEmpty()) {
            shopsettings::Settings settings;
            settings.name = QStringLiteral("Fleur de Lis Flowers");
            settings.phone = QStringLiteral("304-555-0100");
            const platform::Folder folder = platform::Folder::open(QFile::encodeName(m_dir.path()));
            QCOMPARE(shopsettings::save(folder, settings, shopsettings::read(folder)).outcome,
                shopsettings::SaveOutcome::Saved);
        }
        forms::frmDeliveries* window = openDeliveries();
        QVERIFY(window);
        QTRY_COMPARE(window->tblOrders->rowCount(), 3);
        const QString pdf = m_print.path(QStringLiteral("day.pdf"));
        QString docName;
        printsupport::usePdfPrinter(pdf, a4 ? QPageSize(QPageSize::A4) : printsupport::letter());
        // The document name is picked up from the printer as the dialog would open. The same sink
        // stays in use for the orders list further down, where the name is overwritten.
        printsupport::usePrintDialog([&](QPrinter& printer) {
            docName = printer.docName();
            return true;
        });
        QTest::keyClick(window->tblOrders, Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(docName, QStringLiteral("Route sheet 2026-06-25"));
        // Sizes are in points, 72 to the inch: Letter is 8.5 × 72 = 612 by 11 × 72 = 792. A4 is
        // 210 mm wide, about 595.28 points, so only the whole part is compared.
        QVERIFY2(printsupport::pdfInfo(pdf, QStringLiteral("Page size")).startsWith(a4 ? "595" : "612 x 792"),
            "paper");
        QStringList lines = printsupport::nonEmptySimplified(
            printsupport::pdfPages(pdf).join(QLatin1Char('\n')).split(QLatin1Char('\n')));
        // The preview's page header on every sheet, as "Print..." prints it.
        QCOMPARE(lines.value(0), QStringLiteral("Current Date 25-Jun-2026 Page 1"));
        // Taking the shop's line out, and not just reading it, gives the lines below the same
        // positions in both rows.
        if (!shop.isEmpty())
            QCOMPARE(lines.takeAt(1), shop);
        // Two stops for three orders, as Cole is collected.
        QCOMPARE(lines.mid(1, 2), (QStringList { "Deliveries on Thursday, 6/25/2026", "2 stops" }));
        const QStringList stop1 { "1. 10:30 AM Baker Jr", "9 Elm St", "Huntington, WV 25701",
            "Phone: 304-555-0199", "Directions: Past the church", "Special instructions: Leave at back door",
            "Dozen red roses +2 more", "Order: 6.25Baker.DAT",
            "Delivered at ______ Received by ______________" };
        QCOMPARE(lines.mid(3, stop1.size()), stop1);
        QCOMPARE(lines.value(3 + stop1.size()), QStringLiteral("2. 2:15 PM Adams Jr"));
        QVERIFY(!lines.join(QLatin1Char('\n')).contains(QStringLiteral("Cole")));
        // Said in the window's status line, not in a box; the keys go on to the window's table.
        QCOMPARE(testsupport::prompts(), QStringList());
        QCOMPARE(window->sbrDeliveries->currentMessage(), QStringLiteral("Route sheet saved as ") + pdf);
        // Printing may take the activation away for a moment, so this waits for it to return to
        // the window.
        QTRY_COMPARE(QApplication::activeWindow(), window);
        QCOMPARE(QApplication::focusWidget(), window->tblOrders);

        window->optOrdersTakenOn->click();
        QVERIFY(QFile::remove(pdf));
        window->cmdPrint->click();
        QCOMPARE(docName, QStringLiteral("Orders taken 2026-06-25"));
        QCOMPARE(window->sbrDeliveries->currentMessage(), QStringLiteral("Orders list saved as ") + pdf);
        QTRY_COMPARE(QApplication::activeWindow(), window);
        lines = printsupport::nonEmptySimplified(
            printsupport::pdfPages(pdf).join(QLatin1Char('\n')).split(QLatin1Char('\n')));
        // The shop's line isn't taken out here, so in both rows the orders list must come without
        // it. Cole is included, names are the customers' without "Jr", and the times are those at
        // which the orders were taken. As all lines after the first are compared, a second page
        // with its own header would fail.
        QCOMPARE(lines.mid(1),
            (QStringList { "Orders taken on Thursday, 6/25/2026", "3 orders",
                "Time Customer Contact type Total Status", "9:15:00 AM Adams Walk in 98.15 Taken",
                "9:15:00 AM Baker Walk in 98.15 Taken", "9:15:00 AM Cole Walk in 98.15 Taken", "Sum 294.45",
                "Walk in 3 294.45" }));
    }

    // "Print tickets...": the ticket of every listed order in the list's order, as one job, each
    // from a sheet of its own; a listed file gone meanwhile is left out and named.
    void printsTheListedOrdersTickets()
    {
        forms::frmDeliveries* window = openDeliveries();
        QVERIFY(window);
        QTRY_COMPARE(window->tblOrders->rowCount(), 3);
        const QString pdf = m_print.path(QStringLiteral("tickets.pdf"));
        QString docName;
        printsupport::usePdfPrinter(pdf);
        printsupport::usePrintDialog([&](QPrinter& printer) {
            docName = printer.docName();
            return true;
        });
        window->cmdPrintTickets->click();
        QCOMPARE(docName, QStringLiteral("Tickets of the deliveries on 2026-06-25"));
        const QStringList pages = printsupport::pdfPages(pdf);
        QCOMPARE(pages.size(), 3);
        // The list's order by delivery time: 10:30 AM, noon, 2:15 PM. Cole's pickup has a ticket
        // as well.
        const QStringList files { "6.25Baker.DAT", "6.25Cole.DAT", "6.25Adams.DAT" };
        for (int i = 0; i < 3; ++i) {
            QVERIFY2(pages.at(i).contains(QLatin1String("Work ticket")), qPrintable(pages.at(i)));
            QVERIFY2(pages.at(i).contains(QStringLiteral("Order: ") + files.at(i)), qPrintable(pages.at(i)));
            QVERIFY(!pages.at(i).contains(QLatin1String("1111")));
        }

        QCOMPARE(window->sbrDeliveries->currentMessage(), QStringLiteral("Tickets saved as ") + pdf);
        QTRY_COMPARE(QApplication::activeWindow(), window);

        // The list still shows Cole when the file goes; its ticket is left out, and said so.
        QVERIFY(QFile::remove(pdf));
        // Keeps the index from telling the window about the removal, so the row for Cole stays in
        // the list. The signals come back when the blocker goes out of scope at the end of the
        // test.
        const QSignalBlocker still(&testsupport::session().index());
        QVERIFY(QFile::remove(QStringLiteral("6.25Cole.DAT")));
        window->cmdPrintTickets->click();
        QCOMPARE(printsupport::pdfPages(pdf).size(), 2);
        // Exactly one box in the whole test, so the first, complete job brought up none.
        QCOMPARE(testsupport::prompts().size(), 1);
        QVERIFY2(testsupport::prompts().last().contains(QLatin1String("6.25Cole.DAT")),
            qPrintable(testsupport::prompts().last()));
    }

    // A ticket printed from the list is, line for line, the one the order form prints with that
    // order opened from its file, which holds the contact type by its position alone. (A
    // wired-out order gets no ticket from the list: wiredOutOrdersAreNotOurs.)
    void printsTheTicketTheFormPrints_data()
    {
        QTest::addColumn<int>("contactType");
        QTest::addColumn<QString>("printed");
        // -1 is the position when no contact type is chosen; no type may then be printed.
        QTest::newRow("none") << -1 << QString();
        QTest::newRow("walk in") << 0 << "WALK IN";
        QTest::newRow("phone in") << 1 << "PHONE IN";
        QTest::newRow("wire in") << 2 << "WIRE IN";
    }

    void printsTheTicketTheFormPrints()
    {
        QFETCH(int, contactType);
        QFETCH(QString, printed);
        OrderSnapshot o
            = order(QStringLiteral("Dunn"), QStringLiteral("8:00 AM"), QStringLiteral("1 Pine Rd"));
        o.cmbcontacttypeListIndex = contactType;
        QVERIFY(testsupport::putFile(QStringLiteral("6.25Dunn.DAT"), o));
        forms::frmDeliveries* window = openDeliveries();
        QVERIFY(window);
        // At 8:00 AM Dunn is the first in the list, so its ticket is the first page read below.
        QTRY_COMPARE(testsupport::tableColumn(window->tblOrders, 9).value(0), QStringLiteral("6.25Dunn.DAT"));
        const QString listed = m_print.path(QStringLiteral("listed.pdf"));
        printsupport::usePdfPrinter(listed);
        printsupport::usePrintDialog([](QPrinter&) { return true; });
        window->cmdPrintTickets->click();
        const QStringList fromList = printsupport::pdfPages(listed).value(0).split(QLatin1Char('\n'));

        forms::frmmain* form = frmmain.peek();
        // The form takes the order from the same file as the list did, so a difference between the
        // tickets can only come from the printing.
        QVERIFY(form->openOrderFile(QStringLiteral("6.25Dunn.DAT")));
        const QString opened = m_print.path(QStringLiteral("opened.pdf"));
        printsupport::usePdfPrinter(opened);
        ui(form)->mnuPrintTicket->trigger();
        const QStringList fromForm = printsupport::pdfPages(opened).value(0).split(QLatin1Char('\n'));

        // The lines are compared as they stand, before blanks are simplified, so the layout must
        // agree as well as the words.
        QCOMPARE(fromList, fromForm);
        const QStringList lines = printsupport::nonEmptySimplified(fromList);
        // contains() on the list matches a whole line, so "WIRE OUT(WALK IN)" doesn't pass for
        // "WALK IN". For each row only the expected type may be there, and none at all where the
        // expected text is empty.
        for (const char* type :
            { "WALK IN", "PHONE IN", "WIRE IN", "WIRE OUT(WALK IN)", "WIRE OUT(PHONE IN)" })
            QCOMPARE(lines.contains(QLatin1String(type)), printed == QLatin1String(type));
    }
};

// Unlike a test of plain functions, this one needs an application object and its event loop for
// the windows, the focus and the waiting.
QTEST_MAIN(TestDeliveries)
#include "tst_deliveries.moc"
