// The printer's page size for the program itself: the print library is loaded with the printing
// module on the first call, not at start-up. Tests and benchmarks link the printer directly.
#include "platform/printer.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QPageSize>

#include <cmath>

namespace platform::printer {

QSize pageSizeTwips()
{
    using PageSize = void (*)(int*, int*);
    static const PageSize fromModule = [] {
        QLibrary module(QCoreApplication::applicationDirPath() + QStringLiteral("/stemledger_printing"));
        return reinterpret_cast<PageSize>(module.resolve("stemledgerPrinterPageSizeTwips"));
    }();
    if (fromModule) {
        int width = 0;
        int height = 0;
        fromModule(&width, &height);
        return QSize(width, height);
    }
    // Without the module there is no printer to ask: the page of a printer without settings.
    const QSizeF mm = QPageSize(QPageSize::A4).definitionSize();
    return QSize(static_cast<int>(std::lround(mm.width() * 1440.0 / 25.4)),
        static_cast<int>(std::lround(mm.height() * 1440.0 / 25.4)));
}

} // namespace platform::printer
