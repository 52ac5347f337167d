// The system printer as the preview window knows it: its page size in whole twips, and a QPrinter
// to print on. With no printer installed, QPrinter's own default page stands in for the
// printer's, and a document goes to a new PDF file in the current directory (the directory the
// order files go to). Tests replace the printer, to print to a PDF file of their own on a page
// size of their choosing.
#pragma once

#include <QSize>
#include <QString>

#include <functional>
#include <memory>

class QPrinter;

namespace platform::printer {

// The system's default printer, or one whose output file is still to be chosen when none is
// installed. Nothing of the printer is read or made before the first call.
std::unique_ptr<QPrinter> makePrinter();

// The printer's page, whatever the target: width and height in whole twips, in its orientation.
QSize pageSizeTwips();

// A new PDF file in the current directory, named after the moment of printing.
QString newPdfPath();

// Replaces the system printer; an empty function restores it.
void setPrinterFactory(std::function<std::unique_ptr<QPrinter>()> factory);

} // namespace platform::printer
