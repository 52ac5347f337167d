// The preview's "Print..." on real CUPS queues: a CUPS server of the test's own, whose printers
// write each job as a PDF file. The preview takes the default printer's paper, a printed order is
// one job named after the order, and a job the queue does not take is said, with the printer and
// the reason. The print dialog is replaced; it chooses as the clerk would.
#include "forms/formrefs.h"
#include "forms/paperrun.h"
#include "orderfixtures.h"
#include "platform/core/clock.h"
#include "platform/print/picturebox.h"
#include "platform/print/printer.h"
#include "platform/print/printerqueue.h"
#include "platform/print/printertarget.h"
#include "support/cupsserver.h"
#include "support/orderentry.h"
#include "support/printsupport.h"
#include "support/testsupport.h"

#include <QPageLayout>
#include <QPrinter>
#include <QtTest>

#include <atomic>
#include <thread>

using testsupport::ui;

namespace {
const QString Shop = QStringLiteral("shop");

// An lp that takes its time, as a busy or distant print server makes it: it is started, then
// waits until the test lets it go on (or half a minute has passed), and then hands the job to the
// real lp, its standard input and all, under its own name (lp names itself in its messages). Put
// first on PATH while it exists.
class SlowLp
{
public:
    SlowLp()
    {
        const QString lp = QStandardPaths::findExecutable(QStringLiteral("lp"));
        QFile script(m_dir.filePath(QStringLiteral("lp")));
        if (lp.isEmpty() || !script.open(QIODevice::WriteOnly))
            return;
        script.write(
            QStringLiteral("#!/bin/bash\n"
                           "touch '%1/started'\n"
                           "i=0\n"
                           "while [ ! -e '%1/go' ] && [ $i -lt 300 ]; do sleep 0.1; i=$((i+1)); done\n"
                           "touch '%1/answering'\n"
                           "exec -a \"$0\" '%2' \"$@\"\n")
                .arg(m_dir.path(), lp)
                .toUtf8());
        script.close();
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        m_path = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(m_dir.path()) + ':' + m_path);
        m_ready = true;
    }
    ~SlowLp() { qputenv("PATH", m_path); }

    bool isReady() const { return m_ready; }
    bool started() const { return QFile::exists(m_dir.filePath(QStringLiteral("started"))); }
    bool answering() const { return QFile::exists(m_dir.filePath(QStringLiteral("answering"))); }
    void goOn()
    {
        QFile go(m_dir.filePath(QStringLiteral("go")));
        go.open(QIODevice::WriteOnly);
    }

private:
    QTemporaryDir m_dir;
    QByteArray m_path;
    bool m_ready = false;
};

// Counts the paint events of a widget.
class PaintCounter final : public QObject
{
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};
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
        // The moment the program begins to end, as a clerk closing its last window makes it.
        connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { m_ending = true; });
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
        QVERIFY(printsupport::waitForPrintJobs());
        QCOMPARE(chosen, Shop);
        QCOMPARE(paper, QPageSize::Letter);
        QVERIFY2(
            testsupport::messages().isEmpty(), qPrintable(testsupport::prompts().join(QLatin1Char('\n'))));
        // Said in the preview's status line once the queue has it, by the printer's name.
        QCOMPARE(p->statusBar()->currentMessage(), QStringLiteral("Sent to printer ") + Shop);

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
            printsupport::asOnPaper(expected));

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
        QVERIFY(printsupport::waitForPrintJobs());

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

    // The copies and the sides the clerk sets in the dialog reach the queue with the job. (What the
    // printer's properties in Qt's own dialog add is printed through the real dialog, in a window.)
    void dialogChoicesReachTheJob()
    {
        forms::frmPicture* p = previewOfOrder();
        QVERIFY(p);
        printsupport::usePrintDialog([&](QPrinter& printer) {
            printer.setCopyCount(2);
            printer.setDuplex(QPrinter::DuplexLongSide);
            return true;
        });
        p->PrintOrder->trigger();
        QVERIFY(printsupport::waitForPrintJobs());
        QVERIFY2(
            testsupport::messages().isEmpty(), qPrintable(testsupport::prompts().join(QLatin1Char('\n'))));
        QVERIFY(m_server.waitForJobs());
        const QMap<QString, QString> attributes = m_server.jobAttributes(lastJobId(),
            { QStringLiteral("copies"), QStringLiteral("sides"), QStringLiteral("media"),
                QStringLiteral("job-name") });
        QCOMPARE(attributes.value(QStringLiteral("copies")), QStringLiteral("2"));
        QCOMPARE(attributes.value(QStringLiteral("sides")), QStringLiteral("two-sided-long-edge"));
        QCOMPARE(attributes.value(QStringLiteral("media")), QStringLiteral("Letter"));
        QCOMPARE(attributes.value(QStringLiteral("job-name")), QStringLiteral("6.25Jane Smith.DAT"));
    }

    // The document goes to lp as it is, with no print file of it anywhere: also where no
    // temporary file could be made, it reaches the queue.
    void printerDocumentNeedsNoPrintFile()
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
            printer.setTell(forms::showPrintOutcome);
            QCOMPARE(printer.printer().outputFormat(), QPrinter::NativeFormat);
            printer.print({ QStringLiteral("one") });
            printer.NewPage();
            printer.print({ QStringLiteral("two") });
            printer.EndDoc();
        }
        QVERIFY(printsupport::waitForPrintJobs());
        if (tmpdirSet)
            qputenv("TMPDIR", tmpdir);
        else
            qunsetenv("TMPDIR");
        QVERIFY2(
            testsupport::messages().isEmpty(), qPrintable(testsupport::prompts().join(QLatin1Char('\n'))));
        QVERIFY(m_server.waitForJobs());
        QVERIFY(lastJobId() > lastJob);
        const QString pdf = m_fixture.path(QStringLiteral("job.pdf"));
        QFile out(pdf);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(m_server.output(Shop));
        out.close();
        QCOMPARE(printsupport::nonEmptySimplified(printsupport::pdfPages(pdf)),
            (QStringList { QStringLiteral("one"), QStringLiteral("two") }));
    }

    // lp taking its time: the windows go on working and show that the job is under way, and once
    // lp has answered the clerk hears as ever; closing the preview meanwhile loses nothing. The
    // job reaches the queue as any other, and no print file of it is left anywhere.
    void slowHandOverLeavesTheWindowsWorking_data()
    {
        QTest::addColumn<bool>("closePreview");
        QTest::addColumn<bool>("refused");
        QTest::newRow("taken, windows open") << false << false;
        QTest::newRow("refused, windows open") << false << true;
        QTest::newRow("taken, preview closed meanwhile") << true << false;
        QTest::newRow("refused, preview closed meanwhile") << true << true;
    }
    void slowHandOverLeavesTheWindowsWorking()
    {
        QFETCH(bool, closePreview);
        QFETCH(bool, refused);
        forms::frmPicture* p = previewOfOrder();
        QVERIFY(p);
        QPointer<forms::frmPicture> preview(p);
        forms::frmmain* order = frmmain.peek();
        p->LoadPLX->trigger();
        const int lastJob = lastJobId();
        SlowLp lp;
        QVERIFY(lp.isReady());
        const QString tmp = m_fixture.path(QStringLiteral("tmp"));
        QVERIFY(QDir().mkpath(tmp));
        const QByteArray tmpdir = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(tmp));
        printsupport::usePrintDialog([&](QPrinter&) {
            if (refused)
                m_server.reject(Shop);
            return true;
        });
        p->PrintOrder->trigger();

        // lp has not answered yet.
        QTRY_VERIFY(lp.started());
        QVERIFY(!lp.answering());
        QCOMPARE(platform::printer::jobsBeingHandedOver(), 1);
        QVERIFY(QGuiApplication::overrideCursor());
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::BusyCursor);
        if (closePreview) {
            p->close();
            QTRY_VERIFY(!preview);
        }
        QWidget* window = closePreview ? static_cast<QWidget*>(order) : p->Picture1;
        PaintCounter painted(window);
        window->update();
        QTRY_VERIFY(painted.paints > 0);
        QCoreApplication::postEvent(ui(order)->txtSENAddress,
            new QKeyEvent(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x")));
        QCoreApplication::postEvent(ui(order)->txtSENAddress,
            new QKeyEvent(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QStringLiteral("x")));
        QTRY_COMPARE(ui(order)->txtSENAddress->text(), QStringLiteral("12 Elm Stx"));
        QVERIFY(testsupport::messages().isEmpty());
        QCOMPARE(platform::printer::jobsBeingHandedOver(), 1);

        lp.goOn();
        QVERIFY(printsupport::waitForPrintJobs());
        qputenv("TMPDIR", tmpdir);
        QVERIFY(!QGuiApplication::overrideCursor());
        QCOMPARE(QDir(tmp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
        QVERIFY(m_server.waitForJobs());
        if (refused) {
            QCOMPARE(testsupport::prompts(),
                QStringList { QStringLiteral(
                    "The order was not printed on the printer \"shop\": Destination \"shop\" is not "
                    "accepting jobs.") });
            QCOMPARE(testsupport::messages().first().style, 16);
            QVERIFY(lastJobId() <= lastJob);
        } else {
            QVERIFY2(testsupport::messages().isEmpty(),
                qPrintable(testsupport::prompts().join(QLatin1Char('\n'))));
            QCOMPARE(m_server.jobAttributes(lastJobId(), { QStringLiteral("job-name") })
                         .value(QStringLiteral("job-name")),
                QStringLiteral("6.25Jane Smith.DAT"));
            QVERIFY(lastJobId() > lastJob);
            QVERIFY(m_server.jobs().last().completed);
        }
    }

    // The clerk closes the last window while lp is still at work: the program ends only once the
    // job has reached the queue (or been refused, which is still said), with no print file left.
    void programEndWaitsForTheHandOver_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::newRow("taken") << false;
        QTest::newRow("refused") << true;
    }
    void programEndWaitsForTheHandOver()
    {
        QFETCH(bool, refused);
        forms::frmPicture* p = previewOfOrder();
        QVERIFY(p);
        p->LoadPLX->trigger();
        const int lastJob = lastJobId();
        SlowLp lp;
        QVERIFY(lp.isReady());
        const QString tmp = m_fixture.path(QStringLiteral("tmp"));
        QVERIFY(QDir().mkpath(tmp));
        const QByteArray tmpdir = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(tmp));
        printsupport::usePrintDialog([&](QPrinter&) {
            if (refused)
                m_server.reject(Shop);
            return true;
        });
        p->PrintOrder->trigger();
        QTRY_VERIFY(lp.started());

        // lp goes on once the program has begun to end.
        m_ending = false;
        std::thread letGo([&] {
            while (!m_ending)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            lp.goOn();
        });
        int underWayAtTheEnd = -1;
        bool answeredBeforeTheEnd = true;
        QTimer::singleShot(0, qApp, [&] {
            underWayAtTheEnd = platform::printer::jobsBeingHandedOver();
            answeredBeforeTheEnd = lp.answering();
            printsupport::closeAll();
        });
        // Should the last window's closing not end the program, the test fails rather than waits.
        QTimer stuck;
        stuck.setSingleShot(true);
        connect(&stuck, &QTimer::timeout, qApp, [] { QCoreApplication::quit(); });
        stuck.start(60000);
        QCoreApplication::exec();
        const bool endedByItself = stuck.isActive();
        stuck.stop();
        m_ending = true;
        letGo.join();
        qputenv("TMPDIR", tmpdir);

        QVERIFY(endedByItself);
        QVERIFY(!answeredBeforeTheEnd);
        QCOMPARE(underWayAtTheEnd, 1);
        QCOMPARE(platform::printer::jobsBeingHandedOver(), 0);
        QCOMPARE(QDir(tmp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
        QVERIFY(m_server.waitForJobs());
        if (refused) {
            QCOMPARE(testsupport::prompts(),
                QStringList { QStringLiteral(
                    "The order was not printed on the printer \"shop\": Destination \"shop\" is not "
                    "accepting jobs.") });
            QVERIFY(lastJobId() <= lastJob);
        } else {
            QVERIFY2(testsupport::messages().isEmpty(),
                qPrintable(testsupport::prompts().join(QLatin1Char('\n'))));
            QVERIFY(lastJobId() > lastJob);
            QCOMPARE(m_server.jobs().last().title, QStringLiteral("6.25Jane Smith.DAT"));
            QVERIFY(m_server.jobs().last().completed);
        }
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
        orderentry::fillOrder(order, orderfixtures::order(orderfixtures::Sample::Wire));
        return printsupport::openPreview(order);
    }

    testsupport::CupsServer m_server;
    printsupport::PreviewFixture m_fixture;
    std::atomic<bool> m_ending { false };
};

QTEST_MAIN(TestPrintQueue)
#include "tst_printqueue.moc"
