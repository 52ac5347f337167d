/*
 * Reads a folder's order files into records and keeps them by name and by day. scanFolder() lists
 * the folder, shares the names among worker threads that read only what differs from the known
 * store, and puts the finished records into a new Store on the calling thread. Files are reached
 * through a FolderSource; each order is decoded by recordOf() and then joined with its status file
 * by withStatusFile(). Buffers that held an order's text are overwritten once the record is made.
 * For folders on local disks, inotify events are turned into the names of orders to read again, or
 * into a notice that some were lost.
 */
#include "modules/folderscan.h"

#include "orderfile/cardnumbers.h"
#include "orderfile/orderfile.h"
#include "platform/core/clock.h"
#include "platform/core/savefile.h"

#include <QDateTime>
#include <QSet>
#include <QSocketNotifier>
#include <QThread>
#include <QThreadPool>

#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <string.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace orderindex {
namespace {

// File systems that send no change notices for what other machines do in them.
bool isShareFileSystem(int folder)
{
    struct statfs fs
    {
    };
    // A folder that cannot be asked counts as a share, so that nobody relies on notices that may
    // not come.
    if (::fstatfs(folder, &fs) != 0)
        return true;
    // The value is compared unsigned, because f_type can be a signed type and numbers such as
    // 0xFF534D42 have the top one of their 32 bits set.
    switch (static_cast<unsigned long>(fs.f_type)) {
    case NFS_SUPER_MAGIC:
    case SMB_SUPER_MAGIC:
    case 0xFF534D42UL: // CIFS
    case 0xFE534D42UL: // SMB2
    case 0x65735546UL: // FUSE
    case V9FS_MAGIC:
    case 0x73757245UL: // Coda
    case AFS_SUPER_MAGIC:
        return true;
    default:
        return false;
    }
}

// Looks names up relative to the folder's open descriptor, so they mean the same folder even after
// its path is renamed. Whether it is a share is settled once, when the source is made; a folder
// that is not open counts as one.
class LocalSource final : public FolderSource
{
public:
    explicit LocalSource(const platform::Folder& folder)
        : m_folder(folder)
        , m_share(!folder.isOpen() || isShareFileSystem(folder.descriptor()))
    { }

    bool names(const std::atomic<bool>& stop, QByteArrayList& out) override
    {
        if (!m_folder.isOpen())
            return false;
        // Opening "." anew gives this listing a read position of its own; a duplicated descriptor
        // would share one. fdopendir takes the descriptor over and closedir closes it, so it is
        // closed by hand only where fdopendir failed.
        const int fd = ::openat(m_folder.descriptor(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        DIR* dir = fd < 0 ? nullptr : ::fdopendir(fd);
        if (!dir) {
            if (fd >= 0)
                ::close(fd);
            return false;
        }
        while (const dirent* e = ::readdir(dir)) {
            // A stop leaves a partial list and still returns true, so the caller has to look at
            // stop itself.
            if (stop.load(std::memory_order_relaxed))
                break;
            if (e->d_name[0] == '.' && (e->d_name[1] == 0 || (e->d_name[1] == '.' && e->d_name[2] == 0)))
                continue;
            out.append(QByteArray(e->d_name));
        }
        ::closedir(dir);
        return true;
    }

    std::optional<FileIdentity> identity(const QByteArray& name) override
    {
        struct stat st
        {
        };
        // A symbolic link is described as itself, not as the file it leads to.
        if (!m_folder.isOpen()
            || ::fstatat(m_folder.descriptor(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            return std::nullopt;
        // Seconds and nanoseconds become one count of nanoseconds. The inode stands beside size
        // and time because a file replaced by renaming another over it gets a different one.
        return FileIdentity { name, qint64(st.st_size),
            qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec, quint64(st.st_ino) };
    }

    platform::ReadResult read(const QByteArray& name, qsizetype maxSize) override
    {
        return platform::readFileAt(m_folder.isOpen() ? m_folder.descriptor() : -1, name, maxSize);
    }

    bool isShare() const override { return m_share; }

private:
    const platform::Folder m_folder;
    const bool m_share;
};

// What held an order's bytes is overwritten before it is freed, so that no card number stays in
// freed memory. A shared buffer is someone else's and is left alone.
void wipe(QByteArray& bytes)
{
    // The check for sharing comes first, since data() on a shared buffer would make a copy and
    // wipe only that. The whole capacity is overwritten because older bytes can lie past the
    // present end, and explicit_bzero is not optimized away as a plain memset before a free may
    // be.
    if (!bytes.isEmpty() && bytes.isDetached())
        ::explicit_bzero(bytes.data(), size_t(bytes.capacity()));
    bytes.clear();
}

void wipe(QString& text)
{
    if (!text.isEmpty() && text.isDetached())
        ::explicit_bzero(text.data(), size_t(text.capacity()) * sizeof(QChar));
    text.clear();
}

// The fields are named one by one, so a text field added to OrderSnapshot is wiped only once it is
// added here too.
void wipe(OrderSnapshot& o)
{
    for (QString* s : { &o.txtSENDate, &o.txtSENTime, &o.txtSENCustomer, &o.txtSENAddress, &o.txtSENCity,
             &o.txtSENState, &o.txtSENZip, &o.txtSENHomePH, &o.txtSENWorkPH, &o.txtPAYccnumber,
             &o.txtPAYexpdate, &o.cmbcontacttypeText, &o.cmbPAYWireText, &o.txtPAYFloristName,
             &o.txtPAYFloristCity, &o.txtPAYFloristPH, &o.txtPAYPersonSpoke, &o.txtPAYFloristNumber,
             &o.occasion, &o.txtDELDevliverto, &o.txtDELAddress, &o.txtDELCity, &o.txtDELState, &o.txtDELZip,
             &o.txtDELHomePH, &o.txtDELWorkPH, &o.txtDELDTime, &o.txtDELDDate, &o.txtDELSpecial,
             &o.txtDELDirections, &o.txtADDDiscount, &o.txtADDdeliverycharge, &o.txtADDRelaycharge,
             &o.lblADDSubtotalresultCaption, &o.lblADDTaxresultCaption, &o.txtADDTotal, &o.txtCARCard,
             &o.txtCAROther })
        wipe(*s);
    for (QStringList* list : { &o.List1, &o.List2 }) {
        // Walking a shared list through non-const references would first copy it, and the copy
        // would be wiped in place of the original.
        if (list->isDetached()) {
            for (QString& s : *list)
                wipe(s);
        }
        list->clear();
    }
}

// The workers of a scan run below the clerk's own work.
class LowPriority
{
public:
    // On Linux a nice value belongs to a single thread and setpriority accepts a thread's id, so
    // the rest of the program keeps its priority. The value 10 is set outright, not added to the
    // one before.
    LowPriority()
        : m_thread(pid_t(::syscall(SYS_gettid)))
    {
        errno = 0;
        m_before = ::getpriority(PRIO_PROCESS, id_t(m_thread));
        ::setpriority(PRIO_PROCESS, id_t(m_thread), 10);
    }
    ~LowPriority() { ::setpriority(PRIO_PROCESS, id_t(m_thread), m_before); }
    LowPriority(const LowPriority&) = delete;
    LowPriority& operator=(const LowPriority&) = delete;

private:
    pid_t m_thread;
    int m_before = 0;
};

// Owns the inotify descriptor it is given. Each time the descriptor becomes readable, the waiting
// events are gathered into at most one signal: the names to read again, or lost().
class Inotify final : public ChangeNotices
{
public:
    Inotify(int fd, QObject* parent)
        : ChangeNotices(parent)
        , m_fd(fd)
        , m_notifier(new QSocketNotifier(fd, QSocketNotifier::Read, this))
    {
        connect(m_notifier, &QSocketNotifier::activated, this, &Inotify::readEvents);
    }
    ~Inotify() override { ::close(m_fd); }

private:
    void readEvents()
    {
        // The events are read in place from the buffer, so it must be aligned for them.
        alignas(inotify_event) char buffer[16 * 1024];
        QByteArrayList names;
        bool lostSome = false;
        // Reads until nothing is waiting. The descriptor has to be non-blocking, or the last read
        // would hold up the thread.
        for (;;) {
            const ssize_t got = ::read(m_fd, buffer, sizeof buffer);
            if (got <= 0)
                break;
            for (ssize_t at = 0; at < got;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                // Events differ in length: a header of 16 bytes with a name field of 16 takes 32.
                // The step is made before the checks below, so that their continue moves on to the
                // next event.
                at += ssize_t(sizeof(inotify_event) + e->len);
                // Either the kernel's queue ran over or the watched folder itself was moved,
                // removed or unmounted; single names no longer tell what changed.
                if (e->mask & (IN_Q_OVERFLOW | IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT)) {
                    lostSome = true;
                    continue;
                }
                if (e->len == 0)
                    continue;
                // The name field is padded with null bytes; made from a C string, the name ends at
                // the first of them.
                QByteArray name(e->name);
                // A status file changed: its order is read again with it.
                if (orderstatus::isStatusFileName(name))
                    name.chop(orderstatus::Suffix.size());
                // Names of unfinished saves are passed on as well as orders; other files are
                // ignored. Several events for one name in a burst give it once.
                if ((isOrderFileName(name) || platform::isSaveTemporaryName(e->name))
                    && !names.contains(name))
                    names.append(name);
            }
        }
        // Names gathered in the same burst are not sent along, so lost() has to stand for them
        // too.
        if (lostSome)
            emit lost();
        else if (!names.isEmpty())
            emit changed(names);
    }

    int m_fd;
    QSocketNotifier* m_notifier;
};

} // namespace

std::shared_ptr<FolderSource> localSource(const platform::Folder& folder)
{
    return std::make_shared<LocalSource>(folder);
}

// Returns null where no notices can be had: the folder is not open, it is a share, or inotify
// refuses. The caller must then find changes by looking for itself.
ChangeNotices* watchLocalFolder(const platform::Folder& folder, QObject* parent)
{
    if (!folder.isOpen() || isShareFileSystem(folder.descriptor()))
        return nullptr;
    const int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0)
        return nullptr;
    // inotify takes a path and no descriptor. This one leads to the folder already open, even if
    // its name has changed since.
    const QByteArray path = "/proc/self/fd/" + QByteArray::number(folder.descriptor());
    // A file written in place is reported when its writer closes it, and one saved under another
    // name when it is renamed into place.
    if (::inotify_add_watch(fd, path.constData(),
            IN_CLOSE_WRITE | IN_MOVED_FROM | IN_MOVED_TO | IN_CREATE | IN_DELETE | IN_DELETE_SELF
                | IN_MOVE_SELF | IN_ONLYDIR)
        < 0) {
        ::close(fd);
        return nullptr;
    }
    return new Inotify(fd, parent);
}

bool isOrderFileName(const QByteArray& name)
{
    // "A.DAT" is an order; "a.dat", ".DAT" and ".A.DAT" are not.
    return name.size() > 4 && name.endsWith(".DAT") && !name.startsWith('.');
}

namespace {

// The local day of a file's time of the last change. localtime_r looks at the system's time zone
// once; QDateTime's local time looks at /etc/localtime again for every call (a stat each, 8 % of
// a listing).
QDate localDayOf(qint64 changedNs)
{
    const time_t seconds = time_t(changedNs / 1000000000);
    struct tm local
    {
    };
    if (!::localtime_r(&seconds, &local))
        return QDateTime::fromMSecsSinceEpoch(changedNs / 1000000).date();
    // tm_year counts from 1900 and tm_mon from 0: 126, 5, 25 is June 25, 2026.
    return QDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

Record recordOf(const FileIdentity& file, platform::ReadResult& read, const QLocale& locale);

// What the texts of dates and times read as, remembered on each worker for the texts it saw last
// (at most a few thousand, in one locale): a folder's orders share a few hundred dates and
// delivery times, and reading one with the locale's formats costs more than reading its file
// (half the instructions of a listing).
template <class Key, class Value> class Remembered
{
public:
    // Another locale or a full table empties it as a whole; there is no order in which single
    // texts are dropped. A text that does not read as a date or time is remembered as such too and
    // not tried again.
    template <class Read> Value get(const QLocale& locale, const Key& key, Read read)
    {
        if (locale != m_locale || m_seen.size() >= 4096) {
            m_seen.clear();
            m_locale = locale;
        }
        if (const auto at = m_seen.constFind(key); at != m_seen.cend())
            return *at;
        return *m_seen.insert(key, read());
    }

private:
    QLocale m_locale;
    QHash<Key, Value> m_seen;
};

std::optional<QDate> readDate(const QString& text, const QDate& reference, const QLocale& locale)
{
    // The reference day is part of the key because the reading may depend on it. Each thread has
    // its own table, so no lock is needed.
    thread_local Remembered<std::pair<QString, qint64>, std::optional<QDate>> dates;
    return dates.get(locale, { text, reference.toJulianDay() },
        [&] { return platform::clock::readDate(text, reference, locale); });
}

std::optional<QTime> readTime(const QString& text, const QLocale& locale)
{
    thread_local Remembered<QString, std::optional<QTime>> times;
    return times.get(locale, text, [&] { return platform::clock::readTime(text, locale); });
}

} // namespace

// The identity was taken before the read. If the file changes in between, the record carries the
// older identity, and the next scan sees a difference and reads it again.
Record readRecord(FolderSource& folder, const FileIdentity& file, const QLocale& locale)
{
    platform::ReadResult read = folder.read(file.name, orderfile::MaxFileSize);
    return recordOf(file, read, locale);
}

// Takes the identity from the file as opened, so that it belongs to the bytes read. Where the read
// gave none, the name is looked up, so that a file which cannot be read still gets a record with
// the reason. A file that is gone gives a null record.
Record readRecord(FolderSource& folder, const QByteArray& name, const QLocale& locale)
{
    platform::ReadResult read = folder.read(name, orderfile::MaxFileSize);
    if (read.failure == platform::ReadResult::Missing)
        return Record();
    std::optional<FileIdentity> file;
    if (read.stat)
        file = FileIdentity { name, read.stat->size, read.stat->changedNs, read.stat->inode };
    else
        file = folder.identity(name);
    if (!file) {
        wipe(read.bytes);
        return Record();
    }
    return recordOf(*file, read, locale);
}

namespace {

// Takes the read result by reference because it wipes the bytes after decoding. A failed read or
// an undecodable file still gives a record, one that carries the reason.
Record recordOf(const FileIdentity& file, platform::ReadResult& read, const QLocale& locale)
{
    if (!read.ok)
        return Record::ofUnreadable(file, read.reason);
    orderfile::Decoded decoded = orderfile::decode(read.bytes, orderfile::Keep::Summary);
    if (!decoded.order) {
        wipe(read.bytes);
        const orderfile::DecodeError& e = decoded.error;
        return Record::ofUnreadable(file,
            (e.line > 0 ? QStringLiteral("it is not a whole order file: line %1: expected ").arg(e.line)
                        : QStringLiteral("it is not a whole order file: expected "))
                + e.expected + QStringLiteral("; found ") + e.found);
    }
    // The fields kept, by the record's order: straight from the file's lines into the record.
    static const std::array<QString OrderSnapshot::*, Record::FieldCount> members = [] {
        // The table is built once, on the first call, and C++ guards that against several workers
        // arriving together. It starts as null pointers, so a record field other than FirstItem
        // needs its line here before the loop below uses it.
        std::array<QString OrderSnapshot::*, Record::FieldCount> m {};
        m[Record::SenCustomer] = &OrderSnapshot::txtSENCustomer;
        m[Record::SenAddress] = &OrderSnapshot::txtSENAddress;
        m[Record::SenCity] = &OrderSnapshot::txtSENCity;
        m[Record::SenState] = &OrderSnapshot::txtSENState;
        m[Record::SenZip] = &OrderSnapshot::txtSENZip;
        m[Record::SenHomePH] = &OrderSnapshot::txtSENHomePH;
        m[Record::SenWorkPH] = &OrderSnapshot::txtSENWorkPH;
        m[Record::DelDeliverTo] = &OrderSnapshot::txtDELDevliverto;
        m[Record::DelAddress] = &OrderSnapshot::txtDELAddress;
        m[Record::DelCity] = &OrderSnapshot::txtDELCity;
        m[Record::DelState] = &OrderSnapshot::txtDELState;
        m[Record::DelZip] = &OrderSnapshot::txtDELZip;
        m[Record::DelHomePH] = &OrderSnapshot::txtDELHomePH;
        m[Record::DelWorkPH] = &OrderSnapshot::txtDELWorkPH;
        m[Record::DelDirections] = &OrderSnapshot::txtDELDirections;
        m[Record::DelSpecial] = &OrderSnapshot::txtDELSpecial;
        m[Record::OrderDateText] = &OrderSnapshot::txtSENDate;
        m[Record::OrderTimeText] = &OrderSnapshot::txtSENTime;
        m[Record::DeliveryDateText] = &OrderSnapshot::txtDELDDate;
        m[Record::DeliveryTimeText] = &OrderSnapshot::txtDELDTime;
        m[Record::Occasion] = &OrderSnapshot::occasion;
        m[Record::Total] = &OrderSnapshot::txtADDTotal;
        m[Record::PayFloristName] = &OrderSnapshot::txtPAYFloristName;
        m[Record::PayFloristCity] = &OrderSnapshot::txtPAYFloristCity;
        m[Record::PayFloristPhone] = &OrderSnapshot::txtPAYFloristPH;
        return m;
    }();
    std::array<QByteArrayView, Record::FieldCount> lines {};
    for (int f = 0; f < Record::FieldCount; ++f) {
        if (f == Record::FirstItem)
            lines[size_t(f)] = decoded.firstItem;
        else
            lines[size_t(f)] = decoded.line(members[size_t(f)]);
    }
    Entry e;
    e.file = file;
    const QString orderDate = orderfile::textOf(lines[Record::OrderDateText]);
    const QString deliveryDate = orderfile::textOf(lines[Record::DeliveryDateText]);
    // The order date is read against the day the file last changed, and the delivery date against
    // the order date. So the order date must come first; where it does not read, the file's day
    // serves for both.
    const QDate fileDate = localDayOf(file.changedNs);
    e.orderDate = readDate(orderDate, fileDate, locale);
    e.deliveryDate = readDate(deliveryDate, e.orderDate.value_or(fileDate), locale);
    e.orderTime = readTime(orderfile::textOf(lines[Record::OrderTimeText]), locale);
    e.deliveryTime = readTime(orderfile::textOf(lines[Record::DeliveryTimeText]), locale);
    e.contactType = decoded.order->cmbcontacttypeListIndex;
    e.itemCount = int(decoded.itemCount);
    // Whether the card field holds a whole card number; its text and the numbers found are
    // wiped at once.
    {
        // The block ends the life of the card's text here; only the yes or no goes into the
        // record.
        QString card = orderfile::textOf(decoded.line(&OrderSnapshot::txtPAYccnumber));
        QStringList numbers = orderfile::cardFieldNumbers(card);
        e.wholeCardNumber = !numbers.isEmpty();
        for (QString& n : numbers)
            wipe(n);
        wipe(card);
    }
    const Record record = Record::ofFileLines(e, lines);
    // The lines are views into the bytes read: wiped only now.
    wipe(read.bytes);
    wipe(*decoded.order);
    return record;
}

} // namespace

// Gives back a copy of the record with the status set. An empty identity means that there is no
// status file, and the order then counts as Taken.
Record withStatusFile(FolderSource& folder, const Record& record, const FileIdentity& statusFile)
{
    if (!record.isOrder() || statusFile.name.isEmpty())
        return record.withStatus({}, orderstatus::Status::Taken, 0, {}, {});
    // An order whose status file cannot be used stays in the lists as Taken, with the reason. The
    // file's identity goes along, and scanFolder() compares it to see whether the file has changed
    // since.
    const auto unreadable = [&](const QString& reason) {
        return record.withStatus(statusFile, orderstatus::Status::Taken, 0, {}, reason);
    };
    if (statusFile.size >= orderstatus::TooLarge)
        return unreadable(QStringLiteral("it is 16 MiB or larger (%1 bytes)").arg(statusFile.size));
    // The limit is given again for the read, as the file may have grown since its size was looked
    // at.
    const platform::ReadResult read = folder.read(statusFile.name, orderstatus::TooLarge - 1);
    if (!read.ok) {
        // The file went away after its identity was taken: the same as having none.
        if (read.failure == platform::ReadResult::Missing)
            return record.withStatus({}, orderstatus::Status::Taken, 0, {}, {});
        return unreadable(read.reason);
    }
    const orderstatus::Decoded decoded = orderstatus::decode(read.bytes);
    if (!decoded.lines)
        return unreadable(decoded.reason);
    const std::optional<orderstatus::Line> last = orderstatus::lastProgress(*decoded.lines);
    // The time is 0 when no line of the file counts as progress.
    return record.withStatus(statusFile, orderstatus::statusOf(*decoded.lines),
        last ? last->time.toMSecsSinceEpoch() : 0, read.bytes, QString());
}

Record readRecordAndStatus(FolderSource& folder, const FileIdentity& file, const QLocale& locale)
{
    const Record record = readRecord(folder, file, locale);
    return withStatusFile(
        folder, record, folder.identity(orderstatus::statusName(file.name)).value_or(FileIdentity()));
}

// The pointer leads into the store and holds only until the next put() or remove(). Workers may
// call this at the same time as long as nobody changes the store.
const Record* Store::find(const QByteArray& name) const
{
    const auto at = m_slots.constFind(QByteArrayView(name));
    return at == m_slots.cend() ? nullptr : &m_records.at(*at);
}

// Must run while the slot still holds the old record, since its days tell which lists the slot is
// in.
void Store::unlink(qint32 slot)
{
    const Record& r = m_records.at(slot);
    if (!r.isOrder()) {
        m_unreadable.removeOne(slot);
        return;
    }
    for (auto [days, day] :
        { std::pair { &m_delivered, r.deliveryDay() }, std::pair { &m_taken, r.orderDay() } }) {
        const auto at = days->find(day);
        if (at == days->end())
            continue;
        at->removeOne(slot);
        // A day without orders is removed, so the tables do not grow with days long emptied.
        if (at->isEmpty())
            days->erase(at);
    }
}

// The record must already be in its slot. A readable order goes into two lists, by delivery day
// and by order day; an unreadable one goes only into its own.
void Store::link(qint32 slot)
{
    const Record& r = m_records.at(slot);
    if (!r.isOrder()) {
        m_unreadable.append(slot);
        return;
    }
    m_delivered[r.deliveryDay()].append(slot);
    m_taken[r.orderDay()].append(slot);
}

void Store::put(const Record& record)
{
    if (const auto at = m_slots.find(record.nameView()); at != m_slots.end()) {
        // The slot is copied out because the iterator is no longer valid after the erase.
        const qint32 slot = *at;
        unlink(slot);
        // The key is the record's bytes: it goes with the record it names.
        m_slots.erase(at);
        m_records[slot] = record;
        // The key is taken from the stored record and not from the argument, which may not live as
        // long as the store.
        m_slots.insert(m_records.at(slot).nameView(), slot);
        link(slot);
        return;
    }
    qint32 slot;
    // Slots freed by remove() are filled again before the list grows. Records never move to
    // another slot, so the numbers kept in the day lists stay right.
    if (!m_free.isEmpty()) {
        slot = m_free.takeLast();
        m_records[slot] = record;
    } else {
        slot = qint32(m_records.size());
        m_records.append(record);
    }
    m_slots.insert(m_records.at(slot).nameView(), slot);
    link(slot);
}

void Store::remove(const QByteArray& name)
{
    const auto at = m_slots.find(QByteArrayView(name));
    if (at == m_slots.end())
        return;
    const qint32 slot = *at;
    // The key and the day lists both depend on the record's contents, so they go before it is
    // blanked.
    m_slots.erase(at);
    unlink(slot);
    m_records[slot] = Record();
    m_free.append(slot);
}

// The records come in the order they were linked, not by time: putting a known name again moves it
// to the end of its day.
QList<Record> Store::on(Day day, qint32 julianDay) const
{
    QList<Record> out;
    const QHash<qint32, QList<qint32>>& days = day == Day::Delivered ? m_delivered : m_taken;
    const auto at = days.constFind(julianDay);
    if (at == days.cend())
        return out;
    out.reserve(at->size());
    for (const qint32 slot : *at)
        out.append(m_records.at(slot));
    return out;
}

QList<Record> Store::unreadable() const
{
    QList<Record> out;
    out.reserve(m_unreadable.size());
    for (const qint32 slot : m_unreadable)
        out.append(m_records.at(slot));
    return out;
}

qsizetype Store::bytes() const
{
    // Counts the capacity and not the size, as blank and spare slots take memory too.
    qsizetype total = m_records.capacity() * qsizetype(sizeof(Record));
    for (const Record& r : m_records)
        total += r.isNull() ? 0 : r.bytes() + 32;
    // A hash node: the key, the slot, the bucket, and the key's bytes.
    total += m_slots.size() * qsizetype(sizeof(QByteArrayView) + 8 + 8);
    for (const auto* days : { &m_delivered, &m_taken }) {
        for (const QList<qint32>& ofDay : *days)
            total += ofDay.capacity() * qsizetype(sizeof(qint32)) + 64;
    }
    return total;
}

int scanWorkers()
{
    // Half the processor's threads, from 1 to 4: 2 give 1, 6 give 3, 16 give 4. A single one would
    // halve to 0 and is raised to 1.
    return std::clamp(QThread::idealThreadCount() / 2, 1, 4);
}

ScanResult scanFolder(FolderSource& folder, const Store& known, const std::atomic<bool>& stop,
    const ScanProgress& progress, const QLocale& locale, int workers)
{
    ScanResult result;
    // Lowers the calling thread until the function returns; each pool thread lowers itself below.
    const LowPriority low;
    QByteArrayList all;
    if (!folder.names(stop, all)) {
        result.stopped = stop.load();
        return result;
    }
    QByteArrayList names;
    names.reserve(all.size());
    // Only an order with a status file in the listing costs a look at a second file.
    QSet<QByteArray> statusFiles;
    // The names are moved out, not copied, so the list is of no use after the loop and is let go.
    for (QByteArray& name : all) {
        if (isOrderFileName(name))
            names.append(std::move(name));
        else if (orderstatus::isStatusFileName(name))
            statusFiles.insert(std::move(name));
        else if (platform::isSaveTemporaryName(name.constData()))
            result.temporaries.append(std::move(name));
    }
    all = QByteArrayList();
    const int found = int(names.size());
    result.found = found;
    QList<Record> records(names.size());
    // There is one place per name and each worker writes only the places it drew, so no lock is
    // needed. The plain pointer is taken once because a non-const access to a QList checks for
    // sharing each time. A place left null means no order.
    Record* const places = records.data();
    std::atomic<qsizetype> next { 0 };
    std::atomic<int> looked { 0 };
    std::atomic<int> read { 0 };
    const auto work = [&] {
        // fetch_add hands each index to exactly one worker. A stop is noticed between two files,
        // not within one.
        for (qsizetype i; !stop.load(std::memory_order_relaxed) && (i = next.fetch_add(1)) < names.size();) {
            const QByteArray& name = names.at(i);
            const QByteArray statusName = orderstatus::statusName(name);
            // Stays empty when the listing had no such file or it is gone by now.
            const FileIdentity statusId = statusFiles.contains(statusName)
                ? folder.identity(statusName).value_or(FileIdentity())
                : FileIdentity();
            // A name the index has not seen is read at once, its identity taken from the opened
            // file: one look at the name fewer (an fstatat a file, 10 % of a first listing). A
            // null record: gone since the listing.
            if (const Record* before = known.find(name); !before) {
                if (const Record record = readRecord(folder, name, locale); !record.isNull()) {
                    places[i] = withStatusFile(folder, record, statusId);
                    ++read;
                }
            } else if (const std::optional<FileIdentity> id = folder.identity(name)) {
                // An unchanged order keeps its record. Only its status is set again when the
                // status file is new, changed or gone; a file that is gone shows as an empty
                // identity that differs from the one kept.
                if (before->file() == *id) {
                    places[i] = before->statusFile() == statusId ? *before
                                                                 : withStatusFile(folder, *before, statusId);
                } else {
                    places[i] = withStatusFile(folder, readRecord(folder, *id, locale), statusId);
                    // Counts orders read, the unreadable ones too, but not those where only the
                    // status was read again.
                    ++read;
                }
            }
            // Called on whichever worker makes each thousandth look, so progress must bear calls
            // from several threads.
            if (const int n = ++looked; progress && n % 1000 == 0)
                progress(n, found);
        }
    };
    if (workers > 1 && names.size() > 64) {
        QThreadPool pool;
        // The calling thread works too, so four workers need three from the pool.
        pool.setMaxThreadCount(workers - 1);
        for (int t = 1; t < workers; ++t) {
            pool.start([&] {
                const LowPriority alsoLow;
                work();
            });
        }
        work();
        // The tasks use this function's local variables by reference, so they must be done before
        // it goes on. After this the places can be read without a lock.
        pool.waitForDone();
    } else {
        work();
    }
    result.read = read;
    // The store stays empty after a stop: filled in part, it would look as if the other orders had
    // been deleted.
    if (stop.load()) {
        result.stopped = true;
        return result;
    }
    // The store has no lock and is therefore filled by this thread alone. Files that vanished
    // during the scan left a null place and are passed over.
    for (const Record& r : std::as_const(records)) {
        if (!r.isNull())
            result.store.put(r);
    }
    return result;
}

} // namespace orderindex
