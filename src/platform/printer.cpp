#include "platform/printer.h"

#include "platform/clock.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <cmath>

namespace platform::printer {
namespace {
std::function<std::unique_ptr<QPrinter>()>& factory()
{
    static std::function<std::unique_ptr<QPrinter>()> f;
    return f;
}

std::function<bool(QPrinter&)>& dialogReplacement()
{
    static std::function<bool(QPrinter&)> d;
    return d;
}

QString proposedPdfPath(const QString& docName)
{
    QString stem = docName;
    const qsizetype dot = stem.lastIndexOf(QLatin1Char('.'));
    if (dot > 0)
        stem.truncate(dot);
    // A customer's name may hold a slash, which would make a folder of it.
    stem.replace(QLatin1Char('/'), QLatin1Char('-'));
    return QDir::current().absoluteFilePath(stem + QStringLiteral(".pdf"));
}
} // namespace

std::unique_ptr<QPrinter> makePrinter()
{
    if (factory())
        return factory()();
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setPageSize(shopPaper());
    return printer;
}

QPageSize shopPaper()
{
    // Qt's CUPS support is loaded here, at the first question about a printer, not at start-up.
    const QPageSize media = QPrinterInfo::defaultPrinter().defaultPageSize();
    if (media.isValid())
        return media;
    return QPageSize(
        clock::locale().measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter : QPageSize::A4);
}

QSize pageSizeTwips()
{
    const QPageLayout layout = makePrinter()->pageLayout();
    // From the page size's own definition: the layout keeps whole points, which would make A4
    // 11900 x 16840 twips instead of 11906 x 16838, and other units are rounded to 0.01.
    const QPageSize page = layout.pageSize();
    QSizeF twips;
    switch (page.definitionUnits()) {
    case QPageSize::Millimeter:
        twips = page.definitionSize() * (1440.0 / 25.4);
        break;
    case QPageSize::Inch:
        twips = page.definitionSize() * 1440.0;
        break;
    default:
        twips = page.size(QPageSize::Point) * 20.0;
        break;
    }
    if (layout.orientation() == QPageLayout::Landscape)
        twips.transpose();
    return QSize(static_cast<int>(std::lround(twips.width())), static_cast<int>(std::lround(twips.height())));
}

QString newPdfPath()
{
    const QString stem = QStringLiteral("Stemledger print ")
        + platform::clock::now().toString(QStringLiteral("yyyy-MM-dd hh.mm.ss"));
    QString path = QDir::current().absoluteFilePath(stem + QStringLiteral(".pdf"));
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = QDir::current().absoluteFilePath(QStringLiteral("%1 (%2).pdf").arg(stem).arg(n));
    return path;
}

bool choosePrinter(QPrinter& printer, QWidget* parent)
{
    if (dialogReplacement())
        return dialogReplacement()(printer);
    QPrintDialog dialog(&printer, parent);
    // Qt proposes a PDF file in the current directory only when that lies in the home folder
    // (and names it after the document only on X11), so the dialog's file name is set here. Its
    // box has no other way in; without it, Qt's own proposal stands.
    if (auto* fileName = dialog.findChild<QLineEdit*>(QStringLiteral("filename")))
        fileName->setText(proposedPdfPath(printer.docName()));
    return dialog.exec() == QDialog::Accepted;
}

void setPrinterFactory(std::function<std::unique_ptr<QPrinter>()> f)
{
    factory() = std::move(f);
}

void setPrintDialog(std::function<bool(QPrinter&)> dialog)
{
    dialogReplacement() = std::move(dialog);
}

} // namespace platform::printer
