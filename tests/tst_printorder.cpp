// The preview's "Print..." on a machine without printers (CUPS out of reach): the print dialog
// (replaced, choosing a PDF file as the clerk would) and the PDF file it writes. The copy reads
// and looks like the preview, continues on new sheets, leaves the preview as it was, is readable
// by its owner only, and a file that cannot be written is said with its reason.
#include "forms/formrefs.h"
#include "modules/orderprintout.h"
#include "orderfile/cardnumbers.h"
#include "orderfixtures.h"
#include "platform/core/clock.h"
#include "platform/core/savefile.h"
#include "platform/print/picturebox.h"
#include "platform/print/printer.h"
#include "support/orderdir.h"
#include "support/orderentry.h"
#include "support/printsupport.h"
#include "support/testsupport.h"

#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QStringDecoder>
#include <QtTest>

#include <cerrno>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using testsupport::ui;

namespace {
// The date is written out, so comparisons with this text hold only while the clock is fixed to
// that day.
QString header(int page)
{
    return QStringLiteral("Current Date 25-Jun-2026 Page %1").arg(page);
}

// Gives the permission bits, with the set-id and sticky bits, or -1 when stat fails. No real mode
// is negative, so the tests can read -1 as "nothing at this name".
int modeOf(const QString& path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// The picture's first run that begins with the word.
const platform::PrintedRun* runOf(const platform::PictureBox& picture, const QString& word)
{
    // The blank after the word keeps longer words out: "Jane" finds the run "Jane Smith" but would
    // pass over "Janet".
    for (const platform::PrintedRun& run : picture.printedRuns()) {
        if (run.text == word || run.text.startsWith(word + QLatin1Char(' ')))
            return &run;
    }
    return nullptr;
}

// Takes the first exact match. The result points into the caller's list, so that list has to
// outlive it unchanged; null means the word is not there.
const printsupport::PdfWord* wordOf(const QList<printsupport::PdfWord>& words, const QString& text)
{
    for (const printsupport::PdfWord& word : words) {
        if (word.text == text)
            return &word;
    }
    return nullptr;
}

// The ink of a grey image (darker than mid-grey) in the given rectangle.
QList<QPoint> ink(const QImage& image, const QRect& area)
{
    // Points are kept relative to the area's corner, so ink from two images can be compared even
    // when the areas start at different places. Both edges are included, as QRect's bottom and
    // right are the last row and column inside it.
    QList<QPoint> points;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (qGray(image.pixel(x, y)) < 128)
                points.append(QPoint(x, y) - area.topLeft());
        }
    }
    return points;
}

// How many of the points have none of the others within a pixel of them.
int unmatched(const QList<QPoint>& points, const QList<QPoint>& others, const QSize& size)
{
    // One flag per pixel, row by row, makes each check at most nine lookups instead of a search
    // through the list. In a grid 100 wide, the point (3, 2) has index 203. The points must lie
    // within the size, as nothing checks them when the flags are set.
    QList<bool> has(size.width() * size.height(), false);
    for (const QPoint& p : others)
        has[p.y() * size.width() + p.x()] = true;
    int count = 0;
    for (const QPoint& p : points) {
        bool near = false;
        for (int dy = -1; dy <= 1 && !near; ++dy) {
            for (int dx = -1; dx <= 1 && !near; ++dx) {
                const QPoint q = p + QPoint(dx, dy);
                // The bounds are tested before the lookup because a point on the edge has
                // neighbours outside the grid. An x of -1 would otherwise read the last pixel of
                // the row above.
                near = q.x() >= 0 && q.y() >= 0 && q.x() < size.width() && q.y() < size.height()
                    && has[q.y() * size.width() + q.x()];
            }
        }
        // Allowing one pixel in each direction absorbs the rounding between a page drawn from the
        // PDF and a picture drawn on the screen.
        count += near ? 0 : 1;
    }
    return count;
}
} // namespace

// Most tests take the same path: previewOfOrder() fills a form and opens its preview, LoadPLX
// draws the order on the picture, and printTo() answers the print dialog and prints. The PDF is
// then read back and compared with the picture. Files are named relative to the current directory,
// which is also where the tests look for leftovers.
class TestPrintOrder final : public QObject
{
    Q_OBJECT

private slots:
    // Runs once, before the first init(). Marking the whole mount tree private keeps later mounts
    // from spreading out of this process's namespace. A refusal is only noted in m_mountError, so
    // the tests that need no mount still run.
    void initTestCase()
    {
        printsupport::useNoCupsServer(m_noCups.path());
        // Root writes into read-only folders and never fills a disk by accident: a small tmpfs,
        // mounted where only this process sees it, makes those failures real.
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            m_mountError = qt_error_string(errno);
    }

    void init()
    {
        QVERIFY(m_fixture.start());
        printsupport::restoreSystemPrinter();
        QVERIFY(m_orderDir.start());
    }

    // A failed check returns from its test at once, so whatever a test may leave behind is undone
    // here rather than at the end of the test.
    void cleanup()
    {
        // A step hook left in place would make saves fail in the tests that follow.
        platform::setSaveStepHook(nullptr);
        m_fixture.finish();
        for (const QString& dir : std::as_const(m_mounts))
            ::umount2(QFile::encodeName(dir).constData(), MNT_DETACH);
        // Emptied so that the next cleanup does not try to unmount the same folders again.
        m_mounts.clear();
        // This comes after the unmounting, since a folder in use as a mount point cannot be
        // removed.
        m_orderDir.finish();
    }

    void ctrlPAsksForAPrinterForTheOrder()
    {
        forms::frmmain* order = testsupport::freshOrderForm();
        QVERIFY(order);
        ui(order)->txtSENCustomer->setText(QStringLiteral("Smith"));
        forms::frmPicture* p = printsupport::openPreview(order);
        QVERIFY(p);
        int asked = 0;
        QString docName;
        // Starts as a size the test does not expect, so the check for Letter cannot pass unless
        // the dialog was really reached.
        QPageSize::PageSizeId paper = QPageSize::Custom;
        printsupport::usePrintDialog([&](QPrinter& printer) {
            ++asked;
            docName = printer.docName();
            paper = printer.pageLayout().pageSize().id();
            return false;
        });
        QTest::keyClick(p, Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(asked, 1);
        QCOMPARE(docName, QStringLiteral("6.25Smith.DAT"));
        QCOMPARE(paper, QPageSize::Letter);

        // On the order form, Ctrl+P is its own "Print ticket...", not the preview's.
        order->activateWindow();
        // Shortcuts are matched against the active window, and activation takes effect only once
        // the window system has answered. Without the wait the key could still reach the preview.
        QVERIFY(QTest::qWaitForWindowActive(order));
        QTest::keyClick(ui(order)->txtSENCustomer, Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(asked, 2);
        QCOMPARE(docName, QStringLiteral("6.25Smith.DAT ticket"));
    }

    void copyIsTheOrderAsLoadPlxLaysItOut()
    {
        forms::frmPicture* p = previewOfOrder();
        QVERIFY(p);
        p->LoadPLX->trigger();
        const QString pdf = printTo(p, QStringLiteral("copy.pdf"));

        // Said in the preview's status line: no box takes the next keys.
        QCOMPARE(testsupport::messages().size(), 0);
        QCOMPARE(p->statusBar()->currentMessage(), QStringLiteral("Order saved as ") + pdf);
        // Polled rather than compared once, because the activation may arrive some events after
        // the printing ends.
        QTRY_COMPARE(QApplication::activeWindow(), p);

        QCOMPARE(printsupport::pdfPageCount(pdf), 1);
        // PDF sizes are in points, 72 to the inch, so 8.5 by 11 inches reads as 612 by 792.
        QVERIFY2(
            printsupport::pdfInfo(pdf, QStringLiteral("Page size")).startsWith(QLatin1String("612 x 792")),
            "a Letter page");
        QCOMPARE(printsupport::pdfInfo(pdf, QStringLiteral("Title")), QStringLiteral("6.25Jane Smith.DAT"));
        const QStringList lines
            = printsupport::nonEmptySimplified(printsupport::pdfPages(pdf).value(0).split(QLatin1Char('\n')));
        // Both sides lose their blank lines and runs of blanks, since text taken out of a PDF does
        // not keep the spacing between columns. asOnPaper() is applied to the picture's lines
        // because paper does not show every field as the preview does.
        QCOMPARE(
            lines, printsupport::nonEmptySimplified(printsupport::asOnPaper(p->Picture1->printedLines())));
        QCOMPARE(lines.first(), header(1));

        // Each word stands where the picture has it, from the corner of the printable area: across
        // the page, and down it from the first word printed in the same font.
        const QRectF area = platform::printer::makePrinter()->pageLayout().paintRect(QPageLayout::Point);
        const QList<printsupport::PdfWord> words = printsupport::pdfWords(pdf);
        const QList<QStringList> byFont { { QStringLiteral("Current"), QStringLiteral("Page") },
            { QStringLiteral("Jane"), QStringLiteral("Wheeling"), QStringLiteral("25.00"),
                QStringLiteral("12.50"), QStringLiteral("3.75"), QStringLiteral("Shop"),
                QStringLiteral("43.73") } };
        // Each font's first word serves as the zero for its heights. How far a font's box reaches
        // above its letters then cancels out, and only the distance between lines is compared.
        for (const QStringList& font : byFont) {
            const printsupport::PdfWord* top = wordOf(words, font.first());
            const platform::PrintedRun* topRun = runOf(*p->Picture1, font.first());
            QVERIFY(top && topRun);
            for (const QString& text : font) {
                const printsupport::PdfWord* word = wordOf(words, text);
                const platform::PrintedRun* run = runOf(*p->Picture1, text);
                QVERIFY2(word && run, qPrintable(text));
                // The picture counts twenty units to the point, and the PDF measures from the
                // sheet's edge. A word 72 points right of the printable area's edge must therefore
                // stand at 1440 on the picture; two units, a tenth of a point, are allowed.
                QVERIFY2(qAbs((word->xMin - area.left()) * 20 - run->x) <= 2.0, qPrintable(text));
                QVERIFY2(qAbs((word->yMin - top->yMin) * 20 - (run->y - topRun->y)) <= 2.0, qPrintable(text));
            }
        }
        QCOMPARE(modeOf(pdf), 0600);
    }

    // The printed page and the preview, pixel for pixel at the screen's resolution: the copy's
    // printable area against the same part of the picture.
    void printedPageLooksLikeThePreview()
    {
        forms::frmPicture* p = previewOfOrder();
        QVERIFY(p);
        // A house account, which paper shows as the preview does.
        ui(frmmain.get())->txtPAYccnumber->setText(QStringLiteral("House 2231"));
        p->LoadPLX->trigger();
        const QString pdf = printTo(p, QStringLiteral("copy.pdf"));
        // The page is drawn at the picture's own resolution, so a pixel is the same length in both
        // images. The size check after it matters because one grid size is used for both sets of
        // ink.
        const int dpi = p->Picture1->logicalDpiY();
        const QImage page = printsupport::pdfPageImage(pdf, 1, dpi);
        QVERIFY(!page.isNull());
        const QImage preview = p->Picture1->grab().toImage();
        QCOMPARE(page.size(), preview.size());

        // Inches times dots per inch gives pixels: at 96 dpi, a margin of a quarter inch would
        // start the area 24 pixels in.
        const QRectF inches = platform::printer::makePrinter()->pageLayout().paintRect(QPageLayout::Inch);
        const QRect printable(
            QPointF(inches.topLeft() * dpi).toPoint(), QSizeF(inches.size() * dpi).toSize());
        const QSize size = printable.size();
        const QList<QPoint> printed = ink(page, printable);
        // The picture's corner corresponds to the corner of the printable area, not of the sheet,
        // so this rectangle starts at 0, 0 while the page's starts at the margin.
        const QList<QPoint> shown = ink(preview, QRect(QPoint(0, 0), size));
        // Without a floor, a nearly empty picture could agree with a nearly empty page.
        QVERIFY2(shown.size() > 2000, "the preview shows the order");
        const int missing = unmatched(shown, printed, size);
        const int extra = unmatched(printed, shown, size);
        // Two directions are needed: "missing" catches text the paper lacks, "extra" catches text
        // it adds. Each must stay under two percent, so 5000 pixels of ink allow at most 99
        // unmatched.
        QVERIFY2(missing < shown.size() / 50 && extra < printed.size() / 50,
            qPrintable(
                QStringLiteral("%1 of %2 pixels of the preview not on paper, %3 of %4 on paper not in the "
                               "preview")
                    .arg(missing)
                    .arg(shown.size())
                    .arg(extra)
                    .arg(printed.size())));
    }

    void printingLeavesThePreviewAsItWas()
    {
        forms::frmPicture* p = previewOfOrder();
        QVERIFY(p);
        // Puts the preview on its second page before printing. The copy must still begin at page
        // 1, and the preview must reach page 3, not 2, with the next new page.
        p->PrintNewPage->trigger();
        p->LoadPLX->trigger();
        // Scrolled away from the top, so that a print which reset the view would show up both in
        // the value and in the grabbed image.
        p->VScroll1->setValue(1500);
        const QStringList lines = p->Picture1->printedLines();
        const QImage image = p->Picture1->grab().toImage();
        const double y = p->Picture1->CurrentY();

        const QString pdf = printTo(p, QStringLiteral("copy.pdf"));
        QCOMPARE(
            printsupport::nonEmptySimplified(printsupport::pdfPages(pdf).value(0).split(QLatin1Char('\n')))
                .value(0),
            header(1));
        // Printing goes to another target for a while; the preview has to end up drawing on its
        // own picture again.
        QCOMPARE(p->outputTarget(), static_cast<platform::PrintTarget*>(p->Picture1));
        QCOMPARE(p->Picture1->printedLines(), lines);
        QCOMPARE(p->Picture1->grab().toImage(), image);
        QCOMPARE(p->Picture1->CurrentY(), y);
        QCOMPARE(p->VScroll1->value(), 1500);
        QCOMPARE(p->windowTitle(), QStringLiteral("Picture"));
        // The preview goes on counting its own pages.
        p->PrintNewPage->trigger();
        // A single line is expected, because a new page clears the picture before its header is
        // printed.
        QCOMPARE(printsupport::nonEmptySimplified(p->Picture1->printedLines()), QStringList { header(3) });
    }

    void longOrderGoesOnASecondSheet()
    {
        forms::frmPicture* p = previewOfOrder(50);
        QVERIFY(p);
        p->LoadPLX->trigger();
        // On the picture the order runs past the bottom of the page; on paper it goes on after the
        // second sheet's header, with nothing lost or repeated.
        QStringList whole
            = printsupport::nonEmptySimplified(printsupport::asOnPaper(p->Picture1->printedLines()));
        // Makes sure that fifty extra items really overflow the picture; a shorter order would fit
        // one sheet and never reach the page break.
        QVERIFY(p->Picture1->CurrentY() > p->Picture1->Height());
        const QString pdf = printTo(p, QStringLiteral("long.pdf"));

        QCOMPARE(printsupport::pdfPageCount(pdf), 2);
        const QStringList pages = printsupport::pdfPages(pdf);
        QStringList first = printsupport::nonEmptySimplified(pages.value(0).split(QLatin1Char('\n')));
        QStringList second = printsupport::nonEmptySimplified(pages.value(1).split(QLatin1Char('\n')));
        QCOMPARE(first.takeFirst(), header(1));
        QCOMPARE(second.takeFirst(), header(2));
        QVERIFY(!first.isEmpty() && !second.isEmpty());
        // The picture's single header is skipped, as each sheet's header was already taken off.
        // Joining the two bodies in order shows up a line dropped, doubled or moved at the break.
        QCOMPARE(first + second, whole.mid(1));

        // Every line of the first sheet starts inside its printable area.
        const QRectF area = platform::printer::makePrinter()->pageLayout().paintRect(QPageLayout::Point);
        for (const printsupport::PdfWord& word : printsupport::pdfWords(pdf)) {
            // The second sheet is left out, since its words start again from the top and say
            // nothing about where the first one ended.
            if (word.page == 1)
                QVERIFY2(word.yMin < area.bottom(), qPrintable(word.text));
        }
    }

    void onlyTheChosenSheetsArePrinted()
    {
        forms::frmPicture* p = previewOfOrder(50);
        QVERIFY(p);
        // LoadPLX is not triggered beforehand: the copy lays out the whole order by itself, even
        // when the picture does not show it yet.
        const QString whole = printTo(p, QStringLiteral("whole.pdf"));
        const QString second = printTo(p, QStringLiteral("second.pdf"), [](QPrinter& printer) {
            printer.setPrintRange(QPrinter::PageRange);
            printer.setFromTo(2, 2);
        });
        QCOMPARE(printsupport::pdfPageCount(whole), 2);
        QCOMPARE(printsupport::pdfPageCount(second), 1);
        // The chosen sheet must match sheet two of the full copy, header included, so leaving out
        // the first sheet may not restart the page numbers.
        QCOMPARE(printsupport::pdfPages(second).value(0), printsupport::pdfPages(whole).value(1));
    }

    void cancelPrintsNothing()
    {
        forms::frmPicture* p = previewOfOrder();
        QVERIFY(p);
        p->LoadPLX->trigger();
        const QStringList lines = p->Picture1->printedLines();
        int asked = 0;
        printsupport::usePrintDialog([&](QPrinter& printer) {
            ++asked;
            // A file name is set even though the dialog is cancelled. If the answer were ignored,
            // a file would appear and the folder check would catch it.
            printer.setOutputFileName(QDir::current().absoluteFilePath(QStringLiteral("6.25Jane Smith.pdf")));
            return false;
        });
        p->PrintOrder->trigger();
        QCOMPARE(asked, 1);
        // Hidden entries are listed as well, so a temporary file whose name starts with a dot
        // would also be noticed.
        QCOMPARE(
            QDir::current().entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
        QVERIFY(testsupport::messages().isEmpty());
        QCOMPARE(p->Picture1->printedLines(), lines);
        QCOMPARE(p->outputTarget(), static_cast<platform::PrintTarget*>(p->Picture1));
    }

    // A PDF is a new file, owner-only from its first byte, put in place whole: while the pages are
    // made (the second sheet's header reads the clock) the name holds nothing or the older file as
    // it was, and an older file's inode, which a reader may hold open or another name may share,
    // keeps its bytes.
    void pdfIsANewOwnerOnlyFile_data()
    {
        // The empty value means no older file. The other values are compared by text in the test,
        // so a changed value there has to be changed here too.
        QTest::addColumn<QString>("before");
        QTest::newRow("a new file") << QString();
        QTest::newRow("in place of a readable file") << QStringLiteral("readable");
        QTest::newRow("in place of a file another process holds open") << QStringLiteral("held open");
        QTest::newRow("in place of a hard link to a file outside the folder") << QStringLiteral("hard link");
    }
    void pdfIsANewOwnerOnlyFile()
    {
        QFETCH(QString, before);
        const QByteArray older("an older copy");
        const QString pdf = QDir::current().absoluteFilePath(QStringLiteral("copy.pdf"));
        const QString outside = m_fixture.path(QStringLiteral("elsewhere.pdf"));
        if (!before.isEmpty()) {
            // For the hard link the file is first written outside the folder and then linked in,
            // which gives one inode two names. The other rows write straight to the PDF's name.
            const QString first = before == QLatin1String("hard link") ? outside : pdf;
            QFile old(first);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write(older);
            old.close();
            // Readable by others on purpose: if the new PDF took over the older file's mode, the
            // check for 0600 at the end would fail.
            QVERIFY(::chmod(QFile::encodeName(first).constData(), 0644) == 0);
            if (first != pdf)
                QVERIFY(
                    ::link(QFile::encodeName(first).constData(), QFile::encodeName(pdf).constData()) == 0);
        }
        // Another user's program, which opened the older file before the printing.
        QProcess reader;
        if (before == QLatin1String("held open")) {
            // The shell opens the file as descriptor 3, reports "ready", waits for a line and only
            // then reads. The path is passed as an argument, where the second "sh" fills $0 and
            // the PDF becomes $1, so no quoting of the path is needed.
            reader.start(QStringLiteral("sh"),
                { QStringLiteral("-c"), QStringLiteral("exec 3<\"$1\"; echo ready; read go; cat <&3"),
                    QStringLiteral("sh"), pdf });
            // Waiting for "ready" guarantees that the file was opened before the printing starts,
            // which is the case this row is about.
            QVERIFY(reader.waitForReadyRead(10000));
            QCOMPARE(reader.readLine(), QByteArray("ready\n"));
        }
        // Fifty extra items force a second sheet, so the clock is read once more while the PDF is
        // under way.
        forms::frmPicture* p = previewOfOrder(50);
        QVERIFY(p);
        QList<QPair<int, QByteArray>> whilePrinting;
        // The clock serves as a probe: each reading notes the mode and bytes found at the PDF's
        // name at that moment, then returns the usual fixed time. It is set after the preview is
        // open, so the preview's own header is not recorded.
        platform::clock::setNowSource([&] {
            QFile at(pdf);
            whilePrinting.append({ modeOf(pdf), at.open(QIODevice::ReadOnly) ? at.readAll() : QByteArray() });
            return testsupport::fixedNow();
        });
        printTo(p, QStringLiteral("copy.pdf"));

        QCOMPARE(testsupport::prompts(), QStringList());
        QCOMPARE(p->statusBar()->currentMessage(), QStringLiteral("Order saved as ") + pdf);
        // With no reading recorded, the loop below would pass without checking anything.
        QVERIFY(!whilePrinting.isEmpty());
        for (const auto& [mode, bytes] : std::as_const(whilePrinting)) {
            // A mode of -1 means that nothing exists at the name yet. Where there was an older
            // file, its full content must still be there at each reading.
            if (before.isEmpty())
                QCOMPARE(mode, -1);
            else
                QCOMPARE(bytes, older);
        }
        QCOMPARE(printsupport::pdfPageCount(pdf), 2);
        QCOMPARE(modeOf(pdf), 0600);
        struct stat st;
        QCOMPARE(::stat(QFile::encodeName(pdf).constData(), &st), 0);
        // A single link shows that the name now leads to an inode of its own, not to the one
        // shared with the file outside.
        QCOMPARE(int(st.st_nlink), 1);
        QCOMPARE(QDir::current().entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList { QStringLiteral("copy.pdf") });
        if (before == QLatin1String("hard link")) {
            QFile elsewhere(outside);
            QVERIFY(elsewhere.open(QIODevice::ReadOnly));
            QCOMPARE(elsewhere.readAll(), older);
            QCOMPARE(modeOf(outside), 0644);
        }
        if (before == QLatin1String("held open")) {
            // The line lets the shell's "read" return, and "cat" then copies descriptor 3. Its
            // "ready" line was already consumed, so the remaining output is just what the held
            // file contains.
            reader.write("\n");
            reader.closeWriteChannel();
            QVERIFY(reader.waitForFinished(10000));
            QCOMPARE(reader.readAllStandardOutput(), older);
        }
    }

    // A save that took place is said as saved, also when the system cannot confirm it is on the
    // disk; one that did not is said as not written, and leaves nothing at the name.
    void pdfSaveIsSaidAsItWent_data()
    {
        // The "there" column separates the two outcomes: a failed folder sync comes when the file
        // already has its name, a failed file sync before that. The prompt's %1 is filled in with
        // the path once it is known.
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<int>("style");
        QTest::addColumn<bool>("there");
        QTest::newRow("folder not synced")
            << int(platform::SaveStep::SyncFolder)
            << QStringLiteral("The order was saved as a PDF file:\n%1\n\nThe system could not confirm that "
                              "it is safely on the disk (Input/output error).")
            << 48 << true;
        QTest::newRow("file not synced")
            << int(platform::SaveStep::SyncFile)
            << QStringLiteral("The order was not printed: the file %1 could not be written (Input/output "
                              "error).")
            << 16 << false;
    }
    void pdfSaveIsSaidAsItWent()
    {
        QFETCH(int, step);
        QFETCH(QString, prompt);
        QFETCH(int, style);
        QFETCH(bool, there);
        forms::frmPicture* p = previewOfOrder();
        QVERIFY(p);
        // The hook returns an error number to make a step fail, or 0 to let it go ahead. Only the
        // row's step gets EIO, which the system words as "Input/output error".
        platform::setSaveStepHook([step](platform::SaveStep s) { return int(s) == step ? EIO : 0; });
        const QString pdf = printTo(p, QStringLiteral("copy.pdf"));
        platform::setSaveStepHook(nullptr);
        QCOMPARE(testsupport::prompts(), QStringList { prompt.arg(pdf) });
        QCOMPARE(testsupport::messages().first().style, style);
        QCOMPARE(QFile::exists(pdf), there);
    }

    // Paper shows every run of 13 or more digits with all but its last four as "*", the separators
    // and blanks where they stood; anything else in the field as typed. The preview and the order
    // file keep the field exactly.
    void cardNumberIsMaskedOnPaperOnly_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("onPaper");
        // Takes plain literals and QStrings alike, because a const char* converts to QString.
        const auto row = [](const char* name, const QString& typed, const QString& onPaper) {
            QTest::newRow(name) << typed << onPaper;
        };
        row("card, 16 digits", "4111111111111111", "************1111");
        row("card in groups with spaces", "4111 1111 1111 1111", "**** **** **** 1111");
        row("card in groups with dashes", "5500-0000-0000-0004", "****-****-****-0004");
        row("card, groups with two blanks", "4111  1111  1111  1111", "****  ****  ****  1111");
        row("card, 13 digits", "4222222222222", "*********2222");
        row("card, 19 digits", "6011000990139424123", "***************4123");
        // The last four digits count across the groups: of the final five, "10005", the 1 is
        // masked and 0005 stays.
        row("card, 15 digits in American Express groups", "3782 822463 10005", "**** ****** *0005");
        row("card with blanks around it", "  4111 1111 1111 1111 ", "  **** **** **** 1111 ");
        row("card with a no-break space and an en dash", QStringLiteral("4111\u00a01111\u20131111 1111"),
            QStringLiteral("****\u00a0****\u2013**** 1111"));
        // One digit short of the 13 that make a run count as a card number, so nothing is masked.
        row("12 digits: a check number", "411111111111", "411111111111");
        // Only four digits of a run stay readable, and not always its last: here they are the 13th
        // to 16th, the end of the 16-digit number found inside the run, and the four after them
        // are masked too.
        row("20 digits: the number the Luhn check finds", "41111111111111111111", "************1111****");
        row("check number", "1042", "1042");
        row("check number with a word", "Check 1042", "Check 1042");
        row("house account", "House 2231", "House 2231");
        row("card followed by a letter", "4111111111111111A", "************1111A");
        row("card after a word", "Visa 4111 1111 1111 1111", "Visa **** **** **** 1111");
        row("card in groups with dots", "4111.1111.1111.1111", "****.****.****.1111");
        row("card in groups with slashes", "4111/1111/1111/1111", "****/****/****/1111");
        row("card with underscores", "4111_1111_1111_1111", "****_****_****_1111");
        row("card and its expiry date", "4111 1111 1111 1111 exp 09/27", "**** **** **** 1111 exp 09/27");
        row("card after a number sign", "#4111111111111111", "#************1111");
        row("card with its first group in parentheses", "(4111) 1111 1111 1111", "(****) **** **** 1111");
        row("card with a comma after it", "4111 1111 1111 1111,", "**** **** **** 1111,");
        row("a dash in front", "-4111111111111111", "-************1111");
        row("groups three blanks apart", "4111   1111 1111 1111", "****   **** **** 1111");
        // Three blanks still join the groups, making 4 + 16 = 20 digits. As with the 20 digits in
        // one piece, the 13th to 16th stay readable.
        row("after a word, groups three blanks apart: one run of 20", "Visa 4111   1111 1111 1111 1111",
            "Visa ****   **** **** 1111 ****");
        // Four blanks end a run. The first group is then four digits by itself, too few to mask,
        // and the other sixteen are treated as a number of their own.
        row("after a word, groups four blanks apart: apart", "Visa 4111    1111 1111 1111 1111",
            "Visa 4111    **** **** **** 1111");
        // The word between them ends the first run, so each number keeps its own last four digits.
        row("two cards", "4111111111111111 or 5500000000000004", "************1111 or ************0004");
        row("empty", "", "");
    }
    void cardNumberIsMaskedOnPaperOnly()
    {
        QFETCH(QString, typed);
        QFETCH(QString, onPaper);

        forms::frmPicture* p = previewOfOrder();
        QVERIFY(p);
        ui(frmmain.get())->txtPAYccnumber->setText(typed);
        p->LoadPLX->trigger();
        const QString pdf = printTo(p, QStringLiteral("copy.pdf"));
        const QString cardLine = typed + QStringLiteral("      09/27");
        // Compared unsimplified at a fixed place, the eighth printed line, so the preview has to
        // keep each blank that was typed.
        QCOMPARE(p->Picture1->printedLines().value(7), cardLine);

        // On paper, the line with the expiry date.
        QString paperLine;
        for (const QString& line : printsupport::pdfPages(pdf).value(0).split(QLatin1Char('\n'))) {
            if (line.contains(QLatin1String("09/27")))
                paperLine = line;
        }
        // Blanks are collapsed on both sides, since the PDF's text does not keep their exact
        // number. The call to maskedCardField() at the end makes up for this by comparing
        // character for character.
        QCOMPARE(paperLine.simplified(), (onPaper + QStringLiteral("      09/27")).simplified());

        // Processing the form writes the order file, which is read back to see that masking for
        // paper did not reach the stored field.
        QTest::mouseClick(ui(frmmain.get())->cmdproccess, Qt::LeftButton);
        QFile orderFile(QDir::current().absoluteFilePath(QStringLiteral("6.25Jane Smith.DAT")));
        QVERIFY(orderFile.open(QIODevice::ReadOnly));
        // The typed no-break space and en dash are single bytes in this encoding, so reading the
        // file as UTF-8 would not give them back.
        QStringDecoder windows1252("windows-1252");
        const QString lines = windows1252(orderFile.readAll());
        QCOMPARE(lines.split(QStringLiteral("\r\n")).value(9), typed);
        // Exactly, blanks and all.
        QCOMPARE(orderfile::maskedCardField(typed), onPaper);
    }

    // A card number typed outside the card field (the special instructions, a name, the
    // delivery address) is masked on paper too; the phones and the preview keep theirs.
    void cardNumbersOutsideTheCardFieldAreMaskedOnPaper()
    {
        forms::frmPicture* p = previewOfOrder();
        QVERIFY(p);
        ui(frmmain.peek())->txtDELSpecial->setText(QStringLiteral("Charge 4111,1111,1111,1111 on Friday"));
        ui(frmmain.peek())->txtSENCustomer->setText(QStringLiteral("Smith 5500 0000 0000 0004"));
        ui(frmmain.peek())->txtDELAddress->setText(QStringLiteral("Visa 4111 - 1111 - 1111 - 1111"));
        // Sixteen digits in a phone field would be masked anywhere else on the sheet; the last
        // check expects them in full.
        ui(frmmain.peek())->txtDELHomePH->setText(QStringLiteral("4111111111111111"));
        p->LoadPLX->trigger();
        QVERIFY(p->Picture1->printedLines().contains(QStringLiteral("Charge 4111,1111,1111,1111 on Friday")));
        const QString pdf = printTo(p, QStringLiteral("copy.pdf"));
        // Each line is simplified but kept whole, so contains() asks for an exact line and not
        // merely for a piece of one.
        QStringList lines;
        for (const QString& line : printsupport::pdfPages(pdf).value(0).split(QLatin1Char('\n')))
            lines.append(line.simplified());
        QVERIFY2(lines.contains(QStringLiteral("Charge ****,****,****,1111 on Friday")),
            qPrintable(lines.join('\n')));
        QVERIFY2(lines.contains(QStringLiteral("Smith **** **** **** 0004")), qPrintable(lines.join('\n')));
        QVERIFY2(
            lines.contains(QStringLiteral("Visa **** - **** - **** - 1111")), qPrintable(lines.join('\n')));
        QVERIFY2(lines.contains(QStringLiteral("4111111111111111")), qPrintable(lines.join('\n')));
    }

    void unwritablePdfSaysWhy_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("reason");
        // The reasons are the system's own error texts, except the one for the link, which is
        // refused because of what it is.
        QTest::newRow("folder missing")
            << QStringLiteral("missing") << QStringLiteral("No such file or directory");
        QTest::newRow("name is a link")
            << QStringLiteral("link") << QStringLiteral("it is a symbolic link, which is not followed");
        QTest::newRow("folder read-only")
            << QStringLiteral("read-only") << QStringLiteral("Read-only file system");
        QTest::newRow("disk full") << QStringLiteral("full") << QStringLiteral("No space left on device");
    }
    void unwritablePdfSaysWhy()
    {
        QFETCH(QString, where);
        QFETCH(QString, reason);
        const QDir orders = QDir::current();
        QString name = QStringLiteral("copy.pdf");
        const QString elsewhere = m_fixture.path(QStringLiteral("elsewhere.pdf"));
        if (where == QLatin1String("missing")) {
            name = QStringLiteral("missing/copy.pdf");
        } else if (where == QLatin1String("link")) {
            QFile target(elsewhere);
            QVERIFY(target.open(QIODevice::WriteOnly));
            target.write("someone else's");
            target.close();
            // The link leads to an existing, writable file outside the folder, so following it
            // would succeed and overwrite that file's text.
            QVERIFY(QFile::link(elsewhere, orders.filePath(name)));
        } else {
            QVERIFY(orders.mkdir(where));
            // Mounting needs privileges the test may not have, so these rows are skipped with the
            // system's reason instead of failing.
            if (!mountTmpfs(orders.filePath(where), where == QLatin1String("read-only")))
                QSKIP(qPrintable(QStringLiteral("a small tmpfs could not be mounted: ") + m_mountError));
            // The folder is filled before the print, so the PDF finds no room at all.
            if (where == QLatin1String("full"))
                fill(orders.filePath(QStringLiteral("full/filler")));
            name = where + QStringLiteral("/copy.pdf");
        }
        forms::frmPicture* p = previewOfOrder();
        QVERIFY(p);
        const QString pdf = printTo(p, name);

        QCOMPARE(testsupport::prompts(),
            QStringList { QStringLiteral("The order was not printed: the file %1 could not be written (%2).")
                              .arg(pdf, reason) });
        QCOMPARE(testsupport::messages().first().style, 16);
        QCOMPARE(testsupport::messages().first().title, QStringLiteral("PLX Stemledger"));
        // QFile::exists() follows links and would be true here, so this row checks that the
        // target's bytes are untouched. For the others, nothing may be left at the name.
        if (where == QLatin1String("link")) {
            QFile target(elsewhere);
            QVERIFY(target.open(QIODevice::ReadOnly));
            QCOMPARE(target.readAll(), QByteArray("someone else's"));
        } else {
            QVERIFY(!QFile::exists(pdf));
        }
    }

private:
    // A fresh order form filled with the wire sample, the given number of numbered items ("Item 1",
    // price "1.00", ...) after its three, and its preview open.
    forms::frmPicture* previewOfOrder(int moreItems = 0)
    {
        // Null is passed on when no form could be made, so callers verify the result before using
        // it.
        forms::frmmain* order = testsupport::freshOrderForm();
        if (!order)
            return nullptr;
        QStringList items { QStringLiteral("Red roses"), QStringLiteral("Vase"), QStringLiteral("Balloon") };
        QStringList prices { QStringLiteral("25.00"), QStringLiteral("12.50"), QStringLiteral("3.75") };
        // Items and prices grow together, which keeps each price at the same index as its item:
        // item 7 costs "7.00". With 50 more, both lists hold 53 entries.
        for (int i = 1; i <= moreItems; ++i) {
            items.append(QStringLiteral("Item %1").arg(i));
            prices.append(QStringLiteral("%1.00").arg(i));
        }
        orderentry::fillOrder(order,
            orderfixtures::order(orderfixtures::Sample::Wire, { { "List1", items }, { "List2", prices } }));
        return printsupport::openPreview(order);
    }

    // "Print..." with the clerk choosing a PDF file in the current directory (and whatever else
    // the set-up sets); the file's whole name.
    QString printTo(forms::frmPicture* preview, const QString& name,
        const std::function<void(QPrinter&)>& setUp = nullptr)
    {
        // Made absolute because the status line and the prompts name the file by its whole path,
        // which callers compare with the returned value. The path is returned whether or not the
        // printing succeeded.
        const QString path = QDir::current().absoluteFilePath(name);
        printsupport::usePrintDialog([&](QPrinter& printer) {
            printer.setOutputFileName(path);
            // Runs after the file name is set, so a caller's set-up has the last word on the
            // printer's settings.
            if (setUp)
                setUp(printer);
            return true;
        });
        preview->PrintOrder->trigger();
        return path;
    }

    bool mountTmpfs(const QString& dir, bool readOnly)
    {
        // An earlier failure, from initTestCase() or a previous mount, is final: trying again
        // could touch the system's own mounts when the private namespace was never made.
        if (!m_mountError.isEmpty())
            return false;
        if (::mount("tmpfs", QFile::encodeName(dir).constData(), "tmpfs", readOnly ? MS_RDONLY : 0,
                "size=64k,mode=0755")
            != 0) {
            m_mountError = qt_error_string(errno);
            return false;
        }
        // Noted only once the mount has succeeded, so cleanup() unmounts nothing that was not
        // mounted here.
        m_mounts.append(dir);
        return true;
    }

    // Writes until the file system takes no more. At 64 KB, sixteen blocks of 4096 bytes are the
    // most that fit, so the loop is short.
    static void fill(const QString& path)
    {
        // Unbuffered, so each write reaches the file system and a full disk shows at once as a
        // short or failed write, which ends the loop.
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return;
        const QByteArray block(4096, 'x');
        while (f.write(block) == block.size()) { }
    }

    // Kept as a member because its path is handed over once, in initTestCase(), and has to stay
    // valid for the whole run.
    QTemporaryDir m_noCups;
    printsupport::PreviewFixture m_fixture;
    testsupport::OrderDirFixture m_orderDir;
    QStringList m_mounts;
    // Empty as long as mounting works. Otherwise it holds the system's reason, which both stops
    // further attempts and is shown when a row is skipped.
    QString m_mountError;
};

QTEST_MAIN(TestPrintOrder)
#include "tst_printorder.moc"
