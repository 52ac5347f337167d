/*
 * Prints words, column moves, zones and page breaks through one print interface and checks where
 * they land, on a picture in memory and on a printer that writes a PDF. For the cases run on both,
 * a data row picks the target, target() builds it, and placed() turns either result into one list
 * of words with page, line and left edge in twips. placed() ends the printer's document, so such a
 * case prints everything before it asks for the words. The remaining cases check what is
 * particular to one target: pixels and recorded runs for the picture, files, page counts and
 * messages for the printer.
 */
#include "forms/paperrun.h"
#include "platform/print/picturebox.h"
#include "platform/print/printer.h"
#include "platform/print/printertarget.h"
#include "support/printsupport.h"
#include "support/testsupport.h"

#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <tuple>

using platform::blanks;
using platform::column;
using platform::LineEnd;
using platform::zone;

namespace {
// A printed word: its line on its page, and its left edge in twips from the surface's left.
struct Placed
{
    QString text;
    // Pages count from 1 and lines from 0. Words read from a picture have page 1, since placed()
    // gives them no other.
    int page = 1;
    int line = 0;
    double x = 0.0;
};
} // namespace

// Each case runs on the picture and on the printer (a PDF file, read back with pdftotext), with
// single-word runs so that both read back the same.
class TestPrintSurface final : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs this before each data row, so the PDF file is chosen before a case makes its
    // printer.
    void init()
    {
        testsupport::install();
        QVERIFY(m_dir.isValid());
        m_pdf = m_dir.filePath(QStringLiteral("surface.pdf"));
        // The directory lasts as long as the test object, so the PDF of the row before would still
        // lie here and could be read as this row's result.
        QFile::remove(m_pdf);
        printsupport::usePdfPrinter(m_pdf);
    }
    // QtTest runs this after a failed case too. Both pointers must be empty for the next row,
    // because placed() reads the picture whenever one is set, and device() prefers the printer.
    void cleanup()
    {
        m_picture.reset();
        m_printer.reset();
        printsupport::restoreSystemPrinter();
    }

    void columnMovesLineUp_data() { targets(); }
    void columnMovesLineUp()
    {
        platform::PrintTarget& t = target();
        t.setFont(QStringLiteral("Verdana"));
        t.setFontSize(10);
        // The three lines begin with text of very different widths, so the second words line up
        // only if column() moves to a fixed place and does not count characters.
        t.print({ QStringLiteral("i"), column(20), QStringLiteral("first") });
        t.print({ QStringLiteral("WWWWWWWW"), column(20), QStringLiteral("second") });
        t.print({ blanks(3), QStringLiteral("mm"), column(20), QStringLiteral("third") });
        const QList<Placed> words = placed();
        // Columns count from 1, so column 20 begins after 19 column widths.
        const double x = 19 * t.columnWidth();
        for (int i = 0; i < 3; ++i) {
            // Each print gives two words, so the second words stand at indexes 1, 3 and 5. The
            // blanks add none.
            const Placed& w = words.at(2 * i + 1);
            QCOMPARE(w.line, i);
            QVERIFY2(std::abs(w.x - x) <= tolerance(), qPrintable(w.text));
        }
    }

    void passedColumnGoesToNextLine_data() { targets(); }
    void passedColumnGoesToNextLine()
    {
        platform::PrintTarget& t = target();
        t.print({ QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWWW"), column(10), QStringLiteral("moved") });
        t.print({ QStringLiteral("after") });
        // A move to the column the position stands on stays on the line.
        t.print({ column(1), QStringLiteral("start"), zone(), column(15), QStringLiteral("same") });
        const QList<Placed> words = placed();
        QCOMPARE(words.size(), 5);
        QCOMPARE(words[1].text, QStringLiteral("moved"));
        QCOMPARE(words[1].line, 1);
        QVERIFY(std::abs(words[1].x - 9 * t.columnWidth()) <= tolerance());
        QCOMPARE(words[2].line, 2);
        QCOMPARE(words[3].line, 3);
        QCOMPARE(words[4].line, 3);
        QVERIFY(std::abs(words[4].x - 14 * t.columnWidth()) <= tolerance());
    }

    void zones_data() { targets(); }
    void zones()
    {
        platform::PrintTarget& t = target();
        t.print({ QStringLiteral("A"), zone(), QStringLiteral("B"), zone(), QStringLiteral("C") });
        t.print({ zone(), QStringLiteral("D") });
        // Ten wide letters end beyond the first zone, so the next zone to start is the third and E
        // lands at two zone widths, not one.
        t.print({ QStringLiteral("WWWWWWWWWW"), zone(), QStringLiteral("E") });
        const QList<Placed> words = placed();
        const double zoneWidth = 14 * t.columnWidth();
        const QList<int> lines { 0, 0, 0, 1, 2, 2 };
        // The -1 leaves the left edge of the long word unchecked; the other entries are expected
        // places in twips.
        const QList<double> xs { 0, zoneWidth, 2 * zoneWidth, zoneWidth, -1, 2 * zoneWidth };
        QCOMPARE(words.size(), 6);
        for (int i = 0; i < words.size(); ++i) {
            QCOMPARE(words[i].line, lines[i]);
            if (xs[i] >= 0)
                QVERIFY2(std::abs(words[i].x - xs[i]) <= tolerance(), qPrintable(words[i].text));
        }
    }

    void currentYGrowsByLines_data() { targets(); }
    void currentYGrowsByLines()
    {
        platform::PrintTarget& t = target();
        QCOMPARE(t.CurrentY(), 0.0);
        // An open line end keeps the position on the line, so CurrentY stays at 0 until the next
        // print closes that line.
        t.print({ QStringLiteral("open"), zone() }, LineEnd::Open);
        QCOMPARE(t.CurrentY(), 0.0);
        t.print({ QStringLiteral("closed") });
        const double first = t.CurrentY();
        QVERIFY(first > 0);
        // An empty print still ends a line, here a blank one as high as the line before.
        t.print({});
        QCOMPARE(t.CurrentY(), 2 * first);

        // Line and column follow the font, measured on the target's own device.
        t.setFont(QStringLiteral("Verdana"));
        t.setFontSize(10);
        QFont f(platform::printFamily(QStringLiteral("Verdana")));
        f.setPointSizeF(10);
        f.setKerning(false);
        const QFontMetricsF fm(f, device());
        // A twip is 1/1440 inch, so a device length becomes twips by 1440 / dpi: 20 pixels at 96
        // dpi are 300 twips.
        QCOMPARE(t.lineHeight(), fm.lineSpacing() * 1440.0 / device()->logicalDpiY());
        QCOMPARE(t.columnWidth(), fm.averageCharWidth() * 1440.0 / device()->logicalDpiX());
        t.print({ QStringLiteral("verdana") });
        // The new font counts from the line printed in it; the two lines above keep the height
        // they had.
        QCOMPARE(t.CurrentY(), 2 * first + t.lineHeight());
        t.setFontSize(20);
        // Twice the point size should give about twice the line spacing; 1.8 leaves room for font
        // metrics that don't scale exactly.
        QVERIFY(t.lineHeight() > 1.8 * fm.lineSpacing() * 1440.0 / device()->logicalDpiY());
    }

    void lineBreaksInsideText_data() { targets(); }
    void lineBreaksInsideText()
    {
        platform::PrintTarget& t = target();
        t.print({ QStringLiteral("one\r\ntwo\nthree\rfour"), column(8), QStringLiteral("five") });
        const QList<Placed> words = placed();
        QCOMPARE(words.size(), 5);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(words[i].line, i);
        QCOMPARE(words[4].line, 3);
    }

    void isPrinter()
    {
        platform::PictureBox picture;
        platform::PrinterTarget printer(platform::printer::makePrinter());
        printer.setTell(forms::showPrintOutcome);
        QVERIFY(!picture.isPrinter());
        QVERIFY(printer.isPrinter());
        // At 1440 dots per inch one pixel is one twip, so the printable height can be compared
        // with Height() directly.
        QCOMPARE(printer.Height(), printer.printer().pageLayout().paintRectPixels(1440).height());
    }

    void pictureKeepsWhatIsPrinted()
    {
        platform::PictureBox picture;
        // 8.5 by 11 inches in twips.
        picture.resizeTwips(12240, 15840);
        picture.print({ QStringLiteral("WWWWWWWWWW") });
        picture.print({});
        picture.print({ QStringLiteral("WWWWWWWWWW") });
        // Fifteen twips to the pixel holds at 96 dpi: a line of 300 twips covers 20 pixel rows.
        const int line = qRound(picture.lineHeight() / 15);
        QVERIFY(inkRows(picture, 0, line) > 0);
        QCOMPARE(inkRows(picture, line, 2 * line), 0);
        QVERIFY(inkRows(picture, 2 * line, 3 * line) > 0);

        // Cls() clears the ink and the recorded runs and also moves the position back to the top,
        // so the next print starts at y 0.
        picture.Cls();
        QCOMPARE(inkRows(picture, 0, 3 * line), 0);
        QVERIFY(picture.printedRuns().isEmpty());
        QCOMPARE(picture.CurrentY(), 0.0);
        picture.print({ QStringLiteral("again") });
        QCOMPARE(picture.printedLines(), QStringList { QStringLiteral("again") });
        QCOMPARE(picture.printedRuns().first().y, 0.0);
    }

    void pictureRecordsRunsBelowItsEdge()
    {
        platform::PictureBox picture;
        // 1500 twips is just over an inch, too low for twenty lines. The runs below the edge must
        // be recorded all the same.
        picture.resizeTwips(12240, 1500);
        for (int i = 0; i < 20; ++i)
            picture.print({ QString::number(i) });
        QCOMPARE(picture.printedLines().size(), 20);
        QCOMPARE(picture.printedLines().last(), QStringLiteral("19"));
        QVERIFY(picture.printedRuns().last().y > picture.Height());
    }

    void printerPagesAndEndDoc()
    {
        platform::PrinterTarget printer(platform::printer::makePrinter());
        printer.setTell(forms::showPrintOutcome);
        printer.print({ QStringLiteral("one") });
        printer.NewPage();
        QCOMPARE(printer.CurrentY(), 0.0);
        printer.print({ QStringLiteral("two") });
        printer.NewPage();
        printer.print({ QStringLiteral("three") });
        // The message about the saved file belongs to EndDoc(); starting a new page must not bring
        // it up.
        QVERIFY(testsupport::messages().isEmpty());
        printer.EndDoc();
        // Two NewPage() calls make three pages: EndDoc() closes the page in progress and adds no
        // blank one.
        QCOMPARE(printsupport::pdfPageCount(m_pdf), 3);
        const QStringList pages = printsupport::pdfPages(m_pdf);
        QCOMPARE(pages.size(), 3);
        QCOMPARE(pages[0].trimmed(), QStringLiteral("one"));
        QCOMPARE(pages[1].trimmed(), QStringLiteral("two"));
        QCOMPARE(pages[2].trimmed(), QStringLiteral("three"));
        QCOMPARE(testsupport::messages().size(), 1);
        const testsupport::Message m = testsupport::messages().first();
        QCOMPARE(m.prompt, QStringLiteral("The pages were saved as a PDF file:\n") + m_pdf);
        QCOMPARE(m.style, 64);
        QCOMPARE(m.title, QStringLiteral("Stemledger"));

        // An EndDoc with nothing printed since hands nothing over.
        printer.EndDoc();
        QCOMPARE(testsupport::messages().size(), 1);
    }

    void pdfGoesToTheCurrentDirectory()
    {
        // This takes back the PDF file chosen in init(), so that the printer has to find a file
        // name of its own.
        printsupport::restoreSystemPrinter();
        if (!QPrinterInfo::availablePrinterNames().isEmpty())
            QSKIP("a printer is installed here");
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(m_dir.path()));
        platform::PrinterTarget printer(platform::printer::makePrinter());
        printer.setTell(forms::showPrintOutcome);
        printer.print({ QStringLiteral("first") });
        printer.EndDoc();
        printer.print({ QStringLiteral("second") });
        printer.EndDoc();
        // The current directory belongs to the whole process. It is put back before the
        // comparisons, since a failing one returns from the case at once.
        QDir::setCurrent(previous);
        const QString first = m_dir.filePath(QStringLiteral("Stemledger print 2026-06-25 14.05.09.pdf"));
        // Both documents get the same time in their names, so the second needs the (2) to keep the
        // first from being overwritten.
        const QString second = m_dir.filePath(QStringLiteral("Stemledger print 2026-06-25 14.05.09 (2).pdf"));
        QCOMPARE(printsupport::pdfPages(first).value(0).trimmed(), QStringLiteral("first"));
        QCOMPARE(printsupport::pdfPages(second).value(0).trimmed(), QStringLiteral("second"));
        QCOMPARE(testsupport::prompts(),
            (QStringList { QStringLiteral("The pages were saved as a PDF file:\n") + first,
                QStringLiteral("The pages were saved as a PDF file:\n") + second }));
    }

    void unwritablePdfIsReportedOnce()
    {
        // The folder "missing" is never made, so the file can't be opened. Two prints, a new page
        // and EndDoc() must still bring up a single message.
        const QString path = m_dir.filePath(QStringLiteral("missing/pages.pdf"));
        printsupport::usePdfPrinter(path);
        platform::PrinterTarget printer(platform::printer::makePrinter());
        printer.setTell(forms::showPrintOutcome);
        printer.print({ QStringLiteral("one") });
        printer.print({ QStringLiteral("two") });
        printer.NewPage();
        printer.EndDoc();
        QCOMPARE(testsupport::prompts(),
            QStringList { QStringLiteral(
                "The pages were not printed: the file %1 could not be written (No such file or directory).")
                              .arg(path) });
        QCOMPARE(testsupport::messages().first().style, 16);
        QVERIFY(!QFile::exists(path));
    }

    // The picture's pixels: a run printed at a column and line has its ink in that column's cell of
    // that line, and none where twice the distance from the top left corner would put it.
    void inkStandsWhereTheRunIsPrinted_data()
    {
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("line");
        QTest::newRow("column 20, line 6") << 20 << 6;
        QTest::newRow("column 41, line 15") << 41 << 15;
        QTest::newRow("column 1, line 30") << 1 << 30;
        QTest::newRow("column 60, line 0") << 60 << 0;
    }
    void inkStandsWhereTheRunIsPrinted()
    {
        QFETCH(int, col);
        QFETCH(int, line);
        platform::PictureBox picture;
        picture.resizeTwips(12240, 15840);
        picture.setFont(QStringLiteral("Verdana"));
        picture.setFontSize(12);
        // Each empty print moves down one line, so the run below lands on the line counted from 0.
        for (int i = 0; i < line; ++i)
            picture.print({});
        picture.print({ column(col), QStringLiteral("HHH") });

        const double pixelsPerTwip = picture.logicalDpiX() / 1440.0;
        // The cell allows two column widths for each of the three letters, because a capital H is
        // wider than the average character that sets the column width.
        const QRectF cell((col - 1) * picture.columnWidth() * pixelsPerTwip,
            line * picture.lineHeight() * pixelsPerTwip, 3 * 2 * picture.columnWidth() * pixelsPerTwip,
            picture.lineHeight() * pixelsPerTwip);
        const QRect ink = inkBounds(picture);
        QVERIFY2(!ink.isEmpty(), "nothing was drawn");
        QVERIFY2(cell.adjusted(-1, -1, 1, 1).contains(QRectF(ink)),
            qPrintable(QStringLiteral("ink at %1,%2 %3x%4 outside the cell at %5,%6")
                           .arg(ink.x())
                           .arg(ink.y())
                           .arg(ink.width())
                           .arg(ink.height())
                           .arg(cell.x())
                           .arg(cell.y())));
        // The run's first pixels lie in the column's first character, not further right.
        QVERIFY(ink.left() <= cell.left() + picture.columnWidth() * pixelsPerTwip);
        if (col > 1 || line > 0) {
            const QRectF twice = cell.translated(cell.topLeft());
            QVERIFY(!twice.intersects(QRectF(ink)));
        }
    }

private:
    // The smallest rectangle holding every pixel of the picture that differs from its paper.
    static QRect inkBounds(platform::PictureBox& picture)
    {
        const QImage image = picture.grab().toImage();
        const QColor paper = picture.palette().color(picture.backgroundRole());
        // An empty rectangle united with a pixel gives that pixel, so a blank picture returns an
        // empty one, which the caller tests for.
        QRect bounds;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y) != paper)
                    bounds |= QRect(x, y, 1, 1);
        return bounds;
    }

    // onPrinter() goes by the row's tag, so the name "printer" has to be the same in both places.
    void targets()
    {
        QTest::addColumn<bool>("printer");
        QTest::newRow("picture") << false;
        QTest::newRow("printer") << true;
    }

    bool onPrinter() const { return QTest::currentDataTag() == QLatin1String("printer"); }

    // Sets just one of the two pointers, which device(), tolerance() and placed() then go by. Call
    // it once in a case: a second call destroys the target that the first reference stands for.
    platform::PrintTarget& target()
    {
        if (onPrinter()) {
            m_printer = std::make_unique<platform::PrinterTarget>(platform::printer::makePrinter());
            m_printer->setTell(forms::showPrintOutcome);
            return *m_printer;
        }
        m_picture = std::make_unique<platform::PictureBox>();
        m_picture->resizeTwips(12240, 15840);
        return *m_picture;
    }

    const QPaintDevice* device() const
    {
        if (m_printer)
            return &m_printer->printer();
        return m_picture.get();
    }

    // A picture is exact; a PDF word's place comes back in hundredths of a point.
    double tolerance() const { return m_printer ? 2.0 : 0.001; }

    QList<Placed> placed()
    {
        QList<Placed> out;
        if (m_picture) {
            for (const platform::PrintedRun& run : m_picture->printedRuns()) {
                // Runs of blanks are left out because pdftotext reports no words for them, and
                // both targets must give the same list.
                if (!run.text.trimmed().isEmpty())
                    out.append(Placed { run.text, 1, run.line, run.x });
            }
            return out;
        }
        const double lineHeight = m_printer->lineHeight();
        const QRectF area = m_printer->printer().pageLayout().paintRect(QPageLayout::Point);
        // The PDF is handed over here, so this has to come before pdfWords() reads the file.
        m_printer->EndDoc();
        for (const printsupport::PdfWord& w : printsupport::pdfWords(m_pdf)) {
            // A word's box starts a little below its line's top; half a line tells lines apart.
            const double top = (w.yMin - area.top()) * 20.0;
            out.append(Placed { w.text, w.page, static_cast<int>(std::floor(top / lineHeight + 0.5)),
                (w.xMin - area.left()) * 20.0 });
        }
        // pdftotext gives the words in reading order, not in the order they were printed.
        std::sort(out.begin(), out.end(), [](const Placed& a, const Placed& b) {
            // Within a line print moves only to the right, so page, line and left edge together
            // give back the order of printing.
            return std::tie(a.page, a.line, a.x) < std::tie(b.page, b.line, b.x);
        });
        return out;
    }

    // Pixel rows from..to (exclusive) of the picture that hold any ink.
    static int inkRows(platform::PictureBox& picture, int from, int to)
    {
        const QImage image = picture.grab().toImage();
        const QColor paper = picture.palette().color(picture.backgroundRole());
        int rows = 0;
        // The range must end inside the image, since a pixel outside it has an invalid colour,
        // which would differ from the paper and count as ink.
        for (int y = from; y < to; ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixelColor(x, y) != paper) {
                    ++rows;
                    // One inked pixel is enough; going on would count the same row again.
                    break;
                }
            }
        }
        return rows;
    }

    // Declared before the two targets, so it is destroyed after them and its folder outlives a
    // printer that still has a file in it.
    QTemporaryDir m_dir;
    QString m_pdf;
    std::unique_ptr<platform::PictureBox> m_picture;
    std::unique_ptr<platform::PrinterTarget> m_printer;
};

// The class stands in a .cpp file, so the code moc generates for it is included below.
QTEST_MAIN(TestPrintSurface)
#include "tst_printsurface.moc"
