// The paper run every printout goes through, from whichever window prints it: the job named, the
// printer chosen in the print dialog (a PDF proposed in the orders folder), the printout laid out
// on the printer with the window's page header on every sheet when it has one, the end of the
// document and the hand-over to the printer's queue or the PDF file's save, and the clerk told of
// what went wrong (what the print dialog and platform::PrinterTarget return, shown here in a box),
// or, in the window's status line, that it went well; the focus back in that window.
#pragma once

#include "modules/printout.h"
#include "platform/core/folder.h"
#include "platform/core/notice.h"

#include <functional>

class QWidget;

namespace platform {
class PrintTarget;
}

namespace forms {

// How the paper run tells the clerk what went wrong with a document: a message box of its own.
// The printer's queue answers once lp has, maybe after the window that printed has gone.
void showPrintOutcome(const platform::Notice& outcome);

// Puts the printout on paper, the print dialog in front of parent. A page header, when given,
// prints at the top of every sheet before the printout's lines; without one the printout lays out
// its own sheets. The note (what was left out, and why) stands in the window's status line after
// the run, after the line that says it went well. False when the clerk cancelled the print dialog.
// Afterwards the focus is back in parent's window.
bool printOnPaper(const Printout& printout, const platform::Folder& folder, QWidget* parent,
    const std::function<void(platform::PrintTarget&)>& pageHeader = {}, const QString& note = {});

// Brings the window forward with the focus where it was in it.
void returnTo(QWidget* window);

} // namespace forms
