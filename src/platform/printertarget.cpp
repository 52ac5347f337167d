#include "platform/printertarget.h"

#include "platform/dialogs.h"
#include "platform/printer.h"

#include <QDir>
#include <QPrinter>

namespace platform {

PrinterTarget::PrinterTarget(std::unique_ptr<QPrinter> printer)
    : m_printer(std::move(printer))
{ }

// A document left open goes to the printer when the target goes.
PrinterTarget::~PrinterTarget() = default;

const QPaintDevice* PrinterTarget::metricsDevice() const
{
    return m_printer.get();
}

double PrinterTarget::Height() const
{
    return m_printer->pageLayout().paintRectPixels(1440).height();
}

bool PrinterTarget::begin()
{
    if (m_painter.isActive())
        return true;
    if (m_failed)
        return false;
    if (m_printer->outputFormat() == QPrinter::PdfFormat
        && (m_printer->outputFileName().isEmpty() || m_namedFile)) {
        m_printer->setOutputFileName(printer::newPdfPath());
        m_namedFile = true;
    }
    if (!m_painter.begin(m_printer.get())) {
        m_failed = true;
        MsgBox(m_printer->outputFormat() == QPrinter::PdfFormat
                ? QStringLiteral("The pages could not be printed: the file %1 could not be written.")
                      .arg(QDir::toNativeSeparators(m_printer->outputFileName()))
                : QStringLiteral("The pages could not be printed on %1.").arg(m_printer->printerName()),
            vbCritical);
        return false;
    }
    return true;
}

void PrinterTarget::putText(const Run& run)
{
    if (run.y >= Height() || !begin())
        return;
    m_painter.setFont(currentFont());
    m_painter.setPen(Qt::black);
    const double pixelsPerTwip = m_printer->resolution() / 1440.0;
    m_painter.drawText(QPointF(run.x * pixelsPerTwip, (run.y + ascent()) * pixelsPerTwip), run.text);
}

void PrinterTarget::NewPage()
{
    if (begin())
        m_printer->newPage();
    resetPosition();
}

void PrinterTarget::EndDoc()
{
    if (!m_painter.isActive()) {
        m_failed = false;
        resetPosition();
        return;
    }
    const bool done = m_painter.end();
    resetPosition();
    const bool toFile = m_printer->outputFormat() == QPrinter::PdfFormat;
    const QString file = QDir::toNativeSeparators(m_printer->outputFileName());
    if (!done)
        MsgBox(toFile ? QStringLiteral("The pages could not be printed: the file %1 could not be written.")
                            .arg(file)
                      : QStringLiteral("The pages could not be printed."),
            vbCritical);
    else if (toFile)
        MsgBox(QStringLiteral("The pages were saved as a PDF file:\n%1").arg(file), vbInformation);
}

} // namespace platform
