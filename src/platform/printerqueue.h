// Handing a finished print file to a printer's queue, with the queue's verdict: Qt's own print
// engine submits its jobs without reading whether CUPS took them. The file goes through CUPS's
// own command-line client, lp, which talks to the CUPS server the environment names
// (CUPS_SERVER, client.conf), or the local one, and says why a job was not taken.
#pragma once

#include <QString>

#include <optional>

class QPrinter;

namespace platform::printer {

// Hands the PDF file to the queue of the printer chosen in the QPrinter, with the options the
// print dialog set there (paper, copies, sides, and the CUPS options of its other tabs) and the
// document's name as the job's title. Nothing when the queue took the job; otherwise the reason,
// in words for the clerk.
std::optional<QString> submitJob(const QPrinter& printer, const QString& pdfFile);

} // namespace platform::printer
