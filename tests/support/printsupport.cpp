/*
 * Lets tests print to a PDF and look at the result, and drives the preview window. Printing is
 * steered by replacing the program's printer factory and print dialog, which stay replaced until
 * restoreSystemPrinter(). The reading functions each run a poppler tool on the finished file and
 * parse its output, so the job must be done before they are called. PreviewFixture ties the two
 * sides together for one test.
 */
#include "support/printsupport.h"

#include "forms/formrefs.h"
#include "platform/print/printer.h"
#include "platform/print/printerqueue.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

using testsupport::ui;

namespace printsupport {
namespace {
// Waits at most thirty seconds. A tool that is not installed, takes too long or exits with an
// error gives empty output, which callers see as "nothing found" and not as a separate failure.
QByteArray run(const QString& program, const QStringList& arguments)
{
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QByteArray();
    return p.readAllStandardOutput();
}
} // namespace

QPageSize letter()
{
    return QPageSize(QPageSize::Letter);
}

// A twip is 1/1440 inch, so 12240 x 15840 becomes 8.5 x 11 inches.
QPageSize pageTwips(int width, int height)
{
    // In inches, since QPageSize keeps a size given in points as whole points.
    return QPageSize(QSizeF(width / 1440.0, height / 1440.0), QPageSize::Inch, QStringLiteral("Test page"),
        QPageSize::ExactMatch);
}

// The factory runs later, each time the program wants a printer, so it holds its own copies of
// path and page. Every printer it makes has the same file name: a second job replaces the pages of
// the first.
void usePdfPrinter(const QString& path, const QPageSize& page)
{
    platform::printer::setPrinterFactory([path, page] {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(path);
        printer->setPageSize(page);
        return printer;
    });
}

void usePrintDialog(std::function<bool(QPrinter&)> dialog)
{
    platform::printer::setPrintDialog(std::move(dialog));
}

void restoreSystemPrinter()
{
    platform::printer::setPrinterFactory(nullptr);
    platform::printer::setPrintDialog(nullptr);
}

// A CUPS_SERVER that begins with a slash is taken as a local socket, and no socket is made in the
// folder. PRINTER and LPDEST go too, since either can name a default printer. The environment is
// not put back afterwards.
void useNoCupsServer(const QString& folder)
{
    qputenv("CUPS_SERVER", QFile::encodeName(QDir(folder).filePath(QStringLiteral("cups.sock"))));
    qunsetenv("PRINTER");
    qunsetenv("LPDEST");
}

// Takes the 3 from a line such as "Pages:          3"; -1 when pdfinfo fails or prints no such
// line.
int pdfPageCount(const QString& path)
{
    static const QRegularExpression pages(
        QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m
        = pages.match(QString::fromUtf8(run(QStringLiteral("pdfinfo"), { path })));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The field is escaped, so it is matched as plain text. An unknown field and a failed run both
// give an empty string.
QString pdfInfo(const QString& path, const QString& field)
{
    const QRegularExpression line(QStringLiteral("^%1:\\s+(.*)$").arg(QRegularExpression::escape(field)),
        QRegularExpression::MultilineOption);
    return line.match(QString::fromUtf8(run(QStringLiteral("pdfinfo"), { path }))).captured(1).trimmed();
}

// Pages count from 1. With -singlefile the tool adds no page number to the name, so the picture is
// exactly stem plus ".png". It is loaded before the temporary folder goes at the end of the
// function; a failed run gives a null image.
QImage pdfPageImage(const QString& path, int page, int dpi)
{
    QTemporaryDir dir;
    const QString stem = dir.filePath(QStringLiteral("page"));
    run(QStringLiteral("pdftoppm"),
        { QStringLiteral("-gray"), QStringLiteral("-png"), QStringLiteral("-singlefile"),
            QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"), QString::number(page),
            QStringLiteral("-l"), QString::number(page), path, stem });
    return QImage(stem + QStringLiteral(".png"));
}

// Pages are parted by form feeds: "A\fB\f" splits into "A", "B" and an empty rest, which is
// dropped. A failed run splits into one empty string, which is dropped as well, leaving an empty
// list.
QStringList pdfPages(const QString& path)
{
    QStringList pages = QString::fromUtf8(
        run(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), path, QStringLiteral("-") }))
                            .split(QLatin1Char('\f'));
    // pdftotext ends the last page with a form feed too.
    if (!pages.isEmpty() && pages.last().isEmpty())
        pages.removeLast();
    return pages;
}

// The pattern finds page tags and words in the order they stand. Each page tag raises the counter
// from its start at 0, so words on the first page get page 1.
QList<PdfWord> pdfWords(const QString& path)
{
    const QString html = QString::fromUtf8(
        run(QStringLiteral("pdftotext"), { QStringLiteral("-bbox"), path, QStringLiteral("-") }));
    static const QRegularExpression tag(
        QStringLiteral("<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                       "yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QList<PdfWord> words;
    int page = 0;
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            ++page;
            continue;
        }
        words.append(PdfWord { m.captured(5), page, m.captured(1).toDouble(), m.captured(2).toDouble(),
            m.captured(3).toDouble(), m.captured(4).toDouble() });
    }
    return words;
}

QStringList nonEmptySimplified(const QStringList& lines)
{
    QStringList out;
    for (const QString& line : lines) {
        if (!line.trimmed().isEmpty())
            out.append(line.simplified());
    }
    return out;
}

const QString CardNumber = QStringLiteral("4111111111111111");
// Twelve stars and four digits are as long as the sixteen-digit number, so masking does not shift
// the columns of a line.
const QString CardNumberOnPaper = QStringLiteral("************1111");

QStringList asOnPaper(QStringList previewLines)
{
    for (QString& line : previewLines)
        line.replace(CardNumber, CardNumberOnPaper);
    return previewLines;
}

// Runs the event loop while it waits, so work that reports back through events can finish.
bool waitForPrintJobs()
{
    return QTest::qWaitFor([] { return platform::printer::jobsBeingHandedOver() == 0; }, 30000);
}

// Gives nullptr both when the click brought up no preview and when the window did not become
// active in time.
forms::frmPicture* openPreview(forms::frmmain* order)
{
    QTest::mouseClick(ui(order)->cmdprint, Qt::LeftButton);
    forms::frmPicture* preview = frmPicture.peek();
    if (!preview || !QTest::qWaitForWindowActive(preview))
        return nullptr;
    return preview;
}

// The visible previews that the global no longer points to are closed as well. The remaining
// windows come last, because closing a preview brings up an order form that would otherwise stay
// open.
void closeAll()
{
    if (forms::frmPicture* preview = frmPicture.peek())
        preview->close();
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* w : windows) {
        if (qobject_cast<forms::frmPicture*>(w) && w->isVisible())
            w->close();
    }
    frmPicture.clear();
    testsupport::closeAllWindows();
}

// install() has to come first: it clears the printer factory, and would undo the PDF printer if it
// ran second.
bool PreviewFixture::start()
{
    testsupport::install();
    if (!m_dir.isValid())
        return false;
    usePdfPrinter(path(QStringLiteral("pages.pdf")));
    return true;
}

// Jobs are finished before the system printer comes back, and the fixture's folder lasts longer
// still, until the fixture itself is destroyed.
void PreviewFixture::finish()
{
    closeAll();
    platform::printer::finishHandingOver();
    restoreSystemPrinter();
}

} // namespace printsupport
