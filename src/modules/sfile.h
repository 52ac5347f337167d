// The order check behind "checkinfo" and the order file writer behind "Proccess order", both on
// the snapshot the order form takes at the moment of the command. The check says what it found
// and the form shows it; the writer saves the file and tells the clerk of whatever went wrong.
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

// Writes the order as a text file into the orders folder.
void WriteOrderFile(const OrderSnapshot& order, const platform::Folder& folder);

} // namespace Sfile
