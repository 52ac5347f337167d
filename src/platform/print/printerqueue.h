// Handing a finished print document to a printer's queue, with the queue's verdict: Qt's own print
// engine submits its jobs without reading whether CUPS took them. The document goes through CUPS's
// own command-line client, lp, which talks to the CUPS server the environment names (CUPS_SERVER,
// client.conf), or the local one, and says why a job was not taken. lp reads the document from
// its standard input, so that no print file of it exists anywhere, and it runs beside the program:
// a busy or distant server holds up neither window. While a job is being handed over, the mouse
// pointer shows that the program is busy. A job still under way when the program's last window
// closes is finished before the program ends, and its verdict still given.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

class QPrinter;

namespace platform::printer {

// What became of a job: nothing when the queue took it; otherwise the reason, in words for the
// clerk.
using JobVerdict = std::function<void(const std::optional<QString>& refusal)>;

// Hands the PDF document to the queue of the printer chosen in the QPrinter, with the options the
// print dialog set there (paper, copies, sides, and the CUPS options of its other tabs) and the
// document's name as the job's title. Returns at once; the verdict comes once lp has answered.
// Everything of the printer is read here, so it may go as soon as this returns.
void submitJob(const QPrinter& printer, const QByteArray& pdf, JobVerdict verdict);

// How many jobs are still being handed over.
int jobsBeingHandedOver();
// Waits, without the event loop, until every job has been handed over and its verdict given.
void finishHandingOver();

} // namespace platform::printer
