/*
 * Runs the preview form's Print action and checks the numbered test lines, page headers, window
 * captions and "Next page?" messages it leaves behind. Each test opens a form on a fresh order
 * and, where breaks matter, has watchBreaks install a message handler before the action is
 * triggered. The handler runs in the middle of the print run and stores a PageBreak, because the
 * picture is cleared for the next page once the message is answered. After the run the tests
 * compare those snapshots with what the picture still holds, which is the last page only.
 */
#include "forms/formrefs.h"
#include "platform/print/picturebox.h"
#include "support/printsupport.h"
#include "support/testsupport.h"

#include <QRegularExpression>
#include <QtTest>

#include <cmath>

namespace {
// The date part is 26 characters long, so 45 blanks follow and "Page " starts after column 71. The
// date is fixed text, so the run must take 25 June 2026 as its day.
QString header(int page)
{
    return QStringLiteral("Current Date   25-Jun-2026").leftJustified(71, QLatin1Char(' '))
        + QStringLiteral("Page ") + QString::number(page);
}

QString testLine(int n)
{
    return QString::number(n) + QStringLiteral(". This is a test");
}

// What the clerk sees when "Next page?" comes up.
struct PageBreak
{
    QStringList lines;
    QString caption;
    // True when the scroll bar stands at its maximum and the picture's lower edge meets that of
    // the client area.
    bool bottomInView = false;
    double currentY = 0;
};
} // namespace

class TestTestPrintRun final : public QObject
{
    Q_OBJECT

private slots:
    // A failed start makes Qt Test skip the test function, so no test runs without its fixture.
    void init() { QVERIFY(m_fixture.start()); }
    void cleanup() { m_fixture.finish(); }

    void pageBreaksLoseNoLine()
    {
        forms::frmPicture* p = open();
        QVERIFY(p);
        QList<PageBreak> breaks;
        // Must come before the trigger, since the messages appear while the action is still
        // running.
        watchBreaks(p, breaks);
        QStringList captions;
        connect(p, &QWidget::windowTitleChanged, this, [&](const QString& t) { captions.append(t); });

        p->Print->trigger();

        // A Letter page holds about 75 lines of the picture's first font: one break.
        QVERIFY(!breaks.isEmpty());
        QList<int> numbers;
        for (int page = 0; page < breaks.size(); ++page) {
            const PageBreak& b = breaks[page];
            QCOMPARE(b.lines.first(), header(page + 1));
            QVERIFY(b.bottomInView);
            // The page ends with the first line that reaches its height.
            QVERIFY(b.currentY >= p->Picture1->Height());
            // With the check above, this puts CurrentY less than one line past the page height, so
            // no second line was printed beyond it.
            QVERIFY(b.currentY - p->Picture1->lineHeight() < p->Picture1->Height());
            // The header is dropped and the numbers of all pages are strung together, so the
            // comparison with 1 to 100 finds a line lost, repeated or out of order.
            numbers += numbersOf(b.lines.mid(1));
            QCOMPARE(b.caption, QStringLiteral("Printing line %1").arg(numbers.last()));
        }
        const QStringList last = p->Picture1->printedLines();
        // The last page raises no message. After one break it is page 2.
        QCOMPARE(last.first(), header(breaks.size() + 1));
        numbers += numbersOf(last.mid(1));
        QList<int> all;
        for (int n = 1; n <= 100; ++n)
            all.append(n);
        QCOMPARE(numbers, all);

        QCOMPARE(testsupport::messages().size(), breaks.size());
        for (const testsupport::Message& m : testsupport::messages()) {
            QCOMPARE(m.prompt, QStringLiteral("Next page?"));
            QCOMPARE(m.style, 0);
            QCOMPARE(m.title, QStringLiteral("Stemledger"));
        }
        QCOMPARE(p->VScroll1->value(), 0);
        QCOMPARE(p->Picture1->y(), 0);

        QStringList expectedCaptions;
        for (int n = 1; n <= 100; ++n)
            expectedCaptions.append(QStringLiteral("Printing line %1").arg(n));
        expectedCaptions.append(QStringLiteral("Printing Done"));
        QCOMPARE(captions, expectedCaptions);
        QCOMPARE(p->windowTitle(), QStringLiteral("Printing Done"));
    }

    void noBreakOnATallPage()
    {
        // At 1440 twips to the inch the page is almost 28 inches high, enough for the header and
        // 100 lines.
        printsupport::usePdfPrinter(
            m_fixture.path(QStringLiteral("tall.pdf")), printsupport::pageTwips(12240, 40000));
        forms::frmPicture* p = open();
        QVERIFY(p);
        p->Print->trigger();
        QStringList expected { header(1) };
        for (int n = 1; n <= 100; ++n)
            expected.append(testLine(n));
        QCOMPARE(p->Picture1->printedLines(), expected);
        QVERIFY(testsupport::messages().isEmpty());
        QCOMPARE(p->windowTitle(), QStringLiteral("Printing Done"));
    }

    void breakRightAfterLineHundred_data()
    {
        // Only the sign of extra counts: above zero adds one twip, while -1 adds nothing.
        QTest::addColumn<int>("extra");
        QTest::addColumn<bool>("breaks");
        // Header and 100 lines are 101 lines high.
        QTest::newRow("page full right after line 100") << -1 << true;
        QTest::newRow("page one twip taller") << 1 << false;
    }
    void breakRightAfterLineHundred()
    {
        QFETCH(int, extra);
        QFETCH(bool, breaks);
        const double line = lineHeightOfFirstFont();
        QVERIFY(line > 0);
        const int height = static_cast<int>(std::floor(101 * line)) + (extra > 0 ? 1 : 0);
        printsupport::usePdfPrinter(
            m_fixture.path(QStringLiteral("exact.pdf")), printsupport::pageTwips(12240, height));
        forms::frmPicture* p = open();
        QVERIFY(p);
        QList<PageBreak> seen;
        watchBreaks(p, seen);
        p->Print->trigger();
        if (breaks) {
            QCOMPARE(seen.size(), 1);
            QCOMPARE(seen.first().lines.last(), testLine(100));
            QCOMPARE(seen.first().lines.size(), 101);
            // The break after the last line still starts a page, which holds nothing but its
            // header.
            QCOMPARE(p->Picture1->printedLines(), QStringList { header(2) });
            QCOMPARE(testsupport::prompts(), QStringList { "Next page?" });
        } else {
            QVERIFY(seen.isEmpty());
            QCOMPARE(p->Picture1->printedLines().size(), 101);
        }
        QCOMPARE(p->windowTitle(), QStringLiteral("Printing Done"));
    }

    void runStartsBelowWhatIsPrintedAndGoesOnWithPages()
    {
        forms::frmPicture* p = open();
        QVERIFY(p);
        p->LoadPLX->trigger();
        const int printout = p->Picture1->printedLines().size();
        QList<PageBreak> seen;
        watchBreaks(p, seen);
        p->Print->trigger();
        QVERIFY(!seen.isEmpty());
        // Counting from 0, the index equals the number of lines printed earlier, so it names the
        // first line after them.
        QCOMPARE(seen.first().lines.at(printout), testLine(1));
        const int pagesAfterFirstRun = seen.size() + 1;
        seen.clear();
        p->Print->trigger();
        QVERIFY(!seen.isEmpty());
        // The second run continues on the open page: if the first broke once, this break shows the
        // header of page 2.
        QCOMPARE(seen.first().lines.first(), header(pagesAfterFirstRun));
        QCOMPARE(p->Picture1->printedLines().first(), header(pagesAfterFirstRun + seen.size()));
        QCOMPARE(p->Picture1->printedLines().last(), testLine(100));
    }

private:
    forms::frmPicture* open() { return printsupport::openPreview(testsupport::freshOrderForm()); }

    // A newly opened picture holds only its header, so CurrentY is one line height. A form that
    // fails to open gives 0, which the caller rejects.
    double lineHeightOfFirstFont()
    {
        forms::frmPicture* p = open();
        const double line = p ? p->Picture1->CurrentY() : 0.0;
        printsupport::closeAll();
        return line;
    }

    // The handler keeps a reference to breaks, so the list must outlive the print run.
    static void watchBreaks(forms::frmPicture* p, QList<PageBreak>& breaks)
    {
        testsupport::setOnMessage([p, &breaks](const testsupport::Message&) {
            const QRect page = p->Picture1->geometry();
            breaks.append(PageBreak { p->Picture1->printedLines(), p->windowTitle(),
                p->VScroll1->value() == p->VScroll1->maximum()
                    && page.bottom() == p->clientArea->rect().bottom(),
                p->Picture1->CurrentY() });
        });
    }

    // Lines of any other form, such as headers, are passed over without an error.
    static QList<int> numbersOf(const QStringList& lines)
    {
        static const QRegularExpression test(QStringLiteral("^(\\d+)\\. This is a test$"));
        QList<int> out;
        for (const QString& line : lines) {
            const QRegularExpressionMatch m = test.match(line);
            if (m.hasMatch())
                out.append(m.captured(1).toInt());
        }
        return out;
    }

    printsupport::PreviewFixture m_fixture;
};

QTEST_MAIN(TestTestPrintRun)
#include "tst_testprintrun.moc"
