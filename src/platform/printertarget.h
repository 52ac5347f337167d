// The system printer as a print target: a document of pages printed with QPainter on a QPrinter.
// The surface is the page's printable area, so that the full-page test of a print run ends a page
// before its lines would leave the paper. The document starts with the first thing printed (or
// the first NewPage) and ends with EndDoc, which hands it to the printer; when it went to a PDF
// file (no printer installed), the clerk is told where the file is.
#pragma once

#include "platform/printtarget.h"

#include <QPainter>

#include <memory>

class QPrinter;

namespace platform {

class PrinterTarget final : public PrintTarget
{
public:
    explicit PrinterTarget(std::unique_ptr<QPrinter> printer);
    ~PrinterTarget() override;

    // The printable height of the page, in twips.
    double Height() const override;
    bool isPrinter() const override { return true; }
    void NewPage() override;
    void EndDoc() override;

    QPrinter& printer() const { return *m_printer; }

protected:
    const QPaintDevice* metricsDevice() const override;
    void putText(const Run& run) override;

private:
    // Starts the document if it is not under way; false when it cannot be printed.
    bool begin();

    std::unique_ptr<QPrinter> m_printer;
    QPainter m_painter;
    // The PDF file was named here, so the next document gets a name of its own.
    bool m_namedFile = false;
    // The document could not be started; nothing more is tried until EndDoc.
    bool m_failed = false;
};

} // namespace platform
