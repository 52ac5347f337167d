#include "forms/paperrun.h"

#include "platform/print/printer.h"
#include "platform/print/printertarget.h"
#include "platform/session/dialogs.h"

#include <QPrinter>

namespace forms {

void showPrintOutcome(const platform::Notice& outcome)
{
    platform::MsgBox(outcome);
}

bool printOnPaper(const Printout& printout, const platform::Folder& folder, QWidget* parent,
    const std::function<void(platform::PrintTarget&)>& pageHeader)
{
    std::unique_ptr<QPrinter> printer = platform::printer::makePrinter();
    printer->setDocName(printout.jobName);
    if (!platform::printer::choosePrinter(*printer, parent, folder, printout.pdfName, showPrintOutcome))
        return false;

    platform::PrinterTarget paper(std::move(printer));
    paper.setFolder(folder);
    paper.setWording({ printout.notPrinted, printout.saved, platform::programTitle() });
    paper.setTell(showPrintOutcome);
    if (pageHeader) {
        paper.setPageStart([&paper, &pageHeader] {
            paper.NewPage();
            pageHeader(paper);
        });
        pageHeader(paper);
    }
    printout.print(paper);
    paper.EndDoc();
    return true;
}

} // namespace forms
