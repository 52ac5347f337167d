// What the preview and printing tests share: a printer that writes a PDF file on a chosen page,
// a print dialog that chooses without showing itself, a machine without printers, the text, the
// words, the facts and the pixels of a PDF (poppler's pdftotext, pdfinfo and pdftoppm), and opening
// and closing the preview as the clerk does. The order they print is the wire sample
// (orderfixtures::Sample::Wire).
#pragma once

#include <QImage>
#include <QList>
#include <QPageSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

class QPrinter;

namespace forms {
class frmmain;
class frmPicture;
} // namespace forms

namespace printsupport {

// US Letter, 12240 x 15840 twips.
QPageSize letter();
// A page of the given size in twips.
QPageSize pageTwips(int width, int height);

// Every printer made from now on writes the PDF file at path (and stands on the given page).
void usePdfPrinter(const QString& path, const QPageSize& page = letter());
// The print dialog is this function from now on: it sets up the printer as the clerk would and
// says whether the clerk pressed Print.
void usePrintDialog(std::function<bool(QPrinter&)> dialog);
// The system printer and the print dialog back.
void restoreSystemPrinter();
// Points the process at a CUPS server that is not there, as on a machine without CUPS: no
// printer. Only before anything in the process has asked CUPS, which keeps the first server.
void useNoCupsServer(const QString& folder);

int pdfPageCount(const QString& path);
// What pdfinfo says of a field ("Title", "Page size").
QString pdfInfo(const QString& path, const QString& field);
// The page rendered in grey at the given resolution.
QImage pdfPageImage(const QString& path, int page, int dpi);
// Each page's text as laid out on it, blanks and all; empty lines of the page are kept.
QStringList pdfPages(const QString& path);

struct PdfWord
{
    QString text;
    int page = 0;
    // In points from the page's top left corner.
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};
QList<PdfWord> pdfWords(const QString& path);

// The card number of orderfixtures::order(orderfixtures::Sample::Wire), and how paper shows it.
extern const QString CardNumber;
extern const QString CardNumberOnPaper;
// The lines of the preview as paper shows them: the sample order's card number masked.
QStringList asOnPaper(QStringList previewLines);

// Waits until every print job has been handed over to CUPS and its verdict given; false after
// half a minute.
bool waitForPrintJobs();

// The lines that hold anything, each with its runs of blanks made one: a printed page as words.
QStringList nonEmptySimplified(const QStringList& lines);

// Clicks "Print form" on the order form; the preview, shown and active, or nullptr.
forms::frmPicture* openPreview(forms::frmmain* order);
// Closes the preview first (its closing brings up an order form), then every other window.
void closeAll();

// The start and end of each preview test: the test support installed and every printer writing
// pages.pdf in a folder of the test's own; then every window closed, every print job handed over
// and the system printer back.
class PreviewFixture
{
public:
    bool start();
    void finish();
    // A file in the test's folder.
    QString path(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

} // namespace printsupport
