// The system printer as a print target: a document of pages drawn with QPainter into a PDF of the
// target's own, on the page layout chosen in the QPrinter. The surface is the page's printable
// area, so that the full-page test of a print run ends a page before its lines would leave the
// paper, and a line that would start below it goes on the next page. Fonts are measured at the
// screen's resolution, as on the preview's picture, so that a page has its lines and columns where
// the preview has them. The document starts with the first thing printed (or the first NewPage)
// and is made in memory; EndDoc hands it to the printer's queue through CUPS, or, when it goes to
// a PDF file (printing to a file, or no printer installed), saves it as order files are saved: a
// new file readable by its owner only, put in place whole, never written through a link or into
// a file that another name shares. What the clerk is to be told (where the file is or which
// printer took it, or what went wrong, with the printer or the file and the reason) goes to
// whoever prints, who shows it.
#pragma once

#include "platform/core/folder.h"
#include "platform/print/printer.h"
#include "platform/surface/printtarget.h"

#include <QBuffer>
#include <QPainter>

#include <functional>
#include <memory>
#include <optional>

class QPdfWriter;
class QPrinter;

namespace platform {

class PrinterTarget final : public PrintTarget
{
public:
    // How the target's messages name what it prints, and their title (empty: the application's).
    struct Wording
    {
        QString notPrinted = QStringLiteral("The pages were not printed");
        QString saved = QStringLiteral("The pages were saved as a PDF file:");
        QString title;
        // What is printed, as the line that says it went well names it: "Route sheet".
        QString what = QStringLiteral("Pages");
    };

    explicit PrinterTarget(std::unique_ptr<QPrinter> printer);
    // A document left open goes to the printer or its file when the target goes.
    ~PrinterTarget() override;

    // The printable width and height of the page, in twips.
    double Width() const override;
    double Height() const override;
    bool isPrinter() const override { return true; }
    void NewPage() override;
    void EndDoc() override;

    QPrinter& printer() const { return *m_printer; }
    void setWording(const Wording& wording) { m_wording = wording; }
    // What the target runs instead of NewPage where a line would start below the printable area:
    // a new page with whatever starts every page.
    void setPageStart(std::function<void()> start) { m_pageStart = std::move(start); }
    // The folder the order files go to, where a PDF file is named when none was chosen, and
    // which a PDF file chosen there is saved into (the current folder until it is set).
    void setFolder(const Folder& folder) { m_folder = folder; }
    // Where the clerk is told that the printout went well ("Route sheet saved as ...pdf", "Sent to
    // printer Front desk"): the status line of the window that printed it. Without it, a PDF
    // saved is told through setTell and a job taken by the queue is not said.
    void setDone(std::function<void(const QString&)> done) { m_done = std::move(done); }
    // Where the rest of what became of a document goes (failures, a PDF saved when there is no
    // setDone), for a box. The printer's queue answers once lp has, maybe after this target and
    // the window that printed have gone, so `tell` must need neither.
    void setTell(printer::Tell tell) { m_tell = std::move(tell); }

protected:
    const QPaintDevice* metricsDevice() const override;
    void putText(const Run& run) override;
    void putLine(double x1, double y1, double x2, double y2, LineStyle style) override;
    void lineBelowBottom() override;

private:
    bool toFile() const;
    // Starts the document if it is not under way; false when it cannot be printed.
    bool begin();
    void saveToFile(const QByteArray& pdf);
    // Whether the page being printed is one of those the clerk asked for.
    bool pageWanted() const;
    void tell(const QString& message, int style) const;
    QString fileFailure(const QString& reason) const;
    QString printerFailure(const QString& reason) const;
    static QString printerFailure(const Wording& wording, const QString& printerName, const QString& reason);

    std::unique_ptr<QPrinter> m_printer;
    Wording m_wording;
    printer::Tell m_tell;
    std::function<void()> m_pageStart;
    std::function<void(const QString&)> m_done;
    // The document under way, and the PDF writer on it.
    QBuffer m_document;
    std::unique_ptr<QPdfWriter> m_writer;
    QPainter m_painter;
    // The document's page being printed (from 1), and whether the PDF's current page already
    // holds a wanted one.
    int m_page = 0;
    bool m_pdfPageTaken = false;
    // A page start under way prints its own lines on its page, however short the page is.
    bool m_startingPage = false;
    // The PDF file was named here, so the next document gets a name of its own.
    bool m_namedFile = false;
    Folder m_folder = Folder::current();
    // The document could not be started; nothing more is tried until EndDoc.
    bool m_failed = false;
};

} // namespace platform
