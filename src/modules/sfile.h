// The order check behind "checkinfo" and the order file writer behind "Proccess order", both on
// the snapshot the order form takes at the moment of the command. The check says what it found
// and the form shows it; the writer saves the file and tells the clerk of whatever went wrong.
// The reader behind "Open order..." gives the order of a file back, or tells the clerk why not.
#pragma once

#include "modules/ordersnapshot.h"
#include "platform/dialogs.h"
#include "platform/folder.h"

#include <QList>
#include <QString>

#include <optional>

namespace Sfile {

// One finding of the order check: the message, its style and title, and the control (by its
// object name) that gets the focus afterwards; `reveal` shows that control first.
struct CheckProblem
{
    QString message;
    int style = platform::vbOKOnly;
    QString title;
    QString focus;
    bool reveal = false;
};

// The fixed chain of field tests: the first empty required field. A missing wire detail is one
// finding and the chain goes on, so there may be two, in the order the clerk is to get them.
QList<CheckProblem> CheckOrderInfo(const OrderSnapshot& order);
std::optional<CheckProblem> CheckWireInfo(const OrderSnapshot& order);
std::optional<CheckProblem> CheckDiscountAmount(const OrderSnapshot& order);

// Writes the order as a text file into the orders folder; true when the file was written (also
// when the system could not confirm that it is on the disk), false when the clerk was told it
// was not.
bool WriteOrderFile(const OrderSnapshot& order, const platform::Folder& folder);

// Reads the order file at path; when it cannot be read or is not a whole order file, the clerk
// is told why (the file, the line, what belongs there) and there is no order.
std::optional<OrderSnapshot> ReadOrderFile(const QString& path);

} // namespace Sfile
