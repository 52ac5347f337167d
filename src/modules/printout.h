// A printout as the paper run takes it: its lines, laid out on a print surface from the data they
// print, and what the run says of it. The run (the print dialog, the page header on every sheet
// where the window printing has one, the end of the document, the hand-over to lp, the messages)
// is the same for every printout (forms/paperrun.h); a new printout is a layout file with a
// function that makes its Printout, and a menu command that hands it to the run.
#pragma once

#include <QString>

#include <functional>

namespace platform {
class PrintSurface;
}
struct OrderSnapshot;

struct Printout
{
    // The print job's name, by which the clerk finds the job in the queue and the PDF proposed.
    QString jobName;
    // The PDF file's name proposed in the print dialog; empty: the job's name without what
    // follows its last dot, and ".pdf".
    QString pdfName;
    // How the run's messages name what it prints: when it was not printed, and when it was saved
    // as a PDF file.
    QString notPrinted;
    QString saved;
    // What it is, as the status line names it when it went well: "Route sheet saved as ...pdf".
    QString what;
    // Prints the printout's lines below whatever stands on the surface (the page header). A
    // printout printed under a page header never starts a page; one printed without lays out
    // its sheets itself, from the top of the first.
    std::function<void(platform::PrintSurface&)> print;
};

// The payment card number field as a printout prints it on this surface: masked on paper (and in a
// PDF), which goes to the designer and the driver (orderfile::maskedCardField); as typed on the
// preview, which is the clerk's own. Every printout prints that field through this.
QString cardNumberOn(const platform::PrintSurface& surface, const QString& text);
// Any other field but the phones, as a printout prints it on this surface: a card number typed
// into it (the special instructions, the card, a name) masked on paper
// (orderfile::maskedCardNumbers), as typed on the preview. Every printout prints its texts
// through this.
QString textOn(const platform::PrintSurface& surface, const QString& text);
// The order as a printout prints it on this surface: on paper with every card number masked, the
// card field by its rule and every other text field but the phones by textOn's; as typed on the
// preview.
OrderSnapshot orderOn(const platform::PrintSurface& surface, const OrderSnapshot& order);
