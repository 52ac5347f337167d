// The printing module of the program: the system printer's page size, read through Qt's print
// support. The program loads this module only when the preview first asks for the page, so
// that starting the order form does not load the print library.
#include "platform/printer.h"

#include <QtGlobal>

extern "C" Q_DECL_EXPORT void stemledgerPrinterPageSizeTwips(int* width, int* height)
{
    const QSize page = platform::printer::pageSizeTwips();
    *width = page.width();
    *height = page.height();
}
