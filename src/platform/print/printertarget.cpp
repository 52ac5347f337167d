/*
 * Pages are painted into a PDF held in memory, and the finished bytes are delivered once, when the
 * document ends. Text, lines and page breaks pass through begin(), which opens the document on
 * first use and sets the page counter that the page range is checked against. EndDoc takes
 * painter, writer and buffer down in that order, then saves the bytes through saveToFile or gives
 * them to submitJob. Outcomes travel back through the two callbacks, for the queue possibly long
 * after EndDoc has returned.
 */
#include "platform/print/printertarget.h"

#include "platform/core/savefile.h"
#include "platform/print/printerqueue.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>

#include <cerrno>
#include <utility>

namespace platform {

PrinterTarget::PrinterTarget(std::unique_ptr<QPrinter> printer)
    : m_printer(std::move(printer))
{
    // This resolution is used again for the PDF writer and for turning twips into pixels, so the
    // three agree. With no screen the printer keeps its own.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        m_printer->setResolution(qRound(screen->logicalDotsPerInchY()));
}

PrinterTarget::~PrinterTarget()
{
    // The members are still alive here, so the callbacks can run during destruction and must still
    // be usable then.
    EndDoc();
}

const QPaintDevice* PrinterTarget::metricsDevice() const
{
    return m_printer.get();
}

double PrinterTarget::Width() const
{
    // A twip is 1/1440 inch, so pixels at 1440 to the inch are twips: a printable width of 8
    // inches gives 11520.
    return m_printer->pageLayout().paintRectPixels(1440).width();
}

double PrinterTarget::Height() const
{
    return m_printer->pageLayout().paintRectPixels(1440).height();
}

bool PrinterTarget::toFile() const
{
    return m_printer->outputFormat() == QPrinter::PdfFormat;
}

bool PrinterTarget::pageWanted() const
{
    // m_page is set by begin(), so callers run that first. With a range of 2 to 3, pages 1 and 4
    // are counted but not drawn.
    return m_printer->printRange() != QPrinter::PageRange
        || (m_page >= m_printer->fromPage() && m_page <= m_printer->toPage());
}

QString PrinterTarget::fileFailure(const QString& reason) const
{
    // One arg() call with all three values fills the places in a single pass, so a "%1" inside a
    // file name stays as it is.
    return QStringLiteral("%1: the file %2 could not be written (%3).")
        .arg(m_wording.notPrinted, QDir::toNativeSeparators(m_folder.shownPath(m_printer->outputFileName())),
            reason);
}

QString PrinterTarget::printerFailure(const QString& reason) const
{
    return printerFailure(m_wording, m_printer->printerName(), reason);
}

// Static, because the queue's verdict may need this text when the target no longer exists.
QString PrinterTarget::printerFailure(
    const Wording& wording, const QString& printerName, const QString& reason)
{
    return QStringLiteral("%1 on the printer \"%2\": %3.").arg(wording.notPrinted, printerName, reason);
}

void PrinterTarget::tell(const QString& message, int style) const
{
    if (m_tell)
        m_tell(Notice(message, style, m_wording.title));
}

bool PrinterTarget::begin()
{
    if (m_painter.isActive())
        return true;
    // A failed start is told once; later drawing calls are dropped silently until EndDoc clears
    // the flag.
    if (m_failed)
        return false;
    // A name the clerk chose is kept, while one made here is replaced for each new document, so a
    // second document does not overwrite the first.
    if (toFile() && (m_printer->outputFileName().isEmpty() || m_namedFile)) {
        m_printer->setOutputFileName(printer::newPdfPath(m_folder));
        m_namedFile = true;
    }
    // QBuffer ignores setData while it is open, so this relies on the previous document having
    // closed it.
    m_document.setData(QByteArray());
    m_document.open(QIODevice::WriteOnly);
    m_writer = std::make_unique<QPdfWriter>(&m_document);
    m_writer->setResolution(m_printer->resolution());
    // The writer would start the printable area on a whole pixel, a fraction of a screen pixel
    // off; the painter moves there exactly instead.
    QPageLayout layout = m_printer->pageLayout();
    // Taken before the switch to full page mode, in which paintRect ignores the margins and the
    // corner would be 0,0. A margin of 0.18 inch at 96 dots per inch gives 17.28 pixels.
    const QPointF corner = layout.paintRect(QPageLayout::Inch).topLeft() * m_printer->resolution();
    layout.setMode(QPageLayout::FullPageMode);
    m_writer->setPageLayout(layout);
    m_writer->setTitle(m_printer->docName());
    m_writer->setCreator(m_printer->creator());
    if (!m_painter.begin(m_writer.get())) {
        m_writer.reset();
        m_document.close();
        m_failed = true;
        const QString reason = QStringLiteral("the PDF writer could not start");
        tell(toFile() ? fileFailure(reason) : printerFailure(reason), vbCritical);
        return false;
    }
    m_painter.translate(corner);
    m_page = 1;
    // The writer already has its first page open. If page 1 is outside the range, that page stays
    // free for the first wanted one.
    m_pdfPageTaken = pageWanted();
    return true;
}

void PrinterTarget::putText(const Run& run)
{
    if (!begin() || !pageWanted())
        return;
    m_painter.setFont(currentFont());
    m_painter.setPen(Qt::black);
    const double pixelsPerTwip = m_printer->resolution() / 1440.0;
    // drawText places the baseline, so the ascent is added to the top of the run. At 96 dots per
    // inch, a top of 1440 and an ascent of 180 twips put it at pixel 108.
    m_painter.drawText(QPointF(run.x * pixelsPerTwip, (run.y + ascent()) * pixelsPerTwip), run.text);
}

void PrinterTarget::putLine(double x1, double y1, double x2, double y2, LineStyle style)
{
    if (!begin() || !pageWanted())
        return;
    const double pixelsPerTwip = m_printer->resolution() / 1440.0;
    // Half a point wide; a dashed line in dashes of 6 points, 3 points apart, as a cut line.
    QPen pen(Qt::black, m_printer->resolution() / 144.0);
    // Dash lengths count in pen widths of half a point: 12 make 6 points, and 6 make 3.
    if (style == LineStyle::Dashed)
        pen.setDashPattern({ 12.0, 6.0 });
    m_painter.setPen(pen);
    m_painter.drawLine(QPointF(x1, y1) * pixelsPerTwip, QPointF(x2, y2) * pixelsPerTwip);
}

void PrinterTarget::lineBelowBottom()
{
    // The page start may itself print below the bottom of a short page, which would call this
    // again and start pages without end.
    if (m_startingPage)
        return;
    m_startingPage = true;
    if (m_pageStart)
        m_pageStart();
    else
        NewPage();
    m_startingPage = false;
}

void PrinterTarget::NewPage()
{
    if (begin()) {
        ++m_page;
        // Pages outside the range the clerk chose take no page of the PDF.
        if (pageWanted()) {
            // With a range of 3 to 4, page 3 uses the PDF's first page and only page 4 asks for a
            // new one.
            if (m_pdfPageTaken)
                m_writer->newPage();
            m_pdfPageTaken = true;
        }
    }
    // Done even when the document could not start, so the caller's layout carries on from the top
    // of a page.
    resetPosition();
}

void PrinterTarget::saveToFile(const QByteArray& pdf)
{
    const QFileInfo file(m_printer->outputFileName());
    const QString shown = QDir::toNativeSeparators(m_folder.shownPath(m_printer->outputFileName()));
    // The pages carry the customer's details: readable by their owner only. A file in the orders
    // folder goes there through the folder held open, whatever bytes name it.
    const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    // Both sides are made absolute before comparing, so a folder given by a relative path still
    // matches.
    const SaveResult saved
        = !m_folder.isShare() && file.absolutePath() == QDir(m_folder.dialogPath()).absolutePath()
        ? saveFile(m_folder, file.fileName(), pdf, ownerOnly)
        : saveFile(file.absolutePath(), file.fileName(), pdf, ownerOnly);
    // Qt's print dialog writes local files only (printer::newPdfPath).
    const QString localNote = m_folder.isShare()
        ? QStringLiteral(" (on this computer: the print dialog cannot reach the share of the orders folder)")
        : QString();
    switch (saved.outcome) {
    case SaveResult::Saved:
        if (m_done)
            m_done(QStringLiteral("%1 saved as %2%3").arg(m_wording.what, shown, localNote));
        else
            tell(m_wording.saved + QLatin1Char('\n') + shown + localNote, vbInformation);
        return;
    // Told through the box even when m_done is set, since the clerk has a doubt to weigh and not
    // just a success.
    case SaveResult::SavedUnconfirmed:
        tell(m_wording.saved + QLatin1Char('\n') + shown
                + QStringLiteral("\n\nThe system could not confirm that it is safely on the disk (%1).")
                      .arg(saved.reason),
            vbExclamation);
        return;
    case SaveResult::Changed:
        // Only a save told what to expect at the name finds it changed; a PDF replaces what is there.
    case SaveResult::NotSaved:
        tell(fileFailure(saved.reason), vbCritical);
        return;
    case SaveResult::NoFolder:
        tell(fileFailure(qt_error_string(ENOENT)), vbCritical);
        return;
    case SaveResult::Busy:
        tell(fileFailure(
                 QStringLiteral("another counter has been saving in that folder for more than five seconds")),
            vbCritical);
        return;
    case SaveResult::NotAPlainFile:
        // This matches the exact words saveFile gives as its reason; if they change there, the
        // general wording below is used.
        tell(fileFailure(saved.reason == QLatin1String("a symbolic link")
                     ? QStringLiteral("it is a symbolic link, which is not followed")
                     : QStringLiteral("it is %1, not a plain file").arg(saved.reason)),
            vbCritical);
        return;
    }
}

void PrinterTarget::EndDoc()
{
    resetPosition();
    // Nothing was begun, or the start failed. This also makes a second EndDoc, such as the
    // destructor's, do nothing, and lets the next document try again.
    if (!m_painter.isActive()) {
        m_failed = false;
        return;
    }
    // Ending the painter writes the rest of the PDF, so it comes before the bytes are taken, and
    // while the writer and its buffer still exist.
    m_painter.end();
    m_writer.reset();
    m_document.close();
    const QByteArray pdf = std::exchange(m_document.buffer(), QByteArray());

    if (toFile()) {
        saveToFile(pdf);
        return;
    }
    // The verdict comes when lp has answered, maybe after this target and its window have gone.
    // The printer as the print dialog lists it: its description, or its queue's name.
    const QString shownName = QPrinterInfo::printerInfo(m_printer->printerName()).description();
    // The callback holds copies and not this target. When lp is not installed it runs before
    // submitJob returns. A failure gives the queue's name, a success the description if there is
    // one.
    printer::submitJob(*m_printer, pdf,
        [wording = m_wording, name = m_printer->printerName(), done = m_done, tell = m_tell,
            shown = shownName.isEmpty() ? m_printer->printerName() : shownName](
            const std::optional<QString>& refusal) {
            if (refusal) {
                if (tell)
                    tell(Notice(printerFailure(wording, name, *refusal), vbCritical, wording.title));
            } else if (done) {
                done(QStringLiteral("Sent to printer %1").arg(shown));
            }
        });
}

} // namespace platform
