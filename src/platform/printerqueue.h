// What the program asks of CUPS itself, where Qt gives no answer: the default printer's default
// paper (a new QPrinter starts on A4 whatever paper the printer holds), and handing a finished
// print file to a printer's queue with the queue's verdict (Qt's own print engine submits its jobs
// without reading whether CUPS took them). Both talk to the CUPS server the environment names
// (CUPS_SERVER, client.conf), or the local one.
#pragma once

#include <QPageSize>
#include <QString>

#include <optional>

class QPrinter;

namespace platform::printer {

// The default media of the default destination; nothing when there is none (no printer
// installed, or no CUPS server to ask).
std::optional<QPageSize> defaultMedia();

// Hands the PDF file to the queue of the printer chosen in the QPrinter, with the options the
// print dialog set there (paper, copies, sides, and the CUPS options of its other tabs) and the
// document's name as the job's title. Nothing when the queue took the job; otherwise the reason,
// in words for the clerk.
std::optional<QString> submitJob(const QPrinter& printer, const QString& pdfFile);

} // namespace platform::printer
