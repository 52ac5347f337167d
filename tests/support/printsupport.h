// What the preview and printing tests share: a printer that writes a PDF file on a chosen page,
// the text and the words of a PDF (poppler's pdftotext and pdfinfo), and opening and closing
// the preview as the clerk does.
#pragma once

#include <QList>
#include <QPageSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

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
void restoreSystemPrinter();

int pdfPageCount(const QString& path);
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

// Clicks "Print form" on the order form; the preview, shown and active, or nullptr.
forms::frmPicture* openPreview(forms::frmmain* order);
// Closes the preview first (its closing brings up an order form), then every other window.
void closeAll();

// The start and end of each preview test: the test support installed and every printer writing
// pages.pdf in a folder of the test's own; then every window closed and the system printer back.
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
