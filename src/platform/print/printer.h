// The system printer as the preview window knows it: its page size in whole twips, a QPrinter to
// print on, and the print dialog that chooses one. The page is the shop's paper: the default
// printer's default paper, or with no printer installed the paper of the locale's country
// (Letter where it measures in US units, A4 elsewhere); with no printer, a document goes to a PDF
// file. Tests replace the printer, to print to a PDF file of their own on a page size of their
// choosing, and the dialog, to choose without showing it.
#pragma once

#include "platform/core/folder.h"
#include "platform/core/notice.h"

#include <QPageSize>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>

class QPrintDialog;
class QPrinter;
class QWidget;

namespace platform::printer {

// What printing tells the clerk (a file name the print dialog refuses, where a PDF file went,
// why pages were not printed), handed to whoever prints, who shows it.
using Tell = std::function<void(const Notice& notice)>;

// The system's default printer on the shop's paper, or one whose output file is still to be
// chosen when none is installed. Nothing of the printer is read or made before the first call.
std::unique_ptr<QPrinter> makePrinter();

// The default printer's default paper; with none, Letter where the program's locale measures in
// US units and A4 elsewhere.
QPageSize shopPaper();

// The printer's page, whatever the target: width and height in whole twips, in its orientation.
QSize pageSizeTwips();

// A new PDF file in the folder, named after the moment of printing.
QString newPdfPath(const Folder& folder);

// The print dialog on the printer, which it sets up as the clerk chooses; false when the clerk
// cancels. A PDF file is proposed in the folder (where the order files go): pdfName when given,
// otherwise named after the printer's document: "12.28Smith.DAT" proposes "12.28Smith.pdf". A
// file name that is a symbolic link, a folder or anything but a plain file is refused, told
// through refused, before the dialog tries it, and the dialog stays open for another.
bool choosePrinter(
    QPrinter& printer, QWidget* parent, const Folder& folder, const QString& pdfName, const Tell& refused);

// Puts `proposed` into the print dialog's file box and refuses, told through refused, a file
// name that is not a plain file when the clerk accepts. Qt's dialog has no public way to either,
// so this reaches into the parts of Qt 6's Unix print dialog: its file box, the QLineEdit named
// "filename"; its one QDialogButtonBox, whose accepted() runs the private slot _q_checkFields(),
// which checks the file name and the options and accepts the dialog. False, with the dialog left
// as Qt made it, when any of them is missing (a test holds it true).
bool takeOverFileName(QPrintDialog& dialog, const QString& proposed, const Tell& refused);

// Replaces the system printer; an empty function restores it.
void setPrinterFactory(std::function<std::unique_ptr<QPrinter>()> factory);
// Replaces the print dialog; an empty function restores it.
void setPrintDialog(std::function<bool(QPrinter& printer)> dialog);

} // namespace platform::printer
