// The order check behind "checkinfo" and the order file writer behind "Proccess order", both on
// the snapshot the order form takes at the moment of the command. Each returns what the clerk must
// be told (platform::Notice), and the form shows it: the check what it found, the writer whatever
// went wrong. The reader behind "Open order..." gives the order of a file back, or why not. An
// order file's name (the day without the year, the customer) is reached by other orders too, so
// the form tells the writer which file is the order's own, and the writer asks the form (a
// callback the form answers, through the clerk) before it replaces any other.
#pragma once

#include "orderfile/ordersnapshot.h"
#include "platform/core/folder.h"
#include "platform/core/notice.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace Sfile {

// The fixed chain of field tests: the first empty required field. A missing wire detail is one
// finding and the chain goes on, so there may be two, in the order the clerk is to get them.
QList<platform::Notice> CheckOrderInfo(const OrderSnapshot& order);
std::optional<platform::Notice> CheckWireInfo(const OrderSnapshot& order);
std::optional<platform::Notice> CheckDiscountAmount(const OrderSnapshot& order);

// The order file that the order on the form was last written to or opened from, known by its
// bytes, so that the file at its name is told from one that another order, another counter or
// another year has put there since. None for an order not yet written.
class OwnFile
{
public:
    OwnFile() = default;
    OwnFile(const QByteArray& bytes, const QString& name)
        : m_bytes(bytes)
        , m_name(name)
    { }
    // Whether these are the bytes of the order's own file.
    bool holds(const QByteArray& bytes) const { return m_bytes && *m_bytes == bytes; }
    // The file's bytes; empty when there is none.
    QByteArray bytes() const { return m_bytes.value_or(QByteArray()); }
    // The file's name in its folder ("6.24Smith.DAT"), the order's name in the shop; empty when
    // there is none.
    const QString& name() const { return m_name; }

private:
    std::optional<QByteArray> m_bytes;
    QString m_name;
};

// The question before another order's file is replaced, as the form puts it to the clerk; true
// to replace the file.
using ReplaceQuestion = std::function<bool(const QString& prompt, const QString& title)>;

// The clerk's answer to that question where the order may also be saved beside the other file.
enum class Answer { Replace, SaveAs, Keep };
// The question with the first free name beside the file's own ("6.25Smith 2.DAT": the customer
// text and " 2", " 3", ...), which SaveAs takes; empty when none is free.
using SaveAsQuestion
    = std::function<Answer(const QString& prompt, const QString& title, const QString& freeName)>;

// What a save did: the name it wrote or meant to write (empty when the customer text makes
// none); the file that is now the order's own when the file was written (also when the
// system could not confirm that it is on the disk), none when nothing was written (the clerk kept
// the other file, or is told why not); and what the clerk is told.
struct WriteResult
{
    // The file's name, from the day the save took it ("6.25Smith.DAT", or the free name saved
    // as), also when nothing was written; empty when the customer gives the order no name.
    QString fileName;
    std::optional<OwnFile> written;
    // That the folder does not keep the file owner-only (a share's own setting): the program
    // tells it once while it runs, at the first order saved there, before the notice.
    std::optional<platform::Notice> sharedFolder;
    std::optional<platform::Notice> notice;
};

// Writes the order as a text file into the orders folder, which must be open (a folder that could
// not be opened refuses the order: OrdersFolderUnavailable). A plain file already at the name is
// replaced without a question only when it is `own`; any other only when mayReplace, asked with
// what can be told of that file, says so. A link or a folder at the name is refused without a
// question. The card line is written masked when the shop keeps the last four digits alone, and
// over a file whose card line is masked with the same last four (a card charged already); the
// order replaced (Replace answered) has its status file moved aside first.
// How the shop keeps card numbers in its order files: whole until the card is charged, or only
// their last four digits from the first save (the card line as paper shows it).
enum class CardNumbers { WholeUntilCharged, LastFourOnly };
WriteResult WriteOrderFile(const OrderSnapshot& order, const platform::Folder& folder, const OwnFile& own,
    const ReplaceQuestion& mayReplace, CardNumbers cardNumbers = CardNumbers::WholeUntilCharged);
// The same, where the clerk may also answer SaveAs: the order is then saved under the free name
// offered, without a change to its customer text (or under the next free one, when another
// counter takes that name meanwhile). A name given as `name` is written in place of the day's
// name (the file an earlier SaveAs wrote, saved again).
WriteResult WriteOrderFile(const OrderSnapshot& order, const platform::Folder& folder, const OwnFile& own,
    const SaveAsQuestion& question, const QString& name = QString(),
    CardNumbers cardNumbers = CardNumbers::WholeUntilCharged);
// The first name of "6.25Smith 2.DAT", "6.25Smith 3.DAT", ... that holds no file in the folder;
// empty when none of the first hundred is free.
QString firstFreeName(const platform::Folder& folder, const QDate& today, const QString& customer);

// Removes the temporary copies that saves killed before their rename left in the folder (never
// on a save's own path: the form runs it in the background). What the clerk must be told of the
// copies that stay, each holding a card number; nothing when none does.
std::optional<platform::Notice> SweepTemporaries(const platform::Folder& folder);

// The orders folder could not be opened (a share not mounted yet): at start-up, when it is named,
// and at a save, which it refuses.
platform::Notice OrdersFolderUnavailable(const platform::Folder& folder, bool atSave);
// The orders folder's path no longer names the folder the program holds, at a save, which it
// refuses: another file system was mounted over it (covered), or the mount it was on went away.
platform::Notice OrdersFolderNotThere(const platform::Folder& folder, bool covered);
// The user's settings could not be read at start: no orders folder is remembered this run.
platform::Notice SettingsUnreadable(const QString& problem);
// The folder the clerk chose is the orders folder from now on, but the next start will not know
// it.
platform::Notice FolderNotRemembered(const platform::Folder& chosen, const QString& problem);
// A folder the clerk chose that cannot be opened; the orders folder stays the one named kept.
platform::Notice ChosenFolderUnavailable(const platform::Folder& chosen, const platform::Folder& kept);

// An order read from its file, and that file.
struct OpenedOrder
{
    OrderSnapshot order;
    OwnFile file;
};

// The order of a file, or, when the file cannot be read or is not a whole order file, no order
// and why (the file, the line, what belongs there).
struct ReadResult
{
    std::optional<OpenedOrder> opened;
    std::optional<platform::Notice> notice;
};

// Reads the order file at path; its messages name it shownAs (the path when empty) and say what
// stays on the form: the order it holds, or none (formHoldsAnOrder false).
ReadResult ReadOrderFile(
    const QString& path, const QString& shownAs = QString(), bool formHoldsAnOrder = true);
// Reads the order file of that name in the folder, never through a link.
ReadResult ReadOrderFileAt(
    const platform::Folder& folder, const QByteArray& name, bool formHoldsAnOrder = true);

} // namespace Sfile
