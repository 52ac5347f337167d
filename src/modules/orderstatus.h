// Where an order is: made, out with a driver, delivered, not delivered, picked up, confirmed to the
// florist who wired it in, cancelled, or reopened (the last of those taken back). Each event is one
// line in a small text file beside the order file, named after it ("6.25Smith.DAT" has
// "6.25Smith.DAT.status"); the order file itself is never touched for a status. The lines are only
// ever added, each save of the file being the whole file written again with the order's lossless
// save: two counters marking one order at the same moment both keep their event, the second one
// reading the file again and adding its line to what it finds.
//
// A line is UTF-8 text ending in LF, its fields separated by tabs: the time (ISO 8601 with the
// zone, "2026-06-25T13:20:00-04:00"), the event ("made", "out", "delivered", "not delivered",
// "picked up", "confirmed", "cancelled", "reopened", and the notes "charged" and "reminded"), the
// clerk's initials, the note (the driver's initials for "out", how for "delivered", why for "not
// delivered" and "cancelled", whom for "confirmed") and, for "delivered", who received the
// flowers. A tab, a line break or a backslash in a text is written \t, \n, \r or \\. Trailing
// empty fields may be left off. A file with anything else in it is not a status file: it is named
// unreadable with the line and the reason, and never written over.
//
// The progress events decide the order's status; "reopened" takes back the last one still in
// force (its line stays). The notes are shown in the history, never as the status, and "reopened"
// passes them by. One table (refusal()) says which progress event may follow which for each kind
// of order, and why not.
//
// A status file of 16 MiB or more, a symbolic link, a named pipe, a folder or anything else but a
// plain file at the name is refused as what it is: never followed, opened or read whole.
#pragma once

#include "platform/core/folder.h"
#include "platform/core/readfile.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>

#include <optional>

namespace orderstatus {

enum class Event {
    Made,
    Out,
    Delivered,
    NotDelivered,
    PickedUp,
    Confirmed,
    Cancelled,
    Reopened,
    Charged,
    Reminded,
};

// The order's status: the last progress event in force, or Taken when none is.
enum class Status {
    Taken,
    Made,
    Out,
    Delivered,
    NotDelivered,
    PickedUp,
    Confirmed,
    Cancelled,
};

// The event's word in the file ("not delivered") and its caption for the clerk ("Not delivered").
QString eventWord(Event event);
QString eventCaption(Event event);
std::optional<Event> eventOfWord(const QString& word);
// Whether the event decides the status (every event but the notes "charged" and "reminded").
bool isProgress(Event event);
QString statusCaption(Status status);

// What the table needs to know of an order: whether it is a pickup (no delivery address), wired
// out to another florist (who makes and delivers it) or wired in from one (who is owed a
// confirmation of the delivery).
struct OrderKind
{
    bool pickup = false;
    bool wiredOut = false;
    bool wiredIn = false;
};
// From the order's contact type (its position: 2 wire in, 3 and 4 wire out) and delivery address.
OrderKind kindOf(int contactType, const QString& deliveryAddress);

struct Line
{
    QDateTime time;
    Event event = Event::Made;
    QString initials;
    QString note;
    QString receivedBy;
    bool operator==(const Line& o) const
    {
        return time == o.time && event == o.event && initials == o.initials && note == o.note
            && receivedBy == o.receivedBy;
    }
};

// The progress event in force after the lines (the reopened ones taken back), if any.
std::optional<Line> lastProgress(const QList<Line>& lines);
Status statusOf(const QList<Line>& lines);
// Whether a line still counts: not taken back by a later "reopened". One flag per line.
QList<bool> inForce(const QList<Line>& lines);

// Why the event may not follow the lines for an order of that kind, or nothing when it may.
std::optional<QString> refusal(Event event, const OrderKind& kind, const QList<Line>& lines);

// The file's text of one line, and the lines of a file's bytes: nothing when they are not a
// status file, and then why, with the line ("line 3: ...").
QByteArray encodeLine(const Line& line);
struct Decoded
{
    std::optional<QList<Line>> lines;
    QString reason;
};
Decoded decode(const QByteArray& bytes);

// Files of this size or more are not read.
constexpr qsizetype TooLarge = 16 * 1024 * 1024;
// The longest order file name that still takes the ".status" suffix within the file system's
// 255 bytes.
constexpr qsizetype LongestOrderName = 248;
const QByteArray Suffix = QByteArrayLiteral(".status");

// The status file's name beside an order file's, and whether a name is one (never an order).
QByteArray statusName(const QByteArray& orderName);
bool isStatusFileName(const QByteArray& name);

struct Reading
{
    enum State {
        // No status file: the order is taken.
        None,
        Read,
        // Something at the name that is not a status file: a link, a pipe, a folder, a file too
        // large, one that may not be read or holds other lines. reason says which.
        Unreadable,
    };
    State state = None;
    QList<Line> lines;
    QString reason;
    // The bytes read, which a new event is added to.
    QByteArray bytes;
    // On a share reached by its address, the file as the server knows it (its save checks it).
    std::optional<platform::ReadResult::Identity> identity;
};

// The status file of the order file of that name in the folder (the descriptor), or in a folder
// of either kind.
Reading read(int folder, const QByteArray& orderName);
Reading read(const platform::Folder& folder, const QByteArray& orderName);

struct MarkResult
{
    enum Outcome {
        Marked,
        // Not written: the event does not follow (the table), the order name is too long, the
        // order file is gone, the status file cannot be read (and is never written over), or the
        // file kept changing. reason says which.
        Refused,
        // Not written: the system's save failed (reason), the old file is as it was.
        NotSaved,
    };
    Outcome outcome = Refused;
    QString reason;
    // The lines of the file after the mark (or as last read when refused).
    QList<Line> lines;
};

// Adds the event to the order's status file, after the table allows it on the file as it is read
// now; another counter's event added meanwhile is read again and kept, and the table asked
// again. The line's time is the clock's now.
MarkResult mark(const platform::Folder& folder, const QByteArray& orderName, const OrderKind& kind,
    Event event, const QString& initials, const QString& note = QString(),
    const QString& receivedBy = QString());

// Before another order replaces the file of that name (the clerk answered Replace), the status
// file of the order that was there is moved aside, as ORDER.status.replaced-20260625T140509 (the
// time of now), so that the new order starts as taken. Nothing when there is none.
struct MovedAside
{
    bool ok = true;
    // The name it now has; empty when there was nothing to move.
    QByteArray name;
    QString reason;
};
MovedAside moveAside(const platform::Folder& folder, const QByteArray& orderName, const QDateTime& now);
// Puts a moved status file back, when the save it made room for did not take place. Only onto a
// free name.
void putBack(const platform::Folder& folder, const QByteArray& orderName, const MovedAside& moved);

// The texts the clerk sees: one event ("Out 1:20 PM JD"; the date too when it is not the day
// given), the status of the lines ("Out 1:20 PM JD", "Taken"), and the whole history
// ("Taken 9:12 AM · Made 11:40 AM AB · Out 1:20 PM JD · Delivered 2:05 PM JD, left with a
// neighbour, received by Mrs. Cole").
QString eventText(const Line& line, const QDate& day, const QLocale& locale);
QString statusText(const QList<Line>& lines, const QDate& day, const QLocale& locale);
QString historyText(
    const QString& takenTime, const QList<Line>& lines, const QDate& day, const QLocale& locale);
// The status in a sentence, for the order form's status bar: "out for delivery since 1:20 PM (JD)";
// empty for a taken order.
QString statusSentence(const QList<Line>& lines, const QDate& day, const QLocale& locale);

} // namespace orderstatus
