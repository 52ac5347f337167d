// The preview's "Print..." with Qt's own print dialog, in a real X window (run under Xvfb): Ctrl+P
// opens it on the default printer of a CUPS server of the test's own and its paper, Return prints
// the order there with what the clerk chose in the printer's properties, Escape prints nothing,
// and printing to a file proposes the order's name in the folder the order files go to, and
// writes it for its owner only.
#include "forms/formrefs.h"
#include "orderfixtures.h"
#include "platform/print/picturebox.h"
#include "platform/print/printer.h"
#include "support/cupsserver.h"
#include "support/orderdir.h"
#include "support/orderentry.h"
#include "support/printsupport.h"
#include "support/testsupport.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

using testsupport::ui;

class TestPrintDialog final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Whatever is still modal a while after the steps began (a box of Qt's own about the file,
        // a dialog that did not take the key) is closed and named, so that the case fails rather
        // than waits.
        m_watchdog.setSingleShot(true);
        m_watchdog.setInterval(3000);
        connect(&m_watchdog, &QTimer::timeout, this, [this] {
            while (QWidget* modal = QApplication::activeModalWidget()) {
                m_leftOpen.append(modal->metaObject()->className() + QStringLiteral(" \"")
                    + modal->property("text").toString() + QLatin1Char('"'));
                if (auto* dialog = qobject_cast<QDialog*>(modal))
                    dialog->reject();
                else
                    modal->close();
            }
        });
        // Without a server of its own the dialog still prints to files.
        m_serverUp = m_server.start() && m_server.addPrinter(QStringLiteral("shop"))
            && m_server.setDefault(QStringLiteral("shop"));
        if (!m_serverUp)
            printsupport::useNoCupsServer(m_noCups.path());
        // The orders folders lie outside the home folder, where Qt alone would propose a PDF file
        // in the home folder.
        qputenv("HOME", QFile::encodeName(m_home.path()));
    }

    void init()
    {
        QVERIFY(m_fixture.start());
        printsupport::restoreSystemPrinter();
        QVERIFY(m_orderDir.start());
    }

    void cleanup()
    {
        m_printDialog.reset();
        m_watchdog.stop();
        const QStringList leftOpen = std::exchange(m_leftOpen, {});
        m_fixture.finish();
        m_orderDir.finish();
        QVERIFY2(leftOpen.isEmpty(),
            qPrintable(QStringLiteral("left open: ") + leftOpen.join(QStringLiteral(", "))));
    }

    // The parts of Qt's dialog that the file name's proposal and refusal reach (a box of Qt's own
    // making, its buttons and its private check) are there; when a Qt release renames one, this
    // fails rather than the dialog quietly going back to Qt's own proposal and checks.
    void theDialogsFileNameIsReached()
    {
        QPrinter printer;
        QPrintDialog dialog(&printer);
        const QString proposed = m_orderDir.path() + QStringLiteral("/6.25Jane Smith.pdf");
        QVERIFY(platform::printer::takeOverFileName(dialog, proposed, [](const platform::Notice&) {}));
        QCOMPARE(dialog.findChild<QLineEdit*>(QStringLiteral("filename"))->text(), proposed);
    }

    void ctrlPAndReturnPrintOnTheDefaultPrinter()
    {
        if (!m_serverUp)
            QSKIP(qPrintable(QStringLiteral("no CUPS server of the test's own: ") + m_server.why()));
        forms::frmPicture* p = previewOfOrder();
        QVERIFY(p);
        const int lastJob = lastJobId();
        QString printer;
        QPageSize::PageSizeId paper = QPageSize::Custom;
        onPrintDialog([&](QPrintDialog* dialog) {
            printer = dialog->findChild<QComboBox*>(QStringLiteral("printers"))->currentText();
            paper = dialog->printer()->pageLayout().pageSize().id();
            QTest::keyClick(dialog, Qt::Key_Return);
        });
        QTest::keyClick(p, Qt::Key_P, Qt::ControlModifier);
        QVERIFY(printsupport::waitForPrintJobs());
        QCOMPARE(printer, QStringLiteral("shop"));
        QCOMPARE(paper, QPageSize::Letter);
        QVERIFY2(
            testsupport::messages().isEmpty(), qPrintable(testsupport::prompts().join(QLatin1Char('\n'))));

        QVERIFY(m_server.waitForJobs());
        const QList<testsupport::CupsJob> jobs = m_server.jobs();
        QVERIFY(!jobs.isEmpty() && jobs.last().id > lastJob);
        QCOMPARE(jobs.last().title, QStringLiteral("6.25Jane Smith.DAT"));
        QVERIFY(jobs.last().completed);
        const QString pdf = m_orderDir.path() + QStringLiteral("/job.pdf");
        QFile out(pdf);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(m_server.output(QStringLiteral("shop")));
        out.close();
        QVERIFY2(
            printsupport::pdfInfo(pdf, QStringLiteral("Page size")).startsWith(QLatin1String("612 x 792")),
            "a Letter page");
        const QString text = printsupport::pdfPages(pdf).value(0);
        QVERIFY(text.contains(QLatin1String("Page 1")));
        QVERIFY(text.contains(QLatin1String("Jane Smith")));
        QVERIFY(text.contains(QLatin1String("Red roses")));
    }

    // What the clerk chooses on the tabs of the dialog's "Properties" (pages per sheet on the page
    // tab, a billing text with blanks and quotes on the job tab) reaches the queue with the job.
    void propertiesReachTheJob()
    {
        if (!m_serverUp)
            QSKIP(qPrintable(QStringLiteral("no CUPS server of the test's own: ") + m_server.why()));
        forms::frmPicture* p = previewOfOrder();
        QVERIFY(p);
        const int lastJob = lastJobId();
        const QString billing = QStringLiteral("Wedding \"Rose\" 14\\6");
        bool chosen = false;
        bool pagePainted = false;
        QTest::failOnWarning(QRegularExpression(QStringLiteral("Point size")));
        onPrintDialog([&](QPrintDialog* dialog) {
            const testsupport::ModalAnswer clerk = testsupport::answerModal<QDialog>(
                [&](QDialog* properties) {
                    auto* perSheet = properties->findChild<QComboBox*>(QStringLiteral("pagesPerSheetCombo"));
                    auto* billed = properties->findChild<QLineEdit*>(QStringLiteral("jobBillingLineEdit"));
                    auto* buttons = properties->findChild<QDialogButtonBox*>();
                    if (properties == dialog || !perSheet || !billed || !buttons)
                        return;
                    // The page tab draws a small picture of the page, its text in a quarter of the
                    // dialog's font: it must have a size in points to take a quarter of.
                    for (QWidget* w : properties->findChildren<QWidget*>()) {
                        if (QByteArrayView(w->metaObject()->className()) == "QPageSetupWidget") {
                            w->grab();
                            pagePainted = true;
                        }
                    }
                    perSheet->setCurrentIndex(perSheet->findText(QStringLiteral("2 (2x1)")));
                    billed->setText(billing);
                    chosen = perSheet->currentIndex() >= 0;
                    buttons->button(QDialogButtonBox::Ok)->click();
                });
            dialog->findChild<QPushButton*>(QStringLiteral("properties"))->click();
            QTest::keyClick(dialog, Qt::Key_Return);
        });
        p->PrintOrder->trigger();
        QVERIFY(printsupport::waitForPrintJobs());
        QVERIFY(chosen);
        QVERIFY(pagePainted);
        QVERIFY2(
            testsupport::messages().isEmpty(), qPrintable(testsupport::prompts().join(QLatin1Char('\n'))));

        QVERIFY(m_server.waitForJobs());
        QVERIFY(lastJobId() > lastJob);
        const QMap<QString, QString> attributes = m_server.jobAttributes(lastJobId(),
            { QStringLiteral("number-up"), QStringLiteral("job-billing"), QStringLiteral("media"),
                QStringLiteral("job-name") });
        QCOMPARE(attributes.value(QStringLiteral("number-up")), QStringLiteral("2"));
        QCOMPARE(attributes.value(QStringLiteral("job-billing")), billing);
        QCOMPARE(attributes.value(QStringLiteral("media")), QStringLiteral("Letter"));
        QCOMPARE(attributes.value(QStringLiteral("job-name")), QStringLiteral("6.25Jane Smith.DAT"));
    }

    void escapePrintsNothing()
    {
        forms::frmPicture* p = previewOfOrder();
        QVERIFY(p);
        const QStringList lines = p->Picture1->printedLines();
        const int lastJob = lastJobId();
        bool shown = false;
        onPrintDialog([&](QPrintDialog* dialog) {
            shown = true;
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        p->PrintOrder->trigger();
        QVERIFY(shown);
        QVERIFY(testsupport::messages().isEmpty());
        QCOMPARE(p->Picture1->printedLines(), lines);
        QCOMPARE(
            QDir::current().entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
        if (m_serverUp) {
            QVERIFY(m_server.waitForJobs());
            QCOMPARE(lastJobId(), lastJob);
        }
    }

    // A queue added while the program runs, and made the default, is offered at the dialog's next
    // opening, and chosen; so are the queues of a server that was not running when the dialog
    // first opened.
    void printersAddedMeanwhileAreOffered()
    {
        if (!m_serverUp)
            QSKIP(qPrintable(QStringLiteral("no CUPS server of the test's own: ") + m_server.why()));
        forms::frmPicture* p = previewOfOrder();
        QVERIFY(p);
        QStringList offered;
        QString chosen;
        const auto lookAndClose = [&](QPrintDialog* dialog) {
            auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
            offered.clear();
            for (int i = 0; i < printers->count(); ++i)
                offered << printers->itemText(i);
            chosen = printers->currentText();
            QTest::keyClick(dialog, Qt::Key_Escape);
        };
        m_server.stop();
        onPrintDialog(lookAndClose);
        p->PrintOrder->trigger();
        QVERIFY(!offered.contains(QStringLiteral("shop")));
        QVERIFY(m_server.start());
        onPrintDialog(lookAndClose);
        p->PrintOrder->trigger();
        QVERIFY2(offered.contains(QStringLiteral("shop")), qPrintable(offered.join(QStringLiteral(", "))));
        QVERIFY(!offered.contains(QStringLiteral("counter")));

        QVERIFY(m_server.addPrinter(QStringLiteral("counter")));
        QVERIFY(m_server.setDefault(QStringLiteral("counter")));
        onPrintDialog(lookAndClose);
        p->PrintOrder->trigger();
        const bool counterOffered = offered.contains(QStringLiteral("counter"));
        const QString counterChosen = chosen;
        QVERIFY(m_server.setDefault(QStringLiteral("shop")));
        QVERIFY(m_server.removePrinter(QStringLiteral("counter")));
        QVERIFY2(counterOffered, qPrintable(offered.join(QStringLiteral(", "))));
        QCOMPARE(counterChosen, QStringLiteral("counter"));
        QVERIFY(testsupport::messages().isEmpty());
    }

    void printToFileProposesTheOrdersName_data()
    {
        QTest::addColumn<QString>("customer");
        QTest::addColumn<QString>("file");
        // The orders folder is the one the form started in, whatever folder the program is in now.
        QTest::addColumn<bool>("folderLeft");
        QTest::newRow("customer") << QStringLiteral("Jane Smith") << QStringLiteral("6.25Jane Smith.pdf")
                                  << false;
        QTest::newRow("customer with a slash")
            << QStringLiteral("Smith/Jones") << QStringLiteral("6.25Smith-Jones.pdf") << false;
        QTest::newRow("current folder changed since the start")
            << QStringLiteral("Jane Smith") << QStringLiteral("6.25Jane Smith.pdf") << true;
    }
    void printToFileProposesTheOrdersName()
    {
        QFETCH(QString, customer);
        QFETCH(QString, file);
        QFETCH(bool, folderLeft);
        forms::frmPicture* p = previewOfOrder();
        QVERIFY(p);
        ui(frmmain.get())->txtSENCustomer->setText(customer);
        if (folderLeft)
            QVERIFY(QDir::setCurrent(m_home.path()));
        QString proposed;
        onPrintDialog([&](QPrintDialog* dialog) {
            auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
            printers->setCurrentIndex(printers->findText(QStringLiteral("Print to File (PDF)")));
            proposed = dialog->findChild<QLineEdit*>(QStringLiteral("filename"))->text();
            QTest::keyClick(dialog, Qt::Key_Return);
        });
        p->PrintOrder->trigger();
        const QString pdf = m_orderDir.path() + QLatin1Char('/') + file;
        QCOMPARE(proposed, pdf);
        QCOMPARE(testsupport::prompts(), QStringList());
        QCOMPARE(p->statusBar()->currentMessage(), QStringLiteral("Order saved as ") + pdf);
        struct stat st;
        QCOMPARE(::stat(QFile::encodeName(pdf).constData(), &st), 0);
        QCOMPARE(int(st.st_mode & 07777), 0600);
        QVERIFY(printsupport::pdfPages(pdf).value(0).contains(customer));
    }

    // An orders folder whose name is not UTF-8 ("caf" and the Latin-1 byte of é): the dialog
    // proposes the PDF file in the path that reaches the folder through the form's handle, the
    // file is made in the folder, and the message names it by the folder's name.
    void printToFileInAFolderNotNamedInUtf8()
    {
        const QByteArray folder = QFile::encodeName(m_orderDir.path()) + "/caf\xE9";
        const QByteArray pdf = folder + "/6.25Jane Smith.pdf";
        QCOMPARE(::mkdir(folder.constData(), 0700), 0);
        // QTemporaryDir cannot remove what a QString cannot name.
        const auto removeFolder = qScopeGuard([&] {
            ::unlink(pdf.constData());
            ::rmdir(folder.constData());
        });
        QCOMPARE(::chdir(folder.constData()), 0);
        forms::frmPicture* p = previewOfOrder();
        QVERIFY(p);
        const QString reach = frmmain->orderFolder().dialogPath();
        QVERIFY(reach.startsWith(QLatin1String("/proc/self/fd/")));
        QString proposed;
        onPrintDialog([&](QPrintDialog* dialog) {
            auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
            printers->setCurrentIndex(printers->findText(QStringLiteral("Print to File (PDF)")));
            proposed = dialog->findChild<QLineEdit*>(QStringLiteral("filename"))->text();
            QTest::keyClick(dialog, Qt::Key_Return);
        });
        p->PrintOrder->trigger();
        QCOMPARE(proposed, reach + QStringLiteral("/6.25Jane Smith.pdf"));
        QCOMPARE(testsupport::prompts(), QStringList());
        QCOMPARE(p->statusBar()->currentMessage(),
            QStringLiteral("Order saved as ") + m_orderDir.path()
                + QStringLiteral("/caf\\xE9/6.25Jane Smith.pdf"));
        struct stat st;
        QCOMPARE(::stat(pdf.constData(), &st), 0);
        QCOMPARE(int(st.st_mode & 07777), 0600);
        QVERIFY(st.st_size > 0);
    }

    // A name that is a link (to nowhere or to a file outside the folder) or a folder is refused
    // before the dialog tries it, and the dialog stays open for another name: nothing outside
    // the folder is made or changed, and nothing is printed.
    void printToFileRefusesWhatIsNotAPlainFile_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("kind");
        QTest::newRow("link to nowhere") << QStringLiteral("dangling") << QStringLiteral("a symbolic link");
        QTest::newRow("link to a file outside the folder")
            << QStringLiteral("link") << QStringLiteral("a symbolic link");
        QTest::newRow("folder") << QStringLiteral("folder") << QStringLiteral("a folder");
    }
    void printToFileRefusesWhatIsNotAPlainFile()
    {
        QFETCH(QString, what);
        QFETCH(QString, kind);
        const QString pdf = m_orderDir.path() + QStringLiteral("/6.25Jane Smith.pdf");
        const QString outside = m_home.filePath(QStringLiteral("outside.pdf"));
        QFile::remove(outside);
        if (what == QLatin1String("link")) {
            QFile target(outside);
            QVERIFY(target.open(QIODevice::WriteOnly));
            target.write("someone else's");
            target.close();
        }
        if (what == QLatin1String("folder"))
            QVERIFY(QDir().mkdir(pdf));
        else
            QVERIFY(QFile::link(outside, pdf));
        forms::frmPicture* p = previewOfOrder();
        QVERIFY(p);
        bool stayedOpen = false;
        QStringList promptsWhileOpen;
        onPrintDialog([&](QPrintDialog* dialog) {
            auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
            printers->setCurrentIndex(printers->findText(QStringLiteral("Print to File (PDF)")));
            QTest::keyClick(dialog, Qt::Key_Return);
            stayedOpen = dialog->isVisible();
            promptsWhileOpen = testsupport::prompts();
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        p->PrintOrder->trigger();

        QVERIFY(stayedOpen);
        QCOMPARE(promptsWhileOpen,
            QStringList { QStringLiteral("%1 is %2, not a plain file.\nPlease choose a different file name.")
                              .arg(pdf, kind) });
        QCOMPARE(testsupport::messages().first().style, 48);
        QCOMPARE(testsupport::prompts().size(), 1);
        if (what == QLatin1String("dangling")) {
            QVERIFY(!QFileInfo::exists(outside));
        } else if (what == QLatin1String("link")) {
            QFile target(outside);
            QVERIFY(target.open(QIODevice::ReadOnly));
            QCOMPARE(target.readAll(), QByteArray("someone else's"));
        }
        const QFileInfo name(pdf);
        QCOMPARE(name.isSymLink(), what != QLatin1String("folder"));
    }

private:
    forms::frmPicture* previewOfOrder()
    {
        forms::frmmain* order = testsupport::freshOrderForm();
        if (!order)
            return nullptr;
        orderentry::fillOrder(order, orderfixtures::order(orderfixtures::Sample::Wire));
        return printsupport::openPreview(order);
    }

    // Runs the steps on the print dialog once it is up, from inside its own event loop; a case
    // whose dialog never came leaves no steps behind for the next one.
    void onPrintDialog(std::function<void(QPrintDialog*)> steps)
    {
        m_printDialog.emplace(testsupport::answerModal<QPrintDialog>(
            [this, steps = std::move(steps)](QPrintDialog* dialog) mutable {
                if (!steps)
                    return;
                m_watchdog.start();
                std::exchange(steps, {})(dialog);
            }));
    }

    int lastJobId() const
    {
        const QList<testsupport::CupsJob> jobs = m_server.jobs();
        return jobs.isEmpty() ? 0 : jobs.last().id;
    }

    testsupport::CupsServer m_server;
    bool m_serverUp = false;
    std::optional<testsupport::ModalAnswer> m_printDialog;
    QTimer m_watchdog;
    QStringList m_leftOpen;
    QTemporaryDir m_noCups;
    QTemporaryDir m_home;
    printsupport::PreviewFixture m_fixture;
    testsupport::OrderDirFixture m_orderDir;
};

QTEST_MAIN(TestPrintDialog)
#include "tst_printdialog.moc"
