/*
 * These tests run the card number windows against real order files in a temporary folder, with a
 * second counter played by writing files or status events directly. Each test starts from the same
 * six files, opens a fresh form, waits until the session's index has read the folder, and then
 * works through menus, tables and buttons. Results are checked in three places that must agree:
 * the bytes of the order files, the status events beside them, and what the windows and messages
 * say.
 */
#include "forms/cardchargeddialog.h"
#include "forms/formrefs.h"
#include "modules/cardcharge.h"
#include "modules/orderssession.h"
#include "modules/orderstatus.h"
#include "orderfile/orderfile.h"
#include "orderfixtures.h"
#include "platform/session/dialogs.h"
#include "support/orderdir.h"
#include "support/testsupport.h"

#include <QFile>
#include <QLineEdit>
#include <QTableWidget>
#include <QtTest>

#include <unistd.h>

// The Card numbers window over a folder of order files: the whole numbers listed oldest first,
// those that fail the Luhn check and the unreadable files marked, the masked ones and house
// accounts left out; "Keep last four" on several, one changed meanwhile at another counter. And
// "Card charged..." for the orders chosen in the Deliveries window.
class TestCardNumbersWindow final : public QObject
{
    Q_OBJECT

    testsupport::OrderDirFixture m_dir;

    // Orders built here differ in customer, date taken and card text alone, so a difference
    // between rows in the windows comes from one of those three. The delivery date is the same for
    // all of them.
    static OrderSnapshot order(const QString& customer, const QString& taken, const QString& card)
    {
        OrderSnapshot o = orderfixtures::order(orderfixtures::Sample::Complete);
        o.txtSENCustomer = customer;
        o.txtSENDate = taken;
        // The contact type is kept as both list index and text, and the two have to name the same
        // entry; index 1 is also the value given to kindOf and chargeCard below.
        o.cmbcontacttypeListIndex = 1;
        o.cmbcontacttypeText = QStringLiteral("Phone in");
        o.txtDELDDate = QStringLiteral("6/25/2026");
        o.txtPAYccnumber = card;
        return o;
    }

    // A file that cannot be opened reads as empty, which fails the comparisons here, since each
    // expects some content.
    static QByteArray bytesOf(const QString& name)
    {
        QFile f(name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The index fills while the event loop runs, so this waits for it, at most five seconds. It
    // returns false on a timeout, which callers must check.
    static bool indexed()
    {
        return QTest::qWaitFor([] { return testsupport::session().index().isComplete(); }, 5000);
    }

private slots:
    // The files are in place before a form is opened. Adams and Evans hold valid numbers, Baker
    // one that fails Luhn, Cole a masked one, Dunn an account, and bad.DAT digits in a file that
    // is no order.
    void init()
    {
        testsupport::install();
        QVERIFY(m_dir.start());
        QVERIFY(testsupport::putFile(QStringLiteral("6.20Adams.DAT"),
            order(QStringLiteral("Adams"), QStringLiteral("6/20/2026"),
                QStringLiteral("4111 1111 1111 1111"))));
        QVERIFY(testsupport::putFile(QStringLiteral("5.2Baker.DAT"),
            order(
                QStringLiteral("Baker"), QStringLiteral("5/2/2026"), QStringLiteral("1234 5678 9012 3456"))));
        QVERIFY(testsupport::putFile(QStringLiteral("6.21Cole.DAT"),
            order(
                QStringLiteral("Cole"), QStringLiteral("6/21/2026"), QStringLiteral("**** **** **** 1111"))));
        QVERIFY(testsupport::putFile(QStringLiteral("6.22Dunn.DAT"),
            order(QStringLiteral("Dunn"), QStringLiteral("6/22/2026"), QStringLiteral("House 40213"))));
        QVERIFY(testsupport::putFile(QStringLiteral("6.23Evans.DAT"),
            order(QStringLiteral("Evans"), QStringLiteral("6/23/2026"),
                QStringLiteral("MC 5555555555554444"))));
        QVERIFY(testsupport::putFile(
            QStringLiteral("bad.DAT"), QByteArray("4111111111111111\r\nnot an order\r\n")));
    }

    void cleanup()
    {
        // A sink set by a test captures that test's local variables by reference. It is dropped
        // here because cleanup also runs after a failed check has left the test early, and a later
        // question would otherwise reach variables that are gone.
        platform::setQuestionSink({});
        testsupport::closeAllWindows();
        m_dir.finish();
    }

    void listsAndKeepsLastFour()
    {
        forms::frmmain* form = testsupport::freshOrderForm();
        QVERIFY(form);
        QVERIFY(indexed());
        // Marked charged at another counter while its line still held the number.
        QCOMPARE(orderstatus::mark(form->orderFolder(), "6.23Evans.DAT",
                     orderstatus::kindOf(1, QStringLiteral("4 Oak Ave")), orderstatus::Event::Charged,
                     QStringLiteral("CD"))
                     .outcome,
            orderstatus::MarkResult::Marked);
        testsupport::ui(form)->mnuCardNumbers->trigger();
        forms::frmCardNumbers* window = frmCardNumbers.peek();
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowActive(window));
        // Column 6 holds the file name. The order follows the date taken, 5/2, 6/20, 6/23, not the
        // order in which the files were put; bad.DAT has no date and comes last.
        QCOMPARE(testsupport::tableColumn(window->tblFiles, 6),
            (QStringList { "5.2Baker.DAT", "6.20Adams.DAT", "6.23Evans.DAT", "bad.DAT" }));
        QCOMPARE(window->windowTitle(), QStringLiteral("Card numbers: 4 order files"));
        QCOMPARE(testsupport::tableColumn(window->tblFiles, 0),
            (QStringList { "5/2/2026", "6/20/2026", "6/23/2026", "" }));
        QCOMPARE(
            testsupport::tableColumn(window->tblFiles, 1), (QStringList { "Baker", "Adams", "Evans", "" }));
        QCOMPARE(testsupport::tableColumn(window->tblFiles, 2),
            (QStringList { "Phone in", "Phone in", "Phone in", "" }));
        QCOMPARE(
            testsupport::tableColumn(window->tblFiles, 3), (QStringList { "98.15", "98.15", "98.15", "" }));
        QCOMPARE(testsupport::tableColumn(window->tblFiles, 4), (QStringList { "No", "No", "Yes", "" }));
        const QStringList notes = testsupport::tableColumn(window->tblFiles, 5);
        // Baker's 1234 5678 9012 3456 has a Luhn sum of 64, so it is listed with a note rather
        // than left out.
        QCOMPARE(notes.mid(0, 3), (QStringList { "not a valid card number", "", "" }));
        QVERIFY2(notes.at(3).startsWith(QLatin1String("cannot be read: may hold a card number (")),
            qPrintable(notes.at(3)));

        // The first three, Adams's file changed at another counter while the question is asked.
        window->tblFiles->setRangeSelected(QTableWidgetSelectionRange(0, 0, 2, 0), true);
        // The card text is the same as before and only the delivery time differs, so a refusal can
        // come from the changed bytes alone, not from a missing number.
        OrderSnapshot changed = order(
            QStringLiteral("Adams"), QStringLiteral("6/20/2026"), QStringLiteral("4111 1111 1111 1111"));
        changed.txtDELDTime = QStringLiteral("5:00 PM");
        QStringList asked;
        // The sink runs between the click and the masking, which is the moment another counter
        // could write. Its return value is the answer: true, once the file is written, lets the
        // masking go on.
        platform::setQuestionSink([&](const QString& prompt, const QString&) {
            asked.append(prompt);
            return testsupport::putFile(QStringLiteral("6.20Adams.DAT"), changed);
        });
        // Read before the click, as the file is rewritten by it; the expected bytes are built from
        // this copy.
        const QByteArray baker = bytesOf(QStringLiteral("5.2Baker.DAT"));
        window->cmdKeepLastFour->click();
        QCOMPARE(asked,
            QStringList {
                "Keep only the last four digits of the card numbers in 3 order files? This cannot be "
                "undone." });
        // One message reports on all the chosen files, a line for each in table order. Without a
        // message value(0) is an empty text, which splits into one line and fails the count.
        const QStringList report = testsupport::prompts().value(0).split(QLatin1Char('\n'));
        QCOMPARE(report.size(), 3);
        QCOMPARE(report.at(0), QStringLiteral("5.2Baker.DAT: masked, keeps 3456."));
        QVERIFY2(report.at(1).contains(QLatin1String("6.20Adams.DAT"))
                && report.at(1).contains(QLatin1String("changed")),
            qPrintable(report.at(1)));
        QCOMPARE(report.at(2), QStringLiteral("6.23Evans.DAT: masked, keeps 4444."));

        OrderSnapshot masked = *orderfile::decode(baker).order;
        masked.txtPAYccnumber = QStringLiteral("**** **** **** 3456");
        QCOMPARE(bytesOf(QStringLiteral("5.2Baker.DAT")), orderfile::encode(masked).bytes);
        // The other counter's version must stand to the last byte, whole card number included.
        QCOMPARE(bytesOf(QStringLiteral("6.20Adams.DAT")), orderfile::encode(changed).bytes);
        QVERIFY(bytesOf(QStringLiteral("6.23Evans.DAT")).contains("MC ************4444"));
        QTRY_COMPARE(
            testsupport::tableColumn(window->tblFiles, 6), (QStringList { "6.20Adams.DAT", "bad.DAT" }));
        QCOMPARE(window->windowTitle(), QStringLiteral("Card numbers: 2 order files"));
        // The index knows it too.
        const auto whole = [](const char* name) {
            const QList<orderindex::Entry> entries = testsupport::session().index().entries();
            return std::any_of(entries.cbegin(), entries.cend(), [name](const orderindex::Entry& e) {
                return e.fileName == QLatin1String(name) && e.wholeCardNumber;
            });
        };
        // The index may catch up a little after the file is written, hence the retry. A missing
        // entry would also give false here; the check on Adams shows that the entries are still
        // there.
        QTRY_VERIFY(!whole("5.2Baker.DAT"));
        QVERIFY(whole("6.20Adams.DAT"));

        // The file that cannot be read is not touched, and said so.
        testsupport::messages().clear();
        window->tblFiles->clearSelection();
        // Row 1 of the two rows left is bad.DAT.
        window->tblFiles->setCurrentCell(1, 0);
        // The earlier sink would write Adams's file again at each question, so a plain yes takes
        // its place.
        platform::setQuestionSink([](const QString&, const QString&) { return true; });
        window->cmdKeepLastFour->click();
        QVERIFY2(testsupport::prompts().value(0).startsWith(
                     QLatin1String("bad.DAT: not masked: it cannot be read")),
            qPrintable(testsupport::prompts().value(0)));
        QCOMPARE(bytesOf(QStringLiteral("bad.DAT")), QByteArray("4111111111111111\r\nnot an order\r\n"));
    }

    // The orders chosen in the Deliveries window, marked charged at once.
    void chargedFromTheDeliveriesWindow()
    {
        forms::frmmain* form = testsupport::freshOrderForm();
        QVERIFY(form);
        testsupport::ui(form)->mnuDeliveries->trigger();
        forms::frmDeliveries* window = frmDeliveries.peek();
        QVERIFY(window && QTest::qWaitForWindowActive(window));
        QVERIFY(indexed());
        // Five of the six files: bad.DAT cannot be read as an order and has no row.
        QTRY_COMPARE(window->tblOrders->rowCount(), 5);
        QStringList chosen;
        window->tblOrders->clearSelection();
        for (int r = 0; r < window->tblOrders->rowCount(); ++r) {
            // Rows are found by the file name in column 9, so the test does not depend on how the
            // window sorts. Each range is added to the selection already made.
            const QString name = window->tblOrders->item(r, 9)->text();
            if (name == QLatin1String("6.20Adams.DAT") || name == QLatin1String("6.21Cole.DAT")
                || name == QLatin1String("6.22Dunn.DAT")) {
                window->tblOrders->setRangeSelected(QTableWidgetSelectionRange(r, 0, r, 0), true);
                chosen.append(name);
            }
        }
        QCOMPARE(chosen.size(), 3);
        QString about;
        // The answer is set up before the click, because the click does not return until the modal
        // dialog has closed.
        const testsupport::ModalAnswer answer
            = testsupport::answerModal<forms::CardChargedDialog>([&about](forms::CardChargedDialog* d) {
                  about = d->lblOrder->text();
                  d->txtApproval->setText(QStringLiteral("998877"));
                  d->txtInitials->setText(QStringLiteral("EF"));
                  d->accept();
              });
        window->cmdCardCharged->click();
        // One dialog serves all three orders, so they share its approval code and initials.
        QCOMPARE(answer.answered(), 1);
        QVERIFY2(about.contains(QLatin1String("3 orders")), qPrintable(about));
        QVERIFY(bytesOf(QStringLiteral("6.20Adams.DAT")).contains("**** **** **** 1111"));
        const orderstatus::Reading status = orderstatus::read(form->orderFolder(), "6.20Adams.DAT");
        QCOMPARE(status.lines.size(), 1);
        QCOMPARE(status.lines.first().event, orderstatus::Event::Charged);
        QCOMPARE(status.lines.first().note, QStringLiteral("approval 998877, card ending 1111"));
        // Cole's was masked already, not yet marked: it is marked, its file as it was. Dunn's
        // house account holds no card number: nothing written, and said so.
        QCOMPARE(bytesOf(QStringLiteral("6.21Cole.DAT")),
            orderfile::encode(order(QStringLiteral("Cole"), QStringLiteral("6/21/2026"),
                                  QStringLiteral("**** **** **** 1111")))
                .bytes);
        // The last four digits can still be read from a masked line, so the note is as complete as
        // for a card masked just now.
        QCOMPARE(orderstatus::read(form->orderFolder(), "6.21Cole.DAT").lines.value(0).note,
            QStringLiteral("approval 998877, card ending 1111"));
        QCOMPARE(testsupport::prompts(), QStringList { "6.22Dunn.DAT holds no whole card number." });
        QCOMPARE(orderstatus::read(form->orderFolder(), "6.22Dunn.DAT").state, orderstatus::Reading::None);
        // Adams and Cole make the two; Dunn was chosen but is not counted.
        QCOMPARE(window->sbrDeliveries->currentMessage(), QStringLiteral("2 orders marked charged"));
    }

    // A card masked by "Card charged..." whose event could not be kept (its status file's name
    // taken by a folder): the window lists the order, and no more once the charge is noted.
    void chargeNotNotedIsListed()
    {
        forms::frmmain* form = testsupport::freshOrderForm();
        QVERIFY(form);
        // A folder under the status file's name keeps a file of that name from being written, so
        // the charge can mask the order but not record its event.
        QVERIFY(QDir().mkdir(QString::fromLatin1(orderstatus::statusName("6.20Adams.DAT"))));
        const cardcharge::Result charged = cardcharge::chargeCard(form->orderFolder(), "6.20Adams.DAT",
            std::nullopt, QStringLiteral("123456"), QStringLiteral("AB"), 1, QStringLiteral("4 Oak Ave"));
        QCOMPARE(charged.outcome, cardcharge::Result::MaskedNotMarked);
        // The charge was made without going through a window, so the index is told to read the
        // folder again and waited for before the list opens.
        testsupport::session().index().refresh();
        QVERIFY(indexed());
        testsupport::ui(form)->mnuCardNumbers->trigger();
        forms::frmCardNumbers* window = frmCardNumbers.peek();
        QVERIFY(window);
        QStringList files = testsupport::tableColumn(window->tblFiles, 6);
        const int row = int(files.indexOf(QStringLiteral("6.20Adams.DAT")));
        // indexOf gives -1 for a missing file, and item() would then return null for the checks
        // that follow; the list is printed to show what was there.
        QVERIFY2(row >= 0, qPrintable(files.join(QLatin1Char(' '))));
        QCOMPARE(window->tblFiles->item(row, 5)->text(), QStringLiteral("masked, not marked charged"));
        // The charged column follows the status file, which has no event, even though the card
        // line is masked.
        QCOMPARE(window->tblFiles->item(row, 4)->text(), QStringLiteral("No"));
        QCOMPARE(window->tblFiles->item(row, 1)->text(), QStringLiteral("Adams"));
        // A file masked by "Keep last four" or saved masked is not one of them: Cole's is not listed.
        QVERIFY(!files.contains(QStringLiteral("6.21Cole.DAT")));

        // Noted at last: off the list.
        QVERIFY(QDir().rmdir(QString::fromLatin1(orderstatus::statusName("6.20Adams.DAT"))));
        // With the folder gone the same event can be written, and that alone settles the order:
        // its file is not touched again.
        QCOMPARE(orderstatus::mark(form->orderFolder(), "6.20Adams.DAT",
                     orderstatus::kindOf(1, QStringLiteral("4 Oak Ave")), orderstatus::Event::Charged,
                     QStringLiteral("AB"))
                     .outcome,
            orderstatus::MarkResult::Marked);
        // The event was written behind the window's back, so the list is rebuilt by hand.
        window->showFiles();
        QVERIFY(!testsupport::tableColumn(window->tblFiles, 6).contains(QStringLiteral("6.20Adams.DAT")));
        QVERIFY(cardcharge::notMarkedCharged(form->orderFolder()).isEmpty());
    }
};

QTEST_MAIN(TestCardNumbersWindow)
#include "tst_cardnumberswindow.moc"
