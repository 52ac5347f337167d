// The order form's "Print ticket..." through the paper run: the ticket of the order on the form as
// a PDF file (the print dialog replaced, choosing the file as the clerk would), read back as text
// on Letter and A4, and as a job on a queue of the test's own CUPS server (as root; it skips
// elsewhere).
#include "forms/formrefs.h"
#include "orderfile/orderfile.h"
#include "orderfixtures.h"
#include "platform/core/clock.h"
#include "support/cupsserver.h"
#include "support/orderentry.h"
#include "support/printsupport.h"
#include "support/testsupport.h"

#include <QPrinter>
#include <QtTest>

#include <sys/stat.h>

using testsupport::ui;

namespace {
const QString Shop = QStringLiteral("shop");

// The wire order of the printing tests, with a card number and expiry the ticket must not print,
// a delivery date that reads as a date, and the given number of items more.
forms::frmmain* orderOnTheForm(int moreItems = 0)
{
    forms::frmmain* order = testsupport::freshOrderForm();
    if (!order)
        return nullptr;
    OrderSnapshot o = orderfixtures::order(orderfixtures::Sample::Wire);
    for (int i = 1; i <= moreItems; ++i) {
        o.List1.append(QStringLiteral("Item %1").arg(i));
        o.List2.append(QStringLiteral("%1.00").arg(i));
    }
    o.txtDELDDate = QStringLiteral("2026-06-26");
    o.txtCARCard = QStringLiteral("Happy birthday, Mary!\nLove, Jane");
    orderentry::fillOrder(order, o);
    return order;
}

int modeOf(const QString& path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}
} // namespace

class TestPrintTicket final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_serverUp = m_server.start() && m_server.addPrinter(Shop); }

    void init()
    {
        QVERIFY(m_fixture.start());
        printsupport::usePrintDialog([](QPrinter&) { return true; });
    }
    void cleanup() { m_fixture.finish(); }

    void ticketAsPdf_data()
    {
        QTest::addColumn<QPageSize>("paper");
        QTest::addColumn<QString>("size");
        QTest::newRow("Letter") << printsupport::letter() << QStringLiteral("612 x 792");
        QTest::newRow("A4") << QPageSize(QPageSize::A4) << QStringLiteral("595 x 842");
    }

    void ticketAsPdf()
    {
        QFETCH(QPageSize, paper);
        QFETCH(QString, size);
        const QString pdf = m_fixture.path(QStringLiteral("ticket.pdf"));
        printsupport::usePdfPrinter(pdf, paper);
        forms::frmmain* order = orderOnTheForm();
        QVERIFY(order);
        ui(order)->mnuPrintTicket->trigger();

        QCOMPARE(testsupport::prompts(), QStringList());
        QCOMPARE(order->statusBar()->currentMessage(), QStringLiteral("Ticket saved as ") + pdf);
        QCOMPARE(modeOf(pdf), 0600);
        QCOMPARE(printsupport::pdfPageCount(pdf), 1);
        QVERIFY2(printsupport::pdfInfo(pdf, QStringLiteral("Page size")).startsWith(size),
            qPrintable(printsupport::pdfInfo(pdf, QStringLiteral("Page size"))));
        QCOMPARE(
            printsupport::pdfInfo(pdf, QStringLiteral("Title")), QStringLiteral("6.25Jane Smith.DAT ticket"));
        const QString text = printsupport::pdfPages(pdf).value(0);
        const qsizetype work = text.indexOf(QLatin1String("Work ticket"));
        const qsizetype slip = text.indexOf(QLatin1String("Delivery slip"));
        const qsizetype card = text.indexOf(QLatin1String("Enclosure card"));
        QVERIFY2(work >= 0 && work < slip && slip < card, qPrintable(text));
        QVERIFY2(text.contains(QLatin1String("WIRE IN")), qPrintable(text));
        QCOMPARE(text.count(QLatin1String("Friday 6/26/2026")), 2);
        QVERIFY2(text.contains(QLatin1String("Shop anniversary")), qPrintable(text));
        QVERIFY(!text.contains(QLatin1String("Page 1")));
        QVERIFY(!text.contains(QLatin1String("1111")));
        QVERIFY(!text.contains(QLatin1String("09/27")));
        // The card's text below its heading, and the two cut lines: rows of ink across the page,
        // in dashes.
        const QStringList lines = text.split(QLatin1Char('\n'));
        const qsizetype cardLine
            = lines.indexOf(QRegularExpression(QStringLiteral("^\\s*Enclosure card\\s*$")));
        QVERIFY(cardLine >= 0);
        QVERIFY(lines.mid(cardLine).join(QLatin1Char('\n')).contains(QLatin1String("Love, Jane")));

        const QImage page = printsupport::pdfPageImage(pdf, 1, 150);
        int dashedRows = 0;
        for (int y = 0; y < page.height(); ++y) {
            int inked = 0;
            int runs = 0;
            bool inRun = false;
            for (int x = 0; x < page.width(); ++x) {
                const bool dark = qGray(page.pixel(x, y)) < 160;
                inked += dark;
                runs += dark && !inRun;
                inRun = dark;
            }
            if (inked > page.width() / 3 && runs > 20)
                ++dashedRows;
        }
        QVERIFY2(dashedRows >= 2, qPrintable(QString::number(dashedRows)));
    }

    // A long order goes on: the work ticket's third ends with the note, and the next sheet
    // starts with its heading again, the other parts left to the first sheet.
    void longOrderGoesOn()
    {
        const QString pdf = m_fixture.path(QStringLiteral("ticket.pdf"));
        printsupport::usePdfPrinter(pdf);
        forms::frmmain* order = orderOnTheForm(200);
        QVERIFY(order);
        ui(order)->mnuPrintTicket->trigger();
        const QStringList pages = printsupport::pdfPages(pdf);
        QVERIFY(pages.size() > 2);
        QVERIFY(pages.first().contains(QLatin1String("(continued on the next sheet)")));
        QVERIFY(pages.first().contains(QLatin1String("Delivery slip")));
        for (qsizetype i = 1; i < pages.size(); ++i) {
            QVERIFY(pages.at(i).contains(QLatin1String("Work ticket")));
            QVERIFY(!pages.at(i).contains(QLatin1String("Delivery slip")));
            QCOMPARE(
                pages.at(i).contains(QLatin1String("(continued on the next sheet)")), i < pages.size() - 1);
        }
        QVERIFY(pages.last().contains(QLatin1String("Item 200")));
        QVERIFY(pages.last().contains(QLatin1String("Sender: Jane Smith")));
    }

    // An order opened again is named by its file on the ticket and in the job, not by the day of
    // printing.
    void openedOrderIsNamedByItsFile()
    {
        const QString pdf = m_fixture.path(QStringLiteral("opened.pdf"));
        printsupport::usePdfPrinter(pdf);
        const QString file = m_fixture.path(QStringLiteral("6.24Smith.DAT"));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(orderfile::encode(orderfixtures::order(orderfixtures::Sample::Wire)).bytes);
        out.close();
        forms::frmmain* f = testsupport::freshOrderForm();
        QVERIFY(f);
        QVERIFY(f->openOrderFile(file));
        ui(f)->mnuPrintTicket->trigger();
        QVERIFY(printsupport::pdfPages(pdf).value(0).contains(QLatin1String("Order: 6.24Smith.DAT")));
    }

    // A clerk who cancels the dialog gets nothing: no file, no message.
    void cancelPrintsNothing()
    {
        const QString pdf = m_fixture.path(QStringLiteral("cancelled.pdf"));
        printsupport::usePdfPrinter(pdf);
        printsupport::usePrintDialog([](QPrinter&) { return false; });
        forms::frmmain* order = orderOnTheForm();
        QVERIFY(order);
        ui(order)->mnuPrintTicket->trigger();
        QVERIFY(testsupport::messages().isEmpty());
        QVERIFY(!QFileInfo::exists(pdf));
    }

    // On the shop's printer the ticket is one job named after the order, a page for each sheet.
    void ticketOnTheQueue_data()
    {
        QTest::addColumn<int>("moreItems");
        QTest::newRow("one sheet") << 0;
        QTest::newRow("200 items more") << 200;
    }
    void ticketOnTheQueue()
    {
        QFETCH(int, moreItems);
        if (!m_serverUp)
            QSKIP(qPrintable(QStringLiteral("no CUPS server of the test's own: ") + m_server.why()));
        QVERIFY(m_server.setDefault(Shop));
        printsupport::restoreSystemPrinter();
        printsupport::usePrintDialog([](QPrinter& printer) { return printer.printerName() == Shop; });
        forms::frmmain* order = orderOnTheForm(moreItems);
        QVERIFY(order);
        const int jobsBefore = m_server.jobs().size();
        ui(order)->mnuPrintTicket->trigger();
        QVERIFY(printsupport::waitForPrintJobs());
        QVERIFY2(
            testsupport::messages().isEmpty(), qPrintable(testsupport::prompts().join(QLatin1Char('\n'))));
        QVERIFY(m_server.waitForJobs());
        const QList<testsupport::CupsJob> jobs = m_server.jobs();
        QCOMPARE(jobs.size(), jobsBefore + 1);
        QCOMPARE(jobs.last().title, QStringLiteral("6.25Jane Smith.DAT ticket"));
        QVERIFY(jobs.last().completed);
        const QString pdf = m_fixture.path(QStringLiteral("job.pdf"));
        QFile out(pdf);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(m_server.output(Shop));
        out.close();
        const QStringList pages = printsupport::pdfPages(pdf);
        QCOMPARE(pages.size() > 1, moreItems > 0);
        for (const QString& page : pages)
            QVERIFY(page.contains(QLatin1String("Work ticket")));
        if (moreItems > 0)
            QVERIFY(pages.last().contains(QStringLiteral("Item %1").arg(moreItems)));
    }

private:
    testsupport::CupsServer m_server;
    bool m_serverUp = false;
    printsupport::PreviewFixture m_fixture;
};

QTEST_MAIN(TestPrintTicket)
#include "tst_printticket.moc"
