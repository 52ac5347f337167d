/*
 * Draws placed runs of text into a PDF with QPainter, then leaves that PDF as the clerk's file or
 * hands it to the printer's queue. The QPrinter is not painted on here: it supplies layout,
 * resolution, page range and names. The first run or NewPage starts the document through begin();
 * EndDoc closes it and reports the outcome. A failed start is remembered until EndDoc.
 */
#include "platform/printertarget.h"

#include "platform/dialogs.h"
#include "platform/printer.h"
#include "platform/printerqueue.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPdfWriter>
#include <QPrinter>
#include <QScreen>
#include <QTemporaryFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

PrinterTarget::PrinterTarget(std::unique_ptr<QPrinter> printer)
    : m_printer(std::move(printer))
{
    // Text is measured on this printer and drawn at the same resolution, so the two agree; at 96
    // dots per inch a pixel is 15 twips. Without a screen the printer keeps its own.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        m_printer->setResolution(qRound(screen->logicalDotsPerInchY()));
}

PrinterTarget::~PrinterTarget()
{
    EndDoc();
}

const QPaintDevice* PrinterTarget::metricsDevice() const
{
    return m_printer.get();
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
    // Pages are counted from 1 whether or not they are drawn; with the range 2 to 3, pages 1 and 4
    // are passed over.
    return m_printer->printRange() != QPrinter::PageRange
        || (m_page >= m_printer->fromPage() && m_page <= m_printer->toPage());
}

QString PrinterTarget::fileFailure(const QString& reason) const
{
    return QStringLiteral("%1: the file %2 could not be written (%3).")
        .arg(m_wording.notPrinted, QDir::toNativeSeparators(m_printer->outputFileName()), reason);
}

QString PrinterTarget::printerFailure(const QString& reason) const
{
    return QStringLiteral("%1 on the printer \"%2\": %3.")
        .arg(m_wording.notPrinted, m_printer->printerName(), reason);
}

void PrinterTarget::fail(const QString& message)
{
    MsgBox(message, vbCritical, m_wording.title);
}

std::optional<QString> PrinterTarget::openFile()
{
    if (!toFile()) {
        // For the queue, which takes the finished document from here.
        auto file = std::make_unique<QTemporaryFile>(
            QDir(QDir::tempPath()).filePath(QStringLiteral("stemledger-XXXXXX.pdf")));
        if (!file->open())
            return QStringLiteral("its print file could not be made in %1 (%2)")
                .arg(QDir::toNativeSeparators(QDir::tempPath()), file->errorString());
        m_file = std::move(file);
        return std::nullopt;
    }
    const QString path = m_printer->outputFileName();
    const QFileInfo info(path);
    // The link test comes first because exists() follows links and says no for one that leads
    // nowhere; O_NOFOLLOW below catches a link made after this test.
    if (info.isSymLink())
        return QStringLiteral("it is a symbolic link, which is not followed");
    if (info.exists() && !info.isFile())
        return QStringLiteral("it is not a regular file");
    // The pages carry the card number: owner-only from the first byte, also in place of an
    // older file of that name.
    const int fd = ::open(QFile::encodeName(path).constData(),
        O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0)
        return qt_error_string(errno);
    if (::fchmod(fd, S_IRUSR | S_IWUSR) != 0) {
        const QString reason = qt_error_string(errno);
        ::close(fd);
        return reason;
    }
    auto file = std::make_unique<QFile>(path);
    // The QFile closes the descriptor only once this has succeeded; on failure it is closed by
    // hand.
    if (!file->open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return file->errorString();
    }
    m_file = std::move(file);
    return std::nullopt;
}

bool PrinterTarget::begin()
{
    if (m_painter.isActive())
        return true;
    // Without this, each further run of the document would try again and repeat the message.
    if (m_failed)
        return false;
    // A name set from outside is kept; one made here is replaced, so that the next document does
    // not overwrite the last.
    if (toFile() && (m_printer->outputFileName().isEmpty() || m_namedFile)) {
        m_printer->setOutputFileName(printer::newPdfPath());
        m_namedFile = true;
    }
    if (const std::optional<QString> reason = openFile()) {
        m_failed = true;
        fail(toFile() ? fileFailure(*reason) : printerFailure(*reason));
        return false;
    }
    m_writer = std::make_unique<QPdfWriter>(m_file.get());
    m_writer->setResolution(m_printer->resolution());
    // The writer would start the printable area on a whole pixel, a fraction of a screen pixel
    // off; the painter moves there exactly instead.
    QPageLayout layout = m_printer->pageLayout();
    // Read before the switch to full-page mode, in which the paint rectangle is the whole page. A
    // margin of 0.13 inch at 96 dots per inch gives 12.48 pixels.
    const QPointF corner = layout.paintRect(QPageLayout::Inch).topLeft() * m_printer->resolution();
    layout.setMode(QPageLayout::FullPageMode);
    m_writer->setPageLayout(layout);
    m_writer->setTitle(m_printer->docName());
    m_writer->setCreator(m_printer->creator());
    if (!m_painter.begin(m_writer.get())) {
        m_writer.reset();
        m_file.reset();
        m_failed = true;
        const QString reason = QStringLiteral("the PDF writer could not start");
        fail(toFile() ? fileFailure(reason) : printerFailure(reason));
        return false;
    }
    m_painter.translate(corner);
    m_page = 1;
    // The writer starts with one page ready; if page 1 is outside the range, that page is left for
    // the first one wanted.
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
    m_painter.drawText(QPointF(run.x * pixelsPerTwip, (run.y + ascent()) * pixelsPerTwip), run.text);
}

void PrinterTarget::lineBelowBottom()
{
    // Lines printed by the page start may themselves fall below the bottom; the flag keeps them
    // from starting yet another page.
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
            // With the range 2 to 3, page 2 uses the writer's first page and page 3 adds one.
            if (m_pdfPageTaken)
                m_writer->newPage();
            m_pdfPageTaken = true;
        }
    }
    resetPosition();
}

void PrinterTarget::EndDoc()
{
    resetPosition();
    if (!m_painter.isActive()) {
        m_failed = false;
        return;
    }
    // The painter has to end first: that completes the PDF, and only then can flush() and the
    // file's error tell whether all of it was written.
    m_painter.end();
    m_writer.reset();
    // A write that failed on the way (a full disk) shows in the file's error.
    std::optional<QString> failure;
    if (!m_file->flush() || m_file->error() != QFileDevice::NoError)
        failure = m_file->errorString();
    m_file->close();

    if (toFile()) {
        if (failure) {
            QFile::remove(m_printer->outputFileName());
            fail(fileFailure(*failure));
        } else {
            MsgBox(
                m_wording.saved + QLatin1Char('\n') + QDir::toNativeSeparators(m_printer->outputFileName()),
                vbInformation, m_wording.title);
        }
    } else if (failure) {
        fail(printerFailure(QStringLiteral("its print file could not be written (%1)").arg(*failure)));
    } else if (const std::optional<QString> refused = printer::submitJob(*m_printer, m_file->fileName())) {
        fail(printerFailure(*refused));
    }
    // This deletes a temporary print file, so it has to come after submitJob(), which waits for lp
    // to end.
    m_file.reset();
}

} // namespace platform
