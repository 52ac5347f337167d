/*
 * Keeps an order's history as lines of a status file beside the order file, and works out from
 * them where the order is. decode() turns the bytes into lines, inForce() finds the steps that
 * were not taken back, and statusOf() takes the status from the last of these. mark() ties them
 * together: it reads the file, asks refusal() whether the event may follow, adds one encoded line
 * and saves on the condition that the file is still as it was read, else it begins again. The
 * texts for the clerk are made from the same lines.
 */
#include "modules/orderstatus.h"

#include "modules/orderkinds.h"
#include "platform/core/clock.h"
#include "platform/core/readfile.h"
#include "platform/core/savefile.h"
#include "platform/core/share.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orderstatus {
namespace {

// One row for each event. The word is what encodeLine() writes and decode() looks up, so changing
// one makes files that already hold the old word unreadable as a whole; the caption is only shown
// and may change freely.
struct EventName
{
    Event event;
    const char* word;
    const char* caption;
};

constexpr EventName Names[] = {
    { Event::Made, "made", "Made" },
    { Event::Out, "out", "Out" },
    { Event::Delivered, "delivered", "Delivered" },
    { Event::NotDelivered, "not delivered", "Not delivered" },
    { Event::PickedUp, "picked up", "Picked up" },
    { Event::Confirmed, "confirmed", "Confirmed" },
    { Event::Cancelled, "cancelled", "Cancelled" },
    { Event::Reopened, "reopened", "Reopened" },
    { Event::Charged, "charged", "Charged" },
    { Event::Reminded, "reminded", "Reminded" },
};

// How long a mark goes on reading the file again while other counters keep adding to it; each
// look that loses means another counter's line went in, so only a busy shop waits at all.
constexpr qint64 LookForMs = 5000;

// Makes a text fit for one field of a line: a tab in it would otherwise start a new field and a
// line feed a new line. Going byte by byte is enough, because in UTF-8 the bytes of a character
// outside ASCII are all 0x80 or higher and cannot be mistaken for one of these four. A note of
// "a", a tab and "b" becomes the four characters a\tb.
QByteArray escaped(const QString& text)
{
    QByteArray out;
    for (const char c : text.toUtf8()) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// The reverse of escaped(), and strict: a backslash at the end of the field, a backslash before
// another letter, or bytes that are not UTF-8 give nullopt, which makes decode() refuse the file
// instead of keeping an altered text.
std::optional<QString> unescaped(const QByteArray& field)
{
    QByteArray out;
    for (qsizetype i = 0; i < field.size(); ++i) {
        const char c = field.at(i);
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++i == field.size())
            return std::nullopt;
        switch (field.at(i)) {
        case '\\':
            out += '\\';
            break;
        case 't':
            out += '\t';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        default:
            return std::nullopt;
        }
    }
    // Stateless makes a character cut off at the end of the field an error too, instead of being
    // held back for a next piece. The result is put in a QString before hasError() is asked, since
    // decode() converts only when its result is turned into a string.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(out);
    if (utf8.hasError())
        return std::nullopt;
    return text;
}

// "2026-06-25T13:20:00-04:00": the moment with the offset in force then.
QString isoTime(const QDateTime& time)
{
    return time.toOffsetFromUtc(time.offsetFromUtc()).toString(Qt::ISODate);
}

// Whether the time ends in Z or in an offset such as -04:00. The offset takes six characters: in
// "2026-06-25T13:20:00-04:00", 25 long, the sign is at 19 and the colon at 22. A text of six
// characters or fewer is turned down before it is indexed.
bool hasZone(const QByteArray& text)
{
    if (text.endsWith('Z'))
        return true;
    const qsizetype sign = text.size() - 6;
    return sign > 0 && (text.at(sign) == '+' || text.at(sign) == '-') && text.at(sign + 3) == ':';
}

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The time of day as the clerk's locale writes it, with the date before it only when the moment,
// in local time, falls on another day than the one given.
QString clock(const QDateTime& at, const QDate& day, const QLocale& locale)
{
    const QDateTime local = at.toLocalTime();
    QString text = locale.toString(local.time(), QLocale::ShortFormat);
    // Some locales put a narrow no-break space before AM or PM; a plain space takes its place.
    text.replace(QChar(0x202F), QLatin1Char(' '));
    if (local.date() != day)
        text = platform::clock::shortDateText(local.date(), locale) + QLatin1Char(' ') + text;
    return text;
}

// "Left with a neighbour" as the middle of a sentence.
QString lowerFirst(const QString& text)
{
    // Only a capital followed by a small letter is lowered, so "PO box" keeps its capitals, as
    // does a text beginning with the word "I".
    if (text.size() > 1 && text.at(0).isUpper() && text.at(1).isLower())
        return text.at(0).toLower() + text.mid(1);
    return text;
}

// Who an event names: the driver for "out", the clerk for the others.
QString whoOf(const Line& line)
{
    return line.event == Event::Out && !line.note.isEmpty() ? line.note : line.initials;
}

} // namespace

QString eventWord(Event event)
{
    for (const EventName& n : Names) {
        if (n.event == event)
            return QString::fromLatin1(n.word);
    }
    return QString();
}

QString eventCaption(Event event)
{
    for (const EventName& n : Names) {
        if (n.event == event)
            return QString::fromLatin1(n.caption);
    }
    return QString();
}

// The match is exact, capitals included: "made" is found and "Made" is not.
std::optional<Event> eventOfWord(const QString& word)
{
    for (const EventName& n : Names) {
        if (word == QLatin1String(n.word))
            return n.event;
    }
    return std::nullopt;
}

// The events that move an order along, as against those only noted beside it. Reopened counts as
// progress here, so code that looks for an actual step has to leave it out itself, as
// lastProgress() does.
bool isProgress(Event event)
{
    return event != Event::Charged && event != Event::Reminded;
}

QString statusCaption(Status status)
{
    switch (status) {
    case Status::Taken:
        return QStringLiteral("Taken");
    case Status::Made:
        return eventCaption(Event::Made);
    case Status::Out:
        return eventCaption(Event::Out);
    case Status::Delivered:
        return eventCaption(Event::Delivered);
    case Status::NotDelivered:
        return eventCaption(Event::NotDelivered);
    case Status::PickedUp:
        return eventCaption(Event::PickedUp);
    case Status::Confirmed:
        return eventCaption(Event::Confirmed);
    case Status::Cancelled:
        return eventCaption(Event::Cancelled);
    }
    return QString();
}

// Sorts an order into what refusal() needs to know. Wired out wins over pickup, so an order wired
// out is no pickup whatever its address says; a wired-in order can be a pickup as well, and then
// both flags are set.
OrderKind kindOf(int contactType, const QString& deliveryAddress)
{
    OrderKind kind;
    kind.wiredIn = contactType == 2;
    kind.wiredOut = orderkinds::isWiredOut(contactType);
    kind.pickup = !kind.wiredOut && orderkinds::isPickup(deliveryAddress);
    return kind;
}

// Tells for each line whether it still counts, with the positions of the steps not taken back kept
// as a stack. For made, out, charged, reopened the answer is true, false, true, true: the
// reopening passes over the charge and takes back "out". A second reopening would take back
// "made", and one with nothing left to take back changes no other line.
QList<bool> inForce(const QList<Line>& lines)
{
    QList<bool> counts(lines.size(), false);
    QList<qsizetype> progress;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const Event e = lines.at(i).event;
        if (!isProgress(e)) {
            counts[i] = true;
        } else if (e == Event::Reopened) {
            counts[i] = true;
            if (!progress.isEmpty())
                counts[progress.takeLast()] = false;
        } else {
            counts[i] = true;
            progress.append(i);
        }
    }
    return counts;
}

// The newest step still in force, or nullopt for an order that is only taken. The search runs from
// the end, passing over what was taken back, the reopenings themselves and the events that are no
// progress; for made, out, reopened it gives the "made" line.
std::optional<Line> lastProgress(const QList<Line>& lines)
{
    const QList<bool> counts = inForce(lines);
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        const Event e = lines.at(i).event;
        if (counts.at(i) && isProgress(e) && e != Event::Reopened)
            return lines.at(i);
    }
    return std::nullopt;
}

Status statusOf(const QList<Line>& lines)
{
    const std::optional<Line> last = lastProgress(lines);
    if (!last)
        return Status::Taken;
    switch (last->event) {
    case Event::Made:
        return Status::Made;
    case Event::Out:
        return Status::Out;
    case Event::Delivered:
        return Status::Delivered;
    case Event::NotDelivered:
        return Status::NotDelivered;
    case Event::PickedUp:
        return Status::PickedUp;
    case Event::Confirmed:
        return Status::Confirmed;
    case Event::Cancelled:
        return Status::Cancelled;
    // lastProgress() does not return these three; they are listed so that the switch names every
    // event.
    case Event::Reopened:
    case Event::Charged:
    case Event::Reminded:
        break;
    }
    return Status::Taken;
}

// The table of which progress event may follow which. An order is taken, then made, out with a
// driver, and delivered or not delivered (and then out again); a pickup is made and picked up; an
// order wired out is made and delivered by the other florist, who tells the shop; a wired-in
// order delivered is confirmed to the florist who sent it. An order may be cancelled until it is
// out or handed over, and any progress event may be taken back by "reopened".
std::optional<QString> refusal(Event event, const OrderKind& kind, const QList<Line>& lines)
{
    // A charge or a reminder is only noted, so it may be added whatever the status, even to a
    // cancelled order.
    if (!isProgress(event))
        return std::nullopt;
    const Status status = statusOf(lines);
    const std::optional<Line> last = lastProgress(lines);
    // Worked into the refusals for an order that is out: a note of "Van 2" gives "it is already
    // out for delivery with Van 2". Without a note it stays empty and the sentence still reads.
    const QString driver = last && last->event == Event::Out && !last->note.isEmpty()
        ? QStringLiteral(" with %1").arg(last->note)
        : QString();
    // The refusal shared by the events that cannot follow once the order has reached its end;
    // nullopt means that it has not.
    const auto handedOver = [&]() -> std::optional<QString> {
        switch (status) {
        case Status::Delivered:
            return QStringLiteral("it is already delivered");
        case Status::Confirmed:
            return QStringLiteral("it is already delivered and confirmed");
        case Status::PickedUp:
            return QStringLiteral("it is already picked up");
        default:
            return std::nullopt;
        }
    };

    // Judged before the cancelled status below, since reopening is the one step that leads out of
    // it.
    if (event == Event::Reopened) {
        if (status == Status::Taken)
            return QStringLiteral("there is nothing to take back: it is only taken");
        return std::nullopt;
    }
    // From here on the status is not Cancelled, so the cases below need not think of it.
    if (status == Status::Cancelled)
        return event == Event::Cancelled ? QStringLiteral("it is already cancelled")
                                         : QStringLiteral("it is cancelled (\"Reopen\" takes that back)");
    if (event == Event::Cancelled) {
        if (status == Status::Out)
            return QStringLiteral("it is out for delivery%1: mark it \"Not delivered\" first").arg(driver);
        // Taken, made and not delivered orders may be cancelled; an order brought back by the
        // driver does not have to go out again first.
        return handedOver();
    }

    switch (event) {
    case Event::Made:
        if (kind.wiredOut)
            return QStringLiteral("it was wired out: the other florist makes it");
        if (status == Status::Taken)
            return std::nullopt;
        if (status == Status::Out)
            return QStringLiteral("it is already out for delivery%1").arg(driver);
        if (const auto over = handedOver())
            return over;
        // Only Made and NotDelivered are left here, and in both the order has been made.
        return QStringLiteral("it is already made");
    case Event::Out:
        if (kind.wiredOut)
            return QStringLiteral("it was wired out: the other florist delivers it");
        if (kind.pickup)
            return QStringLiteral("it is a pickup: the customer collects it (\"Picked up\")");
        if (status == Status::Out)
            return QStringLiteral("it is already out for delivery%1").arg(driver);
        // Taken, Made and NotDelivered pass. An order may thus go out without having been marked
        // made, and go out again after it came back.
        return handedOver();
    case Event::Delivered:
    case Event::NotDelivered:
        if (kind.pickup)
            return QStringLiteral("it is a pickup: mark it \"Picked up\"");
        if (const auto over = handedOver())
            return over;
        // The other florist's word comes by phone; nobody of the shop takes it out.
        if (kind.wiredOut) {
            // An order wired out never has the status Out, so it may go straight from taken to
            // delivered or not delivered. After "not delivered" only the same mark again is
            // refused; "delivered" may still follow.
            if (event == Event::NotDelivered && status == Status::NotDelivered)
                return QStringLiteral("it is already marked not delivered");
            return std::nullopt;
        }
        if (status == Status::Out)
            return std::nullopt;
        if (status == Status::NotDelivered)
            return QStringLiteral("it came back not delivered: mark it \"Out\" again first");
        return QStringLiteral("it is not out for delivery: mark it \"Out\" with the driver first");
    case Event::PickedUp:
        if (kind.wiredOut)
            return QStringLiteral("it was wired out: the other florist delivers it");
        if (!kind.pickup)
            return QStringLiteral("it is to be delivered, not picked up");
        // A pickup may be marked picked up straight from taken, without "made" in between.
        if (const auto over = handedOver())
            return over;
        return std::nullopt;
    case Event::Confirmed:
        if (!kind.wiredIn)
            return QStringLiteral("only a wired-in order is confirmed to the florist who sent it");
        if (status == Status::Confirmed)
            return QStringLiteral("it is already confirmed");
        if (status == Status::Delivered)
            return std::nullopt;
        // A wired-in order can also be a pickup, and for that one being collected is what delivery
        // is for the others, so it may be confirmed too.
        if (status == Status::PickedUp)
            return std::nullopt;
        return QStringLiteral("it is not delivered yet");
    // These have been answered above and do not come this far.
    case Event::Cancelled:
    case Event::Reopened:
    case Event::Charged:
    case Event::Reminded:
        break;
    }
    return std::nullopt;
}

// One line of the file: time, event and initials, then the note and the receiver where there are
// any. The line feed at the end is part of it, because mark() adds the next line straight after
// these bytes.
QByteArray encodeLine(const Line& line)
{
    QList<QByteArray> fields { isoTime(line.time).toLatin1(), eventWord(line.event).toLatin1(),
        escaped(line.initials), escaped(line.note), escaped(line.receivedBy) };
    // Empty fields are dropped from the end only, and never below three, the fewest decode()
    // accepts. With no note and no receiver the line has three fields; with a receiver but no note
    // it has five, the fourth left empty so that the receiver keeps its place.
    while (fields.size() > 3 && fields.constLast().isEmpty())
        fields.removeLast();
    return fields.join('\t') + '\n';
}

// Reads the whole file or nothing: the first wrong line sets the reason and leaves lines unset,
// and readThrough() tells failure by that. A line skipped silently could change the status, for
// instance if it were a reopening.
Decoded decode(const QByteArray& bytes)
{
    Decoded decoded;
    if (bytes.isEmpty()) {
        // An empty file is a good one with no lines, so the list is set, though empty; left unset
        // it would mean a failure.
        decoded.lines.emplace();
        return decoded;
    }
    // A last line without its end may be only part of a line, and a mark added after it would run
    // into it.
    if (!bytes.endsWith('\n')) {
        decoded.reason = QStringLiteral("its last line does not end");
        return decoded;
    }
    QList<Line> lines;
    const QList<QByteArray> texts = bytes.left(bytes.size() - 1).split('\n');
    for (qsizetype n = 0; n < texts.size(); ++n) {
        // Lines are counted from 1 in the reason, as a text editor shows them.
        const auto wrong = [&](const QString& why) {
            decoded.reason = QStringLiteral("line %1: %2").arg(n + 1).arg(why);
            return decoded;
        };
        const QList<QByteArray> fields = texts.at(n).split('\t');
        if (fields.size() < 3 || fields.size() > 5)
            return wrong(QStringLiteral("it does not hold a time, an event and initials"));
        Line line;
        // A time without a zone would be taken as local time, and so mean another moment on a
        // machine set to another zone. That is why a valid date is not enough and hasZone() is
        // asked too.
        line.time = QDateTime::fromString(QString::fromLatin1(fields.at(0)), Qt::ISODate);
        if (!line.time.isValid() || !hasZone(fields.at(0)))
            return wrong(
                QStringLiteral("\"%1\" is not a time with its zone").arg(QString::fromLatin1(fields.at(0))));
        const std::optional<Event> event = eventOfWord(QString::fromLatin1(fields.at(1)));
        if (!event)
            return wrong(QStringLiteral("\"%1\" is not an event").arg(QString::fromLatin1(fields.at(1))));
        line.event = *event;
        // Where fields 2, 3 and 4 go. Fields the line does not have leave their text empty, which
        // undoes what encodeLine() dropped.
        QString* const texts[] = { &line.initials, &line.note, &line.receivedBy };
        for (qsizetype f = 2; f < fields.size(); ++f) {
            const std::optional<QString> text = unescaped(fields.at(f));
            if (!text)
                return wrong(QStringLiteral("field %1 is not UTF-8 text with its escapes").arg(f + 1));
            *texts[f - 2] = *text;
        }
        lines.append(line);
    }
    decoded.lines = lines;
    return decoded;
}

QByteArray statusName(const QByteArray& orderName)
{
    return orderName + Suffix;
}

bool isStatusFileName(const QByteArray& name)
{
    return name.endsWith(Suffix);
}

namespace {

// How a folder reaches a status file: what is at its name (0, or the error number), the error
// number in words, and the file read.
struct StatusAccess
{
    std::function<int(const QByteArray& name, struct stat* st)> look;
    std::function<QString(int error)> reason;
    std::function<platform::ReadResult(const QByteArray& name)> readFile;
};

// The status file, with the same refusals on a local folder and on a share: what is at the name
// is looked at before it is opened, so that a link is never followed and a pipe never opened.
Reading readThrough(const QByteArray& orderName, const StatusAccess& at)
{
    Reading reading;
    if (orderName.size() > LongestOrderName)
        return reading;
    const QByteArray name = statusName(orderName);
    const auto unreadable = [&](const QString& reason) {
        reading.state = Reading::Unreadable;
        reading.reason = reason;
        return reading;
    };
    struct stat st
    {
    };
    // Only a missing file counts as no status file. Any other error is reported as unreadable, so
    // that mark() does not take a file it could not see for one that is not there.
    if (const int error = at.look(name, &st)) {
        if (error == ENOENT)
            return reading;
        return unreadable(at.reason(error));
    }
    if (!S_ISREG(st.st_mode))
        return unreadable(QStringLiteral("it is %1, not a plain file").arg(platform::kindOfFile(st.st_mode)));
    // Checked by the size first, so that a huge file is not read at all; the limit given to the
    // reading itself, one byte less, covers a file that grows in between.
    if (st.st_size >= TooLarge)
        return unreadable(QStringLiteral("it is 16 MiB or larger (%1 bytes)").arg(qint64(st.st_size)));
    const platform::ReadResult file = at.readFile(name);
    if (!file.ok) {
        // The file may go away between the look and the reading, and then it is the same as if it
        // had never been there.
        if (file.failure == platform::ReadResult::Missing)
            return reading;
        return unreadable(file.reason);
    }
    const Decoded decoded = decode(file.bytes);
    if (!decoded.lines)
        return unreadable(decoded.reason);
    reading.state = Reading::Read;
    reading.lines = *decoded.lines;
    reading.bytes = file.bytes;
    reading.identity = file.identity;
    return reading;
}

} // namespace

Reading read(int folder, const QByteArray& orderName)
{
    return readThrough(orderName,
        { [folder](const QByteArray& name, struct stat* st) {
             // Looks at a link itself and not at what it points to, so a link fails the test for a
             // plain file.
             return ::fstatat(folder, name.constData(), st, AT_SYMLINK_NOFOLLOW) == 0 ? 0 : errno;
         },
            systemReason,
            [folder](const QByteArray& name) { return platform::readFileAt(folder, name, TooLarge - 1); } });
}

Reading read(const platform::Folder& folder, const QByteArray& orderName)
{
    // A folder that is not open gives an untouched Reading, without a reason; mark() tests for
    // that itself before it reads.
    if (!folder.isOpen())
        return Reading();
    if (!folder.isShare())
        return read(folder.descriptor(), orderName);
    // On a share reached by its address, through Samba's client library.
    return readThrough(orderName,
        { [&folder](const QByteArray& name, struct stat* st) {
             return platform::share::stat(folder.fileUrl(name), st) == 0 ? 0 : errno;
         },
            platform::share::reason,
            [&folder](const QByteArray& name) {
                return platform::readFileAt(folder, QFile::decodeName(name), TooLarge - 1);
            } });
}

// Adds one event to the order's status file, provided refusal() allows it after the lines already
// there. Nothing is locked against the other counters for the whole of it on a share: the save is
// made conditional on the file being unchanged, and a lost race means reading, judging and writing
// anew. The result carries the lines as last read, with the new one added when it went in.
MarkResult mark(const platform::Folder& folder, const QByteArray& orderName, const OrderKind& kind,
    Event event, const QString& initials, const QString& note, const QString& receivedBy)
{
    MarkResult result;
    const auto refused = [&](MarkResult::Outcome outcome, const QString& reason) {
        result.outcome = outcome;
        result.reason = reason;
        return result;
    };
    if (!folder.isOpen())
        return refused(MarkResult::NotSaved, systemReason(folder.error()));
    if (orderName.size() > LongestOrderName)
        return refused(MarkResult::Refused,
            QStringLiteral("its file name is too long (%1 bytes, at most %2) to have a status file beside it")
                .arg(orderName.size())
                .arg(LongestOrderName));
    struct stat order
    {
    };
    // A status file is only written beside an order file that exists and is a plain file. The
    // error number is used right after the look, before another call can change it.
    const int looked = folder.isShare()
        ? platform::share::stat(folder.fileUrl(orderName), &order)
        : ::fstatat(folder.descriptor(), orderName.constData(), &order, AT_SYMLINK_NOFOLLOW);
    if (looked != 0)
        return refused(MarkResult::Refused,
            errno == ENOENT        ? QStringLiteral("its order file no longer exists")
                : folder.isShare() ? platform::share::reason(errno)
                                   : systemReason(errno));
    if (!S_ISREG(order.st_mode))
        return refused(MarkResult::Refused,
            QStringLiteral("its order file is %1").arg(platform::kindOfFile(order.st_mode)));

    const QString shownName = platform::Folder::displayName(statusName(orderName));
    // The save replaces a file by exchanging it with the new one and puts back one it did not
    // expect; another counter reading the file in that moment would add its line to bytes that go
    // away again, and its own line be kept twice. So the marks of this machine wait for each other
    // on a lock of the folder (flock, which a local folder keeps between processes). On a share
    // reached by its address the save holds the folder's own lock for its check and its renames,
    // so no file goes away again there, and a mark that finds another's line read it anew.
    struct Lock
    {
        int fd;
        ~Lock()
        {
            // Closing the descriptor lets go of the lock, so every return below releases it. On a
            // share the descriptor is -1 and there is nothing to lock or close.
            if (fd >= 0)
                ::close(fd);
        }
    } lock { folder.isShare() ? -1 : ::openat(folder.descriptor(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC) };
    // Waits as long as another mark holds the lock, and asks again when a signal cuts the wait
    // short.
    if (lock.fd >= 0)
        while (::flock(lock.fd, LOCK_EX) != 0 && errno == EINTR) { }
    QElapsedTimer looking;
    looking.start();
    // The first look is made in any case; after that a new one begins only within the five
    // seconds, which are counted from when the lock was dealt with and so leave out the wait for
    // it.
    for (int look = 1; look == 1 || looking.elapsed() < LookForMs; ++look) {
        const Reading now = read(folder, orderName);
        // Set before any refusal, so that the caller can show the lines that led to it.
        result.lines = now.lines;
        if (now.state == Reading::Unreadable)
            return refused(MarkResult::Refused,
                QStringLiteral("its status file \"%1\" cannot be read (%2), and is not written over")
                    .arg(shownName, now.reason));
        // Asked again at each look, because the line that another counter added may have made this
        // event impossible: if both mark an order delivered, the second is told that it already
        // is.
        if (const std::optional<QString> why = refusal(event, kind, now.lines))
            return refused(MarkResult::Refused, *why);
        // Made anew at each look, so that the time is that of the attempt that goes in, not of one
        // that lost.
        const Line line { platform::clock::now(), event, initials, note, receivedBy };
        const QByteArray bytes = now.bytes + encodeLine(line);
        // The same limit as in readThrough(), so that a mark does not make a file too large to be
        // read again.
        if (bytes.size() >= TooLarge)
            return refused(MarkResult::Refused,
                QStringLiteral("its status file \"%1\" would grow to 16 MiB").arg(shownName));
        // What the save has to find in place: the bytes and identity just read, or no file at all
        // if there was none. In that second case a file made by another counter in the meantime
        // counts as a change and is not written over.
        const platform::ReadResult seen = now.state == Reading::None
            ? platform::ReadResult { false, QByteArray(), QString(), platform::ReadResult::Missing,
                  std::nullopt }
            : platform::ReadResult { true, now.bytes, QString(), platform::ReadResult::None, now.identity };
        const platform::SaveResult saved = platform::saveFile(folder,
            QFile::decodeName(statusName(orderName)), bytes, QFileDevice::ReadOwner | QFileDevice::WriteOwner,
            platform::SaveExpectation::seen(seen, TooLarge - 1));
        switch (saved.outcome) {
        case platform::SaveResult::Saved:
        case platform::SaveResult::SavedUnconfirmed:
            result.outcome = MarkResult::Marked;
            // Usually of no interest once the line is in, but a save that could not be confirmed
            // may say why, so it is passed on with the mark.
            result.reason = saved.reason;
            result.lines.append(line);
            return result;
        case platform::SaveResult::Changed:
            // Another counter's line went in: read it, and let the two stop stepping on each other.
            ::usleep(useconds_t(QRandomGenerator::global()->bounded(500 * std::min(look, 10))));
            continue;
        case platform::SaveResult::NotAPlainFile:
            return refused(MarkResult::Refused,
                QStringLiteral("its status file \"%1\" is %2, which is not written over")
                    .arg(shownName, saved.reason));
        case platform::SaveResult::NoFolder:
            return refused(MarkResult::NotSaved, QStringLiteral("the orders folder no longer exists"));
        case platform::SaveResult::NotSaved:
            return refused(MarkResult::NotSaved, saved.reason);
        case platform::SaveResult::Busy:
            return refused(MarkResult::NotSaved,
                QStringLiteral(
                    "another counter has been saving in the orders folder for more than five seconds"));
        }
    }
    // Reached only when the last save found the file changed and the time for looking was over.
    return refused(MarkResult::Refused,
        QStringLiteral("its status file \"%1\" kept changing (other counters marking it)").arg(shownName));
}

namespace {

// A status file moved aside on a share reached by its address: through Samba's client library,
// only onto a name that is free now (the library's rename would replace one).
MovedAside moveAsideOnShare(const platform::Folder& folder, const QByteArray& from, const QByteArray& stem)
{
    MovedAside moved;
    struct stat st
    {
    };
    // No file to move is a success with an empty name, which putBack() then takes as nothing to
    // do. Only another error is a failure.
    if (platform::share::stat(folder.fileUrl(from), &st) != 0) {
        if (errno != ENOENT) {
            moved.ok = false;
            moved.reason = platform::share::reason(errno);
        }
        return moved;
    }
    for (int n = 1; n < 100; ++n) {
        // The first try is the plain stem, the next ones end in -2, -3 and so on up to -99, for
        // files moved aside within the same second.
        const QByteArray to = n == 1 ? stem : stem + '-' + QByteArray::number(n);
        if (platform::share::stat(folder.fileUrl(to), &st) == 0)
            continue;
        if (platform::share::rename(folder.fileUrl(from), folder.fileUrl(to)) == 0) {
            moved.name = to;
            return moved;
        }
        // The file went away after it was seen, so there is nothing left to move.
        if (errno == ENOENT)
            return moved;
        moved.ok = false;
        moved.reason = platform::share::reason(errno);
        return moved;
    }
    moved.ok = false;
    moved.reason = systemReason(EEXIST);
    return moved;
}

} // namespace

// Renames the order's status file so that the order has none, and tells the new name for
// putBack(). At 13:20:00 on 25 June 2026 the name gets ".replaced-20260625T132000" after it; the
// old history is kept, not deleted. A folder that is not open or an order name too long for a
// status file leaves nothing to do.
MovedAside moveAside(const platform::Folder& folder, const QByteArray& orderName, const QDateTime& now)
{
    MovedAside moved;
    if (!folder.isOpen() || orderName.size() > LongestOrderName)
        return moved;
    if (folder.isShare())
        return moveAsideOnShare(folder, statusName(orderName),
            statusName(orderName) + ".replaced-"
                + now.toString(QStringLiteral("yyyyMMddTHHmmss")).toLatin1());
    const int dir = folder.descriptor();
    const QByteArray from = statusName(orderName);
    struct stat st
    {
    };
    if (::fstatat(dir, from.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT) {
            moved.ok = false;
            moved.reason = systemReason(errno);
        }
        return moved;
    }
    const QByteArray stem = from + ".replaced-" + now.toString(QStringLiteral("yyyyMMddTHHmmss")).toLatin1();
    for (int n = 1; n < 100; ++n) {
        const QByteArray to = n == 1 ? stem : stem + '-' + QByteArray::number(n);
        // The kernel checks and renames in one step here: a name already taken gives EEXIST and
        // the file there stays as it is.
        int done = ::renameat2(dir, from.constData(), dir, to.constData(), RENAME_NOREPLACE);
        if (done != 0 && (errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP)) {
            // A share that cannot rename without replacing: only onto a name that is free now.
            struct stat there
            {
            };
            if (::fstatat(dir, to.constData(), &there, AT_SYMLINK_NOFOLLOW) == 0) {
                // Set by hand to what the kernel would have answered for a taken name, so that the
                // tests below treat both ways alike; done is still not 0, and the loop goes on to
                // the next number.
                errno = EEXIST;
            } else {
                done = ::renameat(dir, from.constData(), dir, to.constData());
            }
        }
        if (done == 0) {
            moved.name = to;
            return moved;
        }
        if (errno == ENOENT)
            return moved;
        // Only a taken name is worth another number; any other error would come back with each.
        if (errno != EEXIST) {
            moved.ok = false;
            moved.reason = systemReason(errno);
            return moved;
        }
    }
    moved.ok = false;
    moved.reason = systemReason(EEXIST);
    return moved;
}

// Undoes moveAside() by giving the file its old name again. A status file that has appeared under
// that name in the meantime is kept, and the one moved aside then stays where it is. Nothing is
// reported to the caller.
void putBack(const platform::Folder& folder, const QByteArray& orderName, const MovedAside& moved)
{
    if (!folder.isOpen() || moved.name.isEmpty())
        return;
    const QByteArray to = statusName(orderName);
    if (folder.isShare()) {
        struct stat there
        {
        };
        if (platform::share::stat(folder.fileUrl(to), &there) != 0 && errno == ENOENT)
            platform::share::rename(folder.fileUrl(moved.name), folder.fileUrl(to));
        return;
    }
    const int dir = folder.descriptor();
    // Done, or failed for a reason that another way of renaming would not cure. Only where
    // renaming without replacing is not supported does it go on to look at the name first and then
    // rename plainly.
    if (::renameat2(dir, moved.name.constData(), dir, to.constData(), RENAME_NOREPLACE) == 0
        || (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP))
        return;
    struct stat there
    {
    };
    if (::fstatat(dir, to.constData(), &there, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT)
        ::renameat(dir, moved.name.constData(), dir, to.constData());
}

// An event in a few words, such as "Out 1:20 PM Van 2": caption, time and who. For "out" the name
// is the note, with the initials only where there is none.
QString eventText(const Line& line, const QDate& day, const QLocale& locale)
{
    QString text = eventCaption(line.event) + QLatin1Char(' ') + clock(line.time, day, locale);
    const QString who = whoOf(line);
    if (!who.isEmpty())
        text += QLatin1Char(' ') + who;
    return text;
}

// The step in force, not simply the last line: after made, out and reopened it shows the making
// again, with its own time.
QString statusText(const QList<Line>& lines, const QDate& day, const QLocale& locale)
{
    const std::optional<Line> last = lastProgress(lines);
    return last ? eventText(*last, day, locale) : statusCaption(Status::Taken);
}

// Every line in the order of the file, those taken back included, after a first part for the
// taking of the order. progress is the same stack as in inForce(), kept here so that a reopening
// can name the step it took back: made, then reopened, ends in "(Made taken back)".
QString historyText(
    const QString& takenTime, const QList<Line>& lines, const QDate& day, const QLocale& locale)
{
    QStringList parts;
    parts.append(takenTime.trimmed().isEmpty() ? statusCaption(Status::Taken)
                                               : statusCaption(Status::Taken) + QLatin1Char(' ') + takenTime);
    QList<const Line*> progress;
    // By reference, since progress keeps the addresses of the list's own lines; the address of a
    // copy would be stale by the next round.
    for (const Line& line : lines) {
        QString text = eventText(line, day, locale);
        switch (line.event) {
        case Event::Delivered:
            if (!line.note.isEmpty())
                text += QStringLiteral(", ") + lowerFirst(line.note);
            if (!line.receivedBy.isEmpty())
                text += QStringLiteral(", received by ") + line.receivedBy;
            break;
        case Event::NotDelivered:
        case Event::Cancelled:
        case Event::Charged:
        case Event::Reminded:
        case Event::Made:
        case Event::PickedUp:
            if (!line.note.isEmpty())
                text += QStringLiteral(", ") + lowerFirst(line.note);
            break;
        case Event::Confirmed:
            // The note is put in as written here, not lowered as the others are, since it follows
            // "to" and may be a name.
            if (!line.note.isEmpty())
                text += QStringLiteral(", to ") + line.note;
            break;
        case Event::Reopened:
            if (!progress.isEmpty())
                text += QStringLiteral(" (%1 taken back)").arg(eventCaption(progress.takeLast()->event));
            break;
        // eventText() has already shown the note as the driver, and it would stand there twice.
        case Event::Out:
            break;
        }
        // Added after the switch, so that a reopening takes back an earlier step; it does not go
        // on the stack itself, as it cannot be taken back.
        if (isProgress(line.event) && line.event != Event::Reopened)
            progress.append(&line);
        parts.append(text);
    }
    return parts.join(QStringLiteral(" \u00b7 "));
}

// The step in force worded to stand inside a sentence, as in "not delivered at 1:20 PM (AB):
// nobody home". Of the notes only that of a failed delivery is added, apart from the driver of an
// order that is out, who is named in the brackets. An order only taken gives an empty text, where
// statusText() gives "Taken".
QString statusSentence(const QList<Line>& lines, const QDate& day, const QLocale& locale)
{
    const std::optional<Line> last = lastProgress(lines);
    if (!last)
        return QString();
    const QString at = clock(last->time, day, locale);
    const QString who = whoOf(*last);
    const QString by = who.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(who);
    switch (last->event) {
    case Event::Made:
        return QStringLiteral("made at %1%2").arg(at, by);
    case Event::Out:
        return QStringLiteral("out for delivery since %1%2").arg(at, by);
    case Event::Delivered:
        return QStringLiteral("delivered at %1%2").arg(at, by);
    case Event::NotDelivered:
        return QStringLiteral("not delivered at %1%2").arg(at, by)
            + (last->note.isEmpty() ? QString() : QStringLiteral(": ") + lowerFirst(last->note));
    case Event::PickedUp:
        return QStringLiteral("picked up at %1%2").arg(at, by);
    case Event::Confirmed:
        return QStringLiteral("delivery confirmed at %1%2").arg(at, by);
    case Event::Cancelled:
        return QStringLiteral("cancelled at %1%2").arg(at, by);
    case Event::Reopened:
    case Event::Charged:
    case Event::Reminded:
        break;
    }
    return QString();
}

} // namespace orderstatus
