// The preview's "Print..." on real CUPS queues: a CUPS server of the test's own, whose printers
// write each job as a PDF file. The preview takes the default printer's paper, a printed order is
// one job named after the order, and a job the queue does not take is said, with the printer and
// the reason. The print dialog is replaced; it chooses as the clerk would.
#include "forms/formrefs.h"
#include "platform/clock.h"
#include "platform/picturebox.h"
#include "platform/printer.h"
#include "platform/printertarget.h"
#include "support/cupsserver.h"
#include "support/orderentry.h"
#include "support/printsupport.h"
#include "support/testsupport.h"

#include <QPageLayout>
#include <QPrintEngine>
#include <QPrinter>
#include <QtTest>

namespace {
const QString Shop = QStringLiteral("shop");
} // namespace

class TestPrintQueue final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (!m_server.start())
            QSKIP(qPrintable(QStringLiteral("no CUPS server of the test's own: ") + m_server.why()));
        QVERIFY(m_server.addPrinter(Shop, QStringLiteral("Letter")));
        QVERIFY(m_server.addPrinter(QStringLiteral("office"), QStringLiteral("A4")));
    }

    // Each case starts with the server running and the shop's printer there, taking jobs and the
    // default; a case may have stopped, removed or refused any of it.
    void init()
    {
        QVERIFY(m_server.start());
        QVERIFY(m_server.addPrinter(Shop, QStringLiteral("Letter")));
        QVERIFY(m_server.accept(Shop));
        QVERIFY(m_server.setDefault(Shop));
        QFile::remove(m_server.outputPath(Shop));
        QVERIFY(m_fixture.start());
        printsupport::restoreSystemPrinter();
    }
    void cleanup() { m_fixture.finish(); }

    void previewPageIsTheDefaultPrintersPaper_data()
    {
        QTest::addColumn<QString>("printer");
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QSize>("twips");
        QTest::newRow("Letter printer, British locale")
            << Shop << QLocale(QLocale::English, QLocale::UnitedKingdom) << QSize(12240, 15840);
        QTest::newRow("A4 printer, US locale")
            << QStringLiteral("office") << QLocale(QLocale::English, QLocale::UnitedStates)
            << QSize(11906, 16838);
    }
    void previewPageIsTheDefaultPrintersPaper()
    {
        QFETCH(QString, printer);
        QFETCH(QLocale, locale);
        QFETCH(QSize, twips);
        QVERIFY(m_server.setDefault(printer));
        platform::clock::setLocale(locale);
        forms::frmPicture* p = printsupport::openPreview(testsupport::freshOrderForm());
        QVERIFY(p);
        QCOMPARE(p->Picture1->Width(), double(twips.width()));
        QCOMPARE(p->Picture1->Height(), double(twips.height()));
        QCOMPARE(p->VScroll1->maximum(), twips.height() - 10230);
    }

    void printedOrderIsOneJobOnTheDefaultPrinter()
    {
        forms::frmPicture* p = previewOfOrder();
        QVERIFY(p);
        p->LoadPLX->trigger();
        const QStringList expected = printsupport::nonEmptySimplified(p->Picture1->printedLines());
        const int jobsBefore = m_server.jobs().size();

        QString chosen;
        QPageSize::PageSizeId paper = QPageSize::Custom;
        printsupport::usePrintDialog([&](QPrinter& printer) {
            chosen = printer.outputFormat() == QPrinter::NativeFormat ? printer.printerName() : QString();
            paper = printer.pageLayout().pageSize().id();
            return true;
        });
        p->PrintOrder->trigger();
        QCOMPARE(chosen, Shop);
        QCOMPARE(paper, QPageSize::Letter);
        QVERIFY2(
            testsupport::messages().isEmpty(), qPrintable(testsupport::prompts().join(QLatin1Char('\n'))));

        QVERIFY(m_server.waitForJobs());
        const QList<testsupport::CupsJob> jobs = m_server.jobs();
        QCOMPARE(jobs.size(), jobsBefore + 1);
        QCOMPARE(jobs.last().printer, Shop);
        QCOMPARE(jobs.last().title, QStringLiteral("6.25Jane Smith.DAT"));
        QVERIFY(jobs.last().completed);

        const QString pdf = m_fixture.path(QStringLiteral("job.pdf"));
        QFile out(pdf);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(m_server.output(Shop));
        out.close();
        QCOMPARE(printsupport::pdfPageCount(pdf), 1);
        QVERIFY2(
            printsupport::pdfInfo(pdf, QStringLiteral("Page size")).startsWith(QLatin1String("612 x 792")),
            "a Letter page");
        QCOMPARE(
            printsupport::nonEmptySimplified(printsupport::pdfPages(pdf).value(0).split(QLatin1Char('\n'))),
            expected);

        // The items' prices stand at column 55, from the left of the printer's printable area.
        const QRectF area = platform::printer::makePrinter()->pageLayout().paintRect(QPageLayout::Point);
        platform::PrinterTarget measure(platform::printer::makePrinter());
        measure.setFont(QStringLiteral("Verdana"));
        measure.setFontSize(10);
        const double column55 = 54 * measure.columnWidth();
        int prices = 0;
        for (const printsupport::PdfWord& word : printsupport::pdfWords(pdf)) {
            if (word.text == QLatin1String("25.00") || word.text == QLatin1String("12.50")
                || word.text == QLatin1String("3.75")) {
                ++prices;
                QVERIFY2(qAbs((word.xMin - area.left()) * 20 - column55) <= 2.0, qPrintable(word.text));
            }
        }
        QCOMPARE(prices, 3);
    }

    // What goes wrong between the dialog and the queue: the order is not printed, and the message
    // says so with the printer and the reason.
    void jobNotTakenIsSaid_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("reason");
        QTest::newRow("queue not accepting jobs")
            << QStringLiteral("reject") << QStringLiteral("Destination \"shop\" is not accepting jobs");
        QTest::newRow("printer gone")
            << QStringLiteral("remove") << QStringLiteral("The printer or class does not exist");
        QTest::newRow("CUPS not running")
            << QStringLiteral("stop") << QStringLiteral("the print service (CUPS) cannot be reached at ");
        QTest::newRow("CUPS client not installed")
            << QStringLiteral("no lp") << QStringLiteral("the CUPS client \"lp\" is not installed");
    }
    void jobNotTakenIsSaid()
    {
        QFETCH(QString, what);
        QFETCH(QString, reason);
        forms::frmPicture* p = previewOfOrder();
        QVERIFY(p);
        p->LoadPLX->trigger();
        const QStringList lines = p->Picture1->printedLines();
        const int lastJob = lastJobId();

        const QByteArray path = qgetenv("PATH");
        const QString emptyFolder = m_fixture.path(QStringLiteral("empty-bin"));
        QVERIFY(QDir().mkpath(emptyFolder));
        printsupport::usePrintDialog([&](QPrinter&) {
            if (what == QLatin1String("reject"))
                m_server.reject(Shop);
            else if (what == QLatin1String("remove"))
                m_server.removePrinter(Shop);
            else if (what == QLatin1String("no lp"))
                qputenv("PATH", QFile::encodeName(emptyFolder));
            else
                m_server.stop();
            return true;
        });
        p->PrintOrder->trigger();
        qputenv("PATH", path);

        if (what == QLatin1String("stop"))
            reason += m_server.socket();
        QCOMPARE(testsupport::prompts(),
            QStringList {
                QStringLiteral("The order was not printed on the printer \"shop\": %1.").arg(reason) });
        QCOMPARE(testsupport::messages().first().style, 16);
        QCOMPARE(testsupport::messages().first().title, QStringLiteral("PLX Stemledger"));
        QCOMPARE(p->Picture1->printedLines(), lines);
        QCOMPARE(p->outputTarget(), static_cast<platform::PrintTarget*>(p->Picture1));
        QVERIFY(m_server.start());
        QVERIFY(m_server.waitForJobs());
        QVERIFY(lastJobId() <= lastJob);
        QVERIFY(m_server.output(Shop).isEmpty());
    }

    // What the clerk sets in the dialog reaches the queue with the job, also a text with spaces and
    // quotes in it (a CUPS option of the dialog's other tabs).
    void dialogChoicesReachTheJob()
    {
        forms::frmPicture* p = previewOfOrder();
        QVERIFY(p);
        const QString billing = QStringLiteral("Wedding \"Rose\" 14\\6");
        printsupport::usePrintDialog([&](QPrinter& printer) {
            printer.setCopyCount(2);
            printer.setDuplex(QPrinter::DuplexLongSide);
            printer.printEngine()->setProperty(QPrintEngine::PrintEnginePropertyKey(0xfe00),
                QStringList { QStringLiteral("job-billing"), billing });
            return true;
        });
        p->PrintOrder->trigger();
        QVERIFY2(
            testsupport::messages().isEmpty(), qPrintable(testsupport::prompts().join(QLatin1Char('\n'))));
        QVERIFY(m_server.waitForJobs());
        const QMap<QString, QString> attributes = m_server.jobAttributes(lastJobId(),
            { QStringLiteral("copies"), QStringLiteral("sides"), QStringLiteral("job-billing"),
                QStringLiteral("media"), QStringLiteral("job-name") });
        QCOMPARE(attributes.value(QStringLiteral("copies")), QStringLiteral("2"));
        QCOMPARE(attributes.value(QStringLiteral("sides")), QStringLiteral("two-sided-long-edge"));
        QCOMPARE(attributes.value(QStringLiteral("job-billing")), billing);
        QCOMPARE(attributes.value(QStringLiteral("media")), QStringLiteral("Letter"));
        QCOMPARE(attributes.value(QStringLiteral("job-name")), QStringLiteral("6.25Jane Smith.DAT"));
    }

    // A document for the printer that cannot even be started (its print file has nowhere to go)
    // is said once, and nothing reaches the queue.
    void printerDocumentThatCannotStartIsSaid()
    {
        const QString notAFolder = m_fixture.path(QStringLiteral("not-a-folder"));
        QFile file(notAFolder);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        const QByteArray tmpdir = qgetenv("TMPDIR");
        const bool tmpdirSet = qEnvironmentVariableIsSet("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(notAFolder));
        const int lastJob = lastJobId();
        {
            platform::PrinterTarget printer(platform::printer::makePrinter());
            QCOMPARE(printer.printer().outputFormat(), QPrinter::NativeFormat);
            printer.print({ QStringLiteral("one") });
            printer.NewPage();
            printer.print({ QStringLiteral("two") });
            printer.EndDoc();
        }
        if (tmpdirSet)
            qputenv("TMPDIR", tmpdir);
        else
            qunsetenv("TMPDIR");
        QCOMPARE(testsupport::prompts(),
            QStringList {
                QStringLiteral("The pages were not printed on the printer \"shop\": its print file could "
                               "not be made in %1 (Not a directory).")
                    .arg(notAFolder) });
        QCOMPARE(testsupport::messages().first().style, 16);
        QCOMPARE(testsupport::messages().first().title, QStringLiteral("Stemledger"));
        QVERIFY(m_server.waitForJobs());
        QVERIFY(lastJobId() <= lastJob);
    }

private:
    // Job numbers only grow (removing a printer removes its finished jobs too).
    int lastJobId() const
    {
        const QList<testsupport::CupsJob> jobs = m_server.jobs();
        return jobs.isEmpty() ? 0 : jobs.last().id;
    }

    forms::frmPicture* previewOfOrder()
    {
        forms::frmmain* order = testsupport::freshOrderForm();
        if (!order)
            return nullptr;
        orderentry::fillOrder(order, orderentry::wireOrder());
        return printsupport::openPreview(order);
    }

    testsupport::CupsServer m_server;
    printsupport::PreviewFixture m_fixture;
};

QTEST_MAIN(TestPrintQueue)
#include "tst_printqueue.moc"
