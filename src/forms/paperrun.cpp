#include "forms/paperrun.h"

#include "platform/print/printer.h"
#include "platform/print/printertarget.h"
#include "platform/session/dialogs.h"

#include <QPointer>
#include <QPrinter>
#include <QStatusBar>

namespace forms {

void showPrintOutcome(const platform::Notice& outcome)
{
    platform::MsgBox(outcome);
}

bool printOnPaper(const Printout& printout, const platform::Folder& folder, QWidget* parent,
    const std::function<void(platform::PrintTarget&)>& pageHeader, const QString& note)
{
    std::unique_ptr<QPrinter> printer = platform::printer::makePrinter();
    printer->setDocName(printout.jobName);
    if (!platform::printer::choosePrinter(*printer, parent, folder, printout.pdfName, showPrintOutcome)) {
        returnTo(parent ? parent->window() : nullptr);
        return false;
    }

    platform::PrinterTarget paper(std::move(printer));
    paper.setFolder(folder);
    paper.setWording({ printout.notPrinted, printout.saved, platform::programTitle(), printout.what });
    paper.setTell(showPrintOutcome);
    // What went well is said in the status line of the window that printed, not in a box that
    // would take the next keys typed; a window without one says it in a box.
    QWidget* window = parent ? parent->window() : nullptr;
    QStatusBar* bar = window ? window->findChild<QStatusBar*>() : nullptr;
    if (bar) {
        paper.setDone([bar = QPointer<QStatusBar>(bar), note](const QString& text) {
            if (bar)
                bar->showMessage(note.isEmpty() ? text : text + QStringLiteral("; ") + note);
        });
        if (!note.isEmpty())
            bar->showMessage(note);
    }
    if (pageHeader) {
        paper.setPageStart([&paper, &pageHeader] {
            paper.NewPage();
            pageHeader(paper);
        });
        pageHeader(paper);
    }
    printout.print(paper);
    paper.EndDoc();
    returnTo(window);
    return true;
}

void returnTo(QWidget* window)
{
    // The dialog and the boxes have no say in which window the next keys go to: the one that
    // printed, whatever another window did meanwhile.
    if (!window)
        return;
    window->raise();
    window->activateWindow();
}

} // namespace forms
