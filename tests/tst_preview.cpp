/*
 * Drives the print preview window as a clerk would and checks what it shows: the header with date
 * and page number, the window's layout and scrolling, and its life beside the order form. Cases
 * open the preview on a fresh order form through printsupport and then read the recorded lines and
 * runs of Picture1 rather than pixels, apart from one colour check. A fixture is started before
 * each case and finished after it, so printer, clock and forms set up by one case are not meant
 * for the next. Page sizes come from a replaceable printer factory or, with no printer, from the
 * locale; both have to be set before the preview is opened.
 */
#include "forms/formrefs.h"
#include "platform/core/clock.h"
#include "platform/print/picturebox.h"
#include "platform/print/printer.h"
#include "support/printsupport.h"
#include "support/testsupport.h"

#include <QMenuBar>
#include <QPrinter>
#include <QScreen>
#include <QtTest>

using testsupport::ui;

namespace {
// The header line as the record shows it: the page number from column 72.
QString header(int page, const QString& date = QStringLiteral("25-Jun-2026"))
{
    // Label and date take 15 + 11 = 26 characters; padding to 71 puts the "P" of "Page" in column
    // 72, counting from 1. A longer text would not be cut but would push the page number to the
    // right.
    QString line = QStringLiteral("Current Date   ") + date;
    return line.leftJustified(71, QLatin1Char(' ')) + QStringLiteral("Page ") + QString::number(page);
}

// The text of the page printed last, and nothing drawn.
class HeaderText final : public platform::PrintTarget
{
public:
    // Collects the runs since the last Cls(), so it holds one page's text however many pages have
    // gone by.
    QString text;

    double Width() const override { return 12240; }
    double Height() const override { return 15840; }
    bool isPrinter() const override { return false; }
    void Cls() override
    {
        // Text and position are reset together: the next page then starts at the top with nothing
        // of the page before it.
        text.clear();
        resetPosition();
    }

protected:
    // Text still has to be measured though nothing is drawn; a one-pixel image is enough of a
    // paint device for font metrics.
    const QPaintDevice* metricsDevice() const override { return &m_device; }
    void putText(const Run& run) override { text += run.text; }
    void putLine(double, double, double, double, platform::LineStyle) override { }

private:
    QImage m_device { 1, 1, QImage::Format_RGB32 };
};
} // namespace

// Qt Test runs the private slots as cases in the order of their declaration; a slot ending in
// _data fills the table for the case of the same name, which then runs once for each row.
class TestPreview final : public QObject
{
    Q_OBJECT

private slots:
    // Runs once, before the first case, so that no real print server of the machine can decide the
    // page size.
    void initTestCase() { printsupport::useNoCupsServer(m_noCups.path()); }
    // A failed check here makes Qt Test skip the case, so a case can count on a started fixture.
    void init() { QVERIFY(m_fixture.start()); }
    void cleanup() { m_fixture.finish(); }

    void nothingOfThePreviewBeforePrintForm()
    {
        // Counts how often a printer is asked for. The count must still be 0 with the order form
        // up, and above 0 once the preview has opened.
        int printers = 0;
        platform::printer::setPrinterFactory([&printers] {
            ++printers;
            return std::make_unique<QPrinter>();
        });
        forms::frmmain* order = testsupport::freshOrderForm();
        QVERIFY(order);
        QVERIFY(frmPicture.isEmpty());
        // The list of top-level widgets includes hidden ones, so a preview built in advance but
        // not shown would be found too.
        const auto windows = QApplication::topLevelWidgets();
        for (QWidget* w : windows)
            QVERIFY(!qobject_cast<forms::frmPicture*>(w));
        QCOMPARE(printers, 0);
        QVERIFY(printsupport::openPreview(order));
        QVERIFY(printers > 0);
    }

    void openingShowsTheHeaderOfPageOne()
    {
        forms::frmPicture* p = printsupport::openPreview(testsupport::freshOrderForm());
        QVERIFY(p);
        QCOMPARE(p->windowTitle(), QStringLiteral("Picture"));
        QCOMPARE(p->Picture1->printedLines(), QStringList { header(1) });
        // The header is recorded as two runs on the same line, the date at column 1 and the page
        // number at column 72, while printedLines() joins them into one string.
        const QList<platform::PrintedRun>& runs = p->Picture1->printedRuns();
        QCOMPARE(runs.size(), 2);
        QCOMPARE(runs[0].column, 1);
        QCOMPARE(runs[0].y, 0.0);
        QCOMPARE(runs[1].column, 72);
        QCOMPARE(runs[1].line, 0);
        // The position has moved down by exactly one line, so the header ends its line and
        // whatever is printed next starts below it.
        QCOMPARE(p->Picture1->CurrentY(), p->Picture1->lineHeight());
        // QCOMPARE wants both sides to be of one type, hence the cast to the base class.
        QCOMPARE(p->outputTarget(), static_cast<platform::PrintTarget*>(p->Picture1));
        QVERIFY(testsupport::messages().isEmpty());
    }

    void windowAndControls()
    {
        forms::frmPicture* p = printsupport::openPreview(testsupport::freshOrderForm());
        QVERIFY(p);
        // Scroll values and paper sizes are in twips, widgets in pixels, at 15 twips to the pixel:
        // the height of 682 pixels is 10230 twips, which leaves 15840 - 10230 = 5610 to scroll on
        // a Letter page.
        QCOMPARE(p->clientArea->size(), QSize(425, 682));
        // QRect::bottom() is the last row inside the rectangle, so the area right below the menu
        // bar starts one further down.
        QCOMPARE(p->clientArea->geometry().top(), p->menubar->geometry().bottom() + 1);
        QCOMPARE(p->VScroll1->geometry(), QRect(408, 0, 17, 682));
        QCOMPARE(p->VScroll1->orientation(), Qt::Vertical);
        QCOMPARE(p->VScroll1->singleStep(), 100);
        QCOMPARE(p->VScroll1->pageStep(), 10);
        QCOMPARE(p->VScroll1->minimum(), 0);
        QCOMPARE(p->VScroll1->maximum(), 15840 - 10230);
        // Letter: 12240 x 15840 twips.
        QCOMPARE(p->Picture1->geometry(), QRect(0, 0, 816, 1056));
        // The same page in twips: 816 * 15 = 12240 and 1056 * 15 = 15840.
        QCOMPARE(p->Picture1->Width(), 12240.0);
        QCOMPARE(p->Picture1->Height(), 15840.0);
        // Sideways, the part of the page right of the vertical scroll bar: 12240 - 408 * 15 twips.
        QCOMPARE(p->HScroll1->geometry(), QRect(0, 665, 408, 17));
        QCOMPARE(p->HScroll1->orientation(), Qt::Horizontal);
        QCOMPARE(p->HScroll1->minimum(), 0);
        QCOMPARE(p->HScroll1->maximum(), 12240 - 6120);
        // The page reaches under the scroll bars, which stay on top.
        QCOMPARE(p->clientArea->childAt(416, 300), p->VScroll1);
        // The page covers this point as well as the one before, so getting the scroll bar from
        // childAt() proves the stacking order.
        QCOMPARE(p->clientArea->childAt(200, 673), p->HScroll1);

        QStringList captions, names;
        const auto actions = p->menubar->actions();
        for (const QAction* a : actions) {
            captions.append(a->text());
            names.append(a->objectName());
            // An entry without a menu of its own triggers its action directly when clicked.
            QVERIFY(!a->menu());
        }
        QCOMPARE(captions, (QStringList { "&Load PLX", "&NewPage", "Print P&ages", "&Print..." }));
        // Names and captions don't pair up as one might expect: the action named Print is "Print
        // P&ages", and "&Print..." is PrintOrder.
        QCOMPARE(names, (QStringList { "LoadPLX", "PrintNewPage", "Print", "PrintOrder" }));
        QCOMPARE(p->PrintOrder->shortcut(), QKeySequence(QStringLiteral("Ctrl+P")));
        QCOMPARE(p->PrintOrder->shortcutContext(), Qt::WindowShortcut);

        // The frame is centred, title bar included. Halving odd sizes can shift either centre by a
        // pixel, hence the tolerance of 2.
        const QPoint centre = p->frameGeometry().center();
        const QPoint screenCentre = p->screen()->availableGeometry().center();
        QVERIFY2((centre - screenCentre).manhattanLength() <= 2, "the preview opens centred");

        QCOMPARE(p->clientArea->backgroundRole(), QPalette::Button);
        QCOMPARE(p->Picture1->backgroundRole(), QPalette::HighlightedText);
        // The point lies far below the header line, where the page is blank, so its colour is that
        // of the paper.
        const QImage page = p->Picture1->grab().toImage();
        QCOMPARE(page.pixelColor(400, 600), p->Picture1->palette().color(QPalette::HighlightedText));
    }

    void newPageLeavesOneHeader()
    {
        forms::frmPicture* p = printsupport::openPreview(testsupport::freshOrderForm());
        QVERIFY(p);
        // Page 1 was printed on opening, so three more make page 4. A page that was not cleared
        // first would leave several header lines.
        for (int i = 0; i < 3; ++i)
            p->PrintNewPage->trigger();
        QCOMPARE(p->Picture1->printedLines(), QStringList { header(4) });
        QCOMPARE(p->Picture1->CurrentY(), p->Picture1->lineHeight());
    }

    void headerCarriesTheDateItIsPrintedOn()
    {
        forms::frmPicture* p = printsupport::openPreview(testsupport::freshOrderForm());
        QVERIFY(p);
        // The clock moves past midnight while the preview is open; a date remembered from the
        // opening would still give 25-Jun on page 2.
        testsupport::setNow(QDateTime(QDate(2026, 7, 1), QTime(0, 0, 1)));
        p->PrintNewPage->trigger();
        QCOMPARE(p->Picture1->printedLines(), QStringList { header(2, QStringLiteral("01-Jul-2026")) });
    }

    void printFormWhileOpenOnlyRaises()
    {
        forms::frmmain* order = testsupport::freshOrderForm();
        forms::frmPicture* p = printsupport::openPreview(order);
        QVERIFY(p);
        // Going to page 2 first makes a reprint visible: had the click started the preview afresh,
        // the header would say page 1.
        p->PrintNewPage->trigger();
        // The order form is brought to the front first, so that the preview becoming active
        // afterwards is the work of the click.
        order->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(order));
        QTest::mouseClick(ui(order)->cmdprint, Qt::LeftButton);
        QCOMPARE(frmPicture.peek(), p);
        QVERIFY(QTest::qWaitForWindowActive(p));
        QCOMPARE(p->Picture1->printedLines(), QStringList { header(2) });
    }

    void reopeningStartsAtPageOne()
    {
        forms::frmmain* order = testsupport::freshOrderForm();
        forms::frmPicture* p = printsupport::openPreview(order);
        QVERIFY(p);
        p->PrintNewPage->trigger();
        p->PrintNewPage->trigger();
        // The QPointer turns null when the window is deleted. The global reference is already
        // empty when close() returns, but the deletion is waited for; after it, p is dangling
        // until it is assigned again.
        QPointer<forms::frmPicture> old = p;
        p->close();
        QVERIFY(frmPicture.isEmpty());
        QVERIFY(order->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(order));
        QTRY_VERIFY(old.isNull());
        p = printsupport::openPreview(order);
        QVERIFY(p);
        QCOMPARE(p->windowTitle(), QStringLiteral("Picture"));
        QCOMPARE(p->Picture1->printedLines(), QStringList { header(1) });
    }

    void scrollBarMovesThePage()
    {
        forms::frmPicture* p = printsupport::openPreview(testsupport::freshOrderForm());
        QVERIFY(p);
        // At 5610 twips the page stands 374 pixels higher, and 1056 - 374 = 682 puts its bottom
        // edge on that of the client area.
        p->VScroll1->setValue(p->VScroll1->maximum());
        QCOMPARE(p->Picture1->geometry().bottom(), p->clientArea->rect().bottom());
        p->VScroll1->setValue(1500);
        QCOMPARE(p->Picture1->y(), -100);
        // The click lands on the arrow at the top of the bar and takes off one single step: 1500 -
        // 100 = 1400.
        QTest::mouseClick(p->VScroll1, Qt::LeftButton, {}, QPoint(8, 3));
        QCOMPARE(p->VScroll1->value(), 1400);
        p->VScroll1->setValue(0);
        QCOMPARE(p->Picture1->pos(), QPoint(0, 0));

        // Sideways, to the page's right edge at the vertical scroll bar; the page number, at
        // column 72, comes into view.
        const platform::PrintedRun number = p->Picture1->printedRuns().last();
        QVERIFY(number.text.startsWith(QLatin1String("Page ")));
        // The run's x is in twips; more than 408 pixels means the page number starts hidden behind
        // or beyond the vertical bar.
        const int numberLeft = qRound(number.x / 15);
        QVERIFY(numberLeft > 408);
        p->HScroll1->setValue(p->HScroll1->maximum());
        // The full 6120 twips shift the page by 408 pixels, so its right edge is at -408 + 816 - 1
        // = 407, next to the bar at 408.
        QCOMPARE(p->Picture1->geometry().right(), p->VScroll1->x() - 1);
        // Its start must be in view, with at least 40 pixels left for the text before the bar.
        QVERIFY(p->Picture1->x() + numberLeft >= 0 && p->Picture1->x() + numberLeft < 408 - 40);
        p->HScroll1->setValue(1500);
        QCOMPARE(p->Picture1->x(), -100);
        p->HScroll1->setValue(0);
        QCOMPARE(p->Picture1->pos(), QPoint(0, 0));
    }

    // The keys move the page wherever the focus is in the window: PageDown and PageUp by what the
    // window shows of it, the arrows by a scroll bar's step; Escape closes the window.
    void keysMoveThePage()
    {
        forms::frmPicture* p = printsupport::openPreview(testsupport::freshOrderForm());
        QVERIFY(p);
        QVERIFY(QTest::qWaitForWindowActive(p));
        // Keys go to the widget with the focus, as they would from a keyboard, or to the window
        // when nothing has it.
        QWidget* at = QApplication::focusWidget() ? QApplication::focusWidget() : p;
        QTest::keyClick(at, Qt::Key_Down);
        QCOMPARE(p->VScroll1->value(), 100);
        QTest::keyClick(at, Qt::Key_Up);
        QCOMPARE(p->VScroll1->value(), 0);
        // A Letter page is less than two windows high: one PageDown shows its bottom edge.
        QTest::keyClick(at, Qt::Key_PageDown);
        // Even the 665 pixels above the horizontal bar are 9975 twips, more than the range of
        // 5610, so the value stops at the maximum. The bar's own page step of 10 would hardly move
        // it.
        QCOMPARE(p->VScroll1->value(), p->VScroll1->maximum());
        QCOMPARE(p->Picture1->geometry().bottom(), p->clientArea->rect().bottom());
        QTest::keyClick(at, Qt::Key_PageUp);
        QCOMPARE(p->Picture1->y(), 0);
        QTest::keyClick(at, Qt::Key_Right);
        QCOMPARE(p->HScroll1->value(), 100);
        QTest::keyClick(at, Qt::Key_Left);
        QCOMPARE(p->HScroll1->value(), 0);
        QTest::keyClick(at, Qt::Key_Escape);
        QTRY_VERIFY(!frmPicture.peek());
    }

    void closingTheOrderFormLeavesThePreview()
    {
        forms::frmmain* order = testsupport::freshOrderForm();
        ui(order)->txtSENCustomer->setText(QStringLiteral("Smith"));
        QPointer<forms::frmmain> oldOrder = order;
        QPointer<forms::frmPicture> p = printsupport::openPreview(order);
        QVERIFY(p);

        // In the event loop, as in the program, which ends when its last window closes.
        int lastClosed = 0;
        // Counts the application's "last window closed" signal, which must stay away while the
        // preview closes and come once at the end.
        const QMetaObject::Connection counting
            = connect(qApp, &QGuiApplication::lastWindowClosed, this, [&lastClosed] { ++lastClosed; });
        QTimer stillRunning;
        stillRunning.setSingleShot(true);
        // The exit code tells the two endings apart: 1 means this timer stopped a loop that was
        // still running, 0 that the program ended by itself.
        connect(&stillRunning, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
        bool previewStayed = false;
        // Closing happens from inside the running loop. With the order form gone both references
        // are empty, yet the preview is still visible; only then is it closed, and the loop gets
        // 300 ms to show whether it goes on.
        QTimer::singleShot(0, this, [&] {
            order->close();
            previewStayed = frmmain.isEmpty() && frmPicture.isEmpty() && p->isVisible();
            p->close();
            stillRunning.start(300);
        });
        QCOMPARE(QApplication::exec(), 1);
        QCOMPARE(lastClosed, 0);
        QVERIFY(previewStayed);
        QTRY_VERIFY(oldOrder.isNull());
        QTRY_VERIFY(p.isNull());

        // With the preview gone too, a new order form has taken its place; the empty customer
        // field shows that it is not the one that held "Smith".
        forms::frmmain* fresh = frmmain.peek();
        QVERIFY(fresh);
        QVERIFY(fresh->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(fresh));
        QCOMPARE(ui(fresh)->txtSENCustomer->text(), QString());
        QCOMPARE(fresh->windowTitle(), QStringLiteral("PLX Stemledger Version " STEMLEDGER_VERSION));
        QCOMPARE(ui(fresh)->cmbcontacttype->count(), 5);
        QCOMPARE(ui(fresh)->txtSENDate->text(), QStringLiteral("6/25/2026"));

        // Its closing, the last window's, ends the loop.
        QTimer::singleShot(0, fresh, [fresh] { fresh->close(); });
        // Only a guard this time: if the loop did not end within five seconds, the timer would end
        // it with 1 and the comparison would fail instead of hanging.
        stillRunning.start(5000);
        QCOMPARE(QApplication::exec(), 0);
        QCOMPARE(lastClosed, 1);
        stillRunning.stop();
        // The handler holds a reference to the local counter, while its context, the test object,
        // lives on; the connection must not outlast this function.
        disconnect(counting);
    }

    void previewOfAnEarlierOrderFormClosesAlone()
    {
        // The order form's closing forgets the preview; a new "Print form" makes a second one.
        forms::frmmain* order = testsupport::freshOrderForm();
        QPointer<forms::frmPicture> first = printsupport::openPreview(order);
        QVERIFY(first);
        order->close();
        forms::frmmain* second = frmmain.get();
        second->Show();
        QVERIFY(QTest::qWaitForWindowActive(second));
        forms::frmPicture* newer = printsupport::openPreview(second);
        QVERIFY(newer && newer != first);
        // The reference now belongs to the newer preview, so closing the older one must not empty
        // it, nor put another order form in place of the second.
        first->close();
        QCOMPARE(frmPicture.peek(), newer);
        QCOMPARE(frmmain.peek(), second);
    }

    // With no printer to ask (initTestCase leaves CUPS out of reach), the page is the paper of the
    // locale's country: Letter where it measures in US units, A4 elsewhere.
    void noPrinterPageFollowsTheLocale_data()
    {
        // A twip is 1/1440 inch: Letter, 8.5 by 11 inches, gives 12240 x 15840; A4 is 210 / 25.4 *
        // 1440 = 11905.5, rounded to 11906, by 16838.
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QSize>("twips");
        QTest::newRow("en_US, Letter")
            << QLocale(QLocale::English, QLocale::UnitedStates) << QSize(12240, 15840);
        QTest::newRow("en_GB, A4") << QLocale(QLocale::English, QLocale::UnitedKingdom)
                                   << QSize(11906, 16838);
        QTest::newRow("de_DE, A4") << QLocale(QLocale::German, QLocale::Germany) << QSize(11906, 16838);
    }
    void noPrinterPageFollowsTheLocale()
    {
        QFETCH(QLocale, locale);
        QFETCH(QSize, twips);
        printsupport::restoreSystemPrinter();
        platform::clock::setLocale(locale);
        forms::frmPicture* p = printsupport::openPreview(testsupport::freshOrderForm());
        QVERIFY(p);
        QCOMPARE(p->Picture1->Width(), double(twips.width()));
        QCOMPARE(p->Picture1->Height(), double(twips.height()));
        // The scroll range follows the paper: 16838 - 10230 = 6608 for A4 against 5610 for Letter.
        QCOMPARE(p->VScroll1->maximum(), twips.height() - 10230);
        QCOMPARE(p->Picture1->printedLines().size(), 1);
        QVERIFY(testsupport::messages().isEmpty());
    }

    // The page is the printer's, in its orientation, in whole twips of the paper's own units.
    void pageIsThePrintersPage_data()
    {
        QTest::addColumn<int>("paper");
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<QSize>("twips");
        QTest::newRow("Letter") << int(QPageSize::Letter) << false << QSize(12240, 15840);
        QTest::newRow("Letter, landscape") << int(QPageSize::Letter) << true << QSize(15840, 12240);
        QTest::newRow("A4") << int(QPageSize::A4) << false << QSize(11906, 16838);
        QTest::newRow("A4, landscape") << int(QPageSize::A4) << true << QSize(16838, 11906);
    }
    void pageIsThePrintersPage()
    {
        QFETCH(int, paper);
        QFETCH(bool, landscape);
        QFETCH(QSize, twips);
        const QString pdf = m_fixture.path(QStringLiteral("page.pdf"));
        // The values are captured by copy, so the factory does not depend on this function's
        // locals. Output to PDF gives the printer a paper and orientation without any print queue.
        platform::printer::setPrinterFactory([pdf, paper, landscape] {
            auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(pdf);
            printer->setPageSize(QPageSize(QPageSize::PageSizeId(paper)));
            printer->setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
            return printer;
        });
        // Asked before the preview opens, this checks the conversion on its own, apart from the
        // form that uses it.
        QCOMPARE(platform::printer::pageSizeTwips(), twips);
        forms::frmPicture* p = printsupport::openPreview(testsupport::freshOrderForm());
        QVERIFY(p);
        QCOMPARE(p->Picture1->Width(), double(twips.width()));
        QCOMPARE(p->Picture1->Height(), double(twips.height()));
    }

    void pageNumberStopsAtItsLimit()
    {
        forms::frmPicture* p = printsupport::openPreview(testsupport::freshOrderForm());
        QVERIFY(p);
        // The pages on the way to the limit go to a target that draws nothing.
        HeaderText pages;
        // The form now prints to a local object, so Picture1 has to be put back before this
        // function ends.
        p->setOutputTarget(&pages);
        // Opening printed page 1, so the loop starts at 2 and its last call prints page 32767.
        for (int page = 2; page <= 32767; ++page)
            p->PrintNewPage_click();
        QVERIFY2(pages.text.endsWith(QStringLiteral("Page 32767")), qPrintable(pages.text));
        // One more page at the limit prints the same number again instead of wrapping round or
        // going on to 32768.
        p->PrintNewPage->trigger();
        QVERIFY2(pages.text.endsWith(QStringLiteral("Page 32767")), qPrintable(pages.text));
        p->setOutputTarget(p->Picture1);
        p->PrintNewPage->trigger();
        QCOMPARE(p->Picture1->printedLines(), QStringList { header(32767) });
    }

    void scrollRange_data()
    {
        QTest::addColumn<int>("pageHeight");
        QTest::addColumn<int>("max");
        // The maximum is the height less 10230, kept between 0 and 32767: 42997 gives exactly
        // 32767, 60000 would give 49770 and is capped, 8000 would be negative and becomes 0.
        QTest::newRow("letter") << 15840 << 5610;
        QTest::newRow("range exactly 32767") << 42997 << 32767;
        QTest::newRow("range past 16 bits") << 60000 << 32767;
        QTest::newRow("page shorter than the window") << 8000 << 0;
    }
    void scrollRange()
    {
        QFETCH(int, pageHeight);
        QFETCH(int, max);
        printsupport::usePdfPrinter(
            m_fixture.path(QStringLiteral("tall.pdf")), printsupport::pageTwips(12240, pageHeight));
        forms::frmPicture* p = printsupport::openPreview(testsupport::freshOrderForm());
        QVERIFY(p);
        QCOMPARE(p->Picture1->Height(), double(pageHeight));
        QCOMPARE(p->VScroll1->maximum(), max);
        // Even a capped range must reach the page's end: at 60000 twips the page is 4000 pixels
        // high, and the value 32767 has to move it by 4000 - 682 = 3318.
        p->VScroll1->setValue(max);
        if (pageHeight > 10230)
            QCOMPARE(p->Picture1->geometry().bottom(), p->clientArea->rect().bottom());
        else
            QCOMPARE(p->Picture1->y(), 0);
        p->VScroll1->setValue(max / 2);
        // Half the range should show half the overflow, for 60000 twips -(49770 / 2) / 15 = -1659
        // pixels. The integer half of an odd maximum and rounding to pixels can cost up to one. A
        // page shorter than the window would give a positive figure here, so it is left out.
        const double expectedTop = -(pageHeight - 10230) / 2.0 / 15.0;
        if (max > 0)
            QVERIFY(qAbs(p->Picture1->y() - expectedTop) <= 1.0);
        p->VScroll1->setValue(0);
        QCOMPARE(p->Picture1->y(), 0);
    }

private:
    // A member, so that the folder lasts as long as the cases that rely on the setting made in
    // initTestCase().
    QTemporaryDir m_noCups;
    printsupport::PreviewFixture m_fixture;
};

// Makes the QApplication that widgets need before running the cases. The include after it is
// required because the Q_OBJECT class is declared in a source file, not a header.
QTEST_MAIN(TestPreview)
#include "tst_preview.moc"
