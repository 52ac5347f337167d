/*
 * Prints the preview's header, order and test run through a printer target and reads the resulting
 * PDF back as text. The picture's own printout is taken first, because it supplies the lines the
 * first sheet must show. The prompts recorded during printing then give the number of page breaks,
 * and that number has to agree with the sheets in the PDF.
 */
#include "forms/formrefs.h"
#include "forms/paperrun.h"
#include "orderfixtures.h"
#include "platform/print/picturebox.h"
#include "platform/print/printer.h"
#include "platform/print/printertarget.h"
#include "support/orderentry.h"
#include "support/printsupport.h"
#include "support/testsupport.h"

#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

// The preview's header, order printout and test print run, printed for real: on the printer
// target, which writes a PDF file when no printer is installed.
class TestPrinting final : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        testsupport::install();
        QVERIFY(m_dir.isValid());
    }
    void cleanup()
    {
        printsupport::closeAll();
        printsupport::restoreSystemPrinter();
    }

    void headerPrintoutAndTestRunOnThePrinter()
    {
        const QString pdf = m_dir.filePath(QStringLiteral("order.pdf"));
        printsupport::usePdfPrinter(pdf);
        forms::frmmain* order = testsupport::freshOrderForm();
        QVERIFY(order);
        orderentry::fillOrder(order, orderfixtures::order(orderfixtures::Sample::Wire));

        // The same printout on the picture tells what the printed page must read.
        QStringList printout;
        {
            forms::frmPicture* preview = printsupport::openPreview(order);
            QVERIFY(preview);
            preview->LoadPLX->trigger();
            // The picture's header line is dropped here, since each sheet's header is checked by
            // itself with its own page number.
            printout = preview->Picture1->printedLines().mid(1);
            preview->close();
        }

        // The window is handed the address of this local, so it is deleted by hand below, before
        // the target goes out of scope.
        platform::PrinterTarget printer(platform::printer::makePrinter());
        printer.setTell(forms::showPrintOutcome);
        auto* window = new forms::frmPicture(testsupport::session());
        window->setOutputTarget(&printer);
        window->PrintHeader();
        window->LoadPLX->trigger();
        window->Print->trigger();
        QCOMPARE(window->windowTitle(), QStringLiteral("Printing Done"));
        delete window;

        QStringList prompts = testsupport::prompts();
        QVERIFY(!prompts.isEmpty());
        // Taking the closing message off leaves just the page questions, which the next lines
        // count. Two questions, for example, mean three sheets.
        QCOMPARE(prompts.takeLast(), QStringLiteral("The pages were saved as a PDF file:\n") + pdf);
        const int breaks = prompts.count(QStringLiteral("Next page?"));
        QCOMPARE(prompts.size(), breaks);
        QVERIFY(breaks >= 1);
        QCOMPARE(printsupport::pdfPageCount(pdf), breaks + 1);

        const QStringList pages = printsupport::pdfPages(pdf);
        QCOMPARE(pages.size(), breaks + 1);
        static const QRegularExpression testLine(QStringLiteral("^(\\d+)\\. This is a test$"));
        QList<int> numbers;
        for (int i = 0; i < pages.size(); ++i) {
            QStringList lines = printsupport::nonEmptySimplified(pages[i].split(QLatin1Char('\n')));
            QCOMPARE(lines.takeFirst(), QStringLiteral("Current Date 25-Jun-2026 Page %1").arg(i + 1));
            // The order stands on the first sheet alone. Once its lines are cut off, whatever is
            // left on any sheet has to be a test line.
            if (i == 0) {
                const QStringList expected
                    = printsupport::nonEmptySimplified(printsupport::asOnPaper(printout));
                QCOMPARE(lines.mid(0, expected.size()), expected);
                lines = lines.mid(expected.size());
            }
            for (const QString& line : lines) {
                const QRegularExpressionMatch m = testLine.match(line);
                QVERIFY2(m.hasMatch(), qPrintable(line));
                numbers.append(m.captured(1).toInt());
            }
        }
        // Numbers are collected across the sheets, so a line lost or printed twice at a page break
        // upsets the count or the sequence.
        QCOMPARE(numbers.size(), 100);
        for (int n = 1; n <= 100; ++n)
            QCOMPARE(numbers[n - 1], n);

        // The item prices stand at one place on the page.
        QList<double> priceX;
        for (const printsupport::PdfWord& w : printsupport::pdfWords(pdf)) {
            if (w.text == QLatin1String("25.00") || w.text == QLatin1String("12.50")
                || w.text == QLatin1String("3.75"))
                priceX.append(w.xMin);
        }
        // Exactly three hits are needed before indexing; the left edges may then differ by less
        // than a tenth of a point.
        QCOMPARE(priceX.size(), 3);
        QVERIFY(qAbs(priceX[0] - priceX[1]) < 0.1 && qAbs(priceX[0] - priceX[2]) < 0.1);
    }

private:
    QTemporaryDir m_dir;
};

QTEST_MAIN(TestPrinting)
#include "tst_printing.moc"
