// The order check behind "checkinfo" and the order file writer behind "Proccess order", both on
// the snapshot the order form takes at the moment of the command. The check says what it found
// and the form shows it; the writer saves the file and tells the clerk of whatever went wrong.
// The reader behind "Open order..." gives the order of a file back, or tells the clerk why not.
// An order file's name (the day without the year, the customer) is reached by other orders too,
// so the form tells the writer which file is the order's own, and the writer has the form ask the
// clerk before it replaces any other.
#pragma once

#include "modules/ordersnapshot.h"
#include "platform/dialogs.h"
#include "platform/folder.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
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

// The order file that the order on the form was last written to or opened from, known by its
// bytes, so that the file at its name is told from one that another order, another counter or
// another year has put there since. None for an order not yet written.
class OwnFile
{
public:
    OwnFile() = default;
    explicit OwnFile(const QByteArray& bytes)
        : m_bytes(bytes)
    { }
    // Whether these are the bytes of the order's own file.
    bool holds(const QByteArray& bytes) const { return m_bytes && *m_bytes == bytes; }
    // The file's bytes; empty when there is none.
    QByteArray bytes() const { return m_bytes.value_or(QByteArray()); }

private:
    std::optional<QByteArray> m_bytes;
};

// The question before another order's file is replaced, as the form puts it to the clerk; true
// to replace the file.
using ReplaceQuestion = std::function<bool(const QString& prompt, const QString& title)>;

// Writes the order as a text file into the orders folder. A plain file already at the name is
// replaced without a question only when it is `own`; any other only when mayReplace, asked with
// what can be told of that file, says so. A link or a folder at the name is refused without a
// question. Gives the file that is now the order's own when the file was written (also when the
// system could not confirm that it is on the disk); none when nothing was written: the clerk
// kept the other file, or was told why not.
std::optional<OwnFile> WriteOrderFile(const OrderSnapshot& order, const platform::Folder& folder,
    const OwnFile& own, const ReplaceQuestion& mayReplace);

// An order read from its file, and that file.
struct OpenedOrder
{
    OrderSnapshot order;
    OwnFile file;
};

// Reads the order file at path; when it cannot be read or is not a whole order file, the clerk
// is told why (the file, the line, what belongs there) and what stays on the form (the order it
// holds, or none), and there is no order.
std::optional<OpenedOrder> ReadOrderFile(const QString& path, bool formHoldsAnOrder);

} // namespace Sfile
