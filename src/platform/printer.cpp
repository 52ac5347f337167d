#include "platform/printer.h"

#include "platform/clock.h"

#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPrinter>

#include <cmath>

namespace platform::printer {
namespace {
std::function<std::unique_ptr<QPrinter>()>& factory()
{
    static std::function<std::unique_ptr<QPrinter>()> f;
    return f;
}
} // namespace

std::unique_ptr<QPrinter> makePrinter()
{
    if (factory())
        return factory()();
    return std::make_unique<QPrinter>(QPrinter::HighResolution);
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

void setPrinterFactory(std::function<std::unique_ptr<QPrinter>()> f)
{
    factory() = std::move(f);
}

} // namespace platform::printer
