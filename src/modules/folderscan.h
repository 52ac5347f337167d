// The order index's look at the orders folder, and what it keeps of it. The folder is reached
// through a small seam (FolderSource: its names, one name's identity, one file's bytes; and its
// change notices), so that a folder reached another way than by the local file system plugs in
// beside the local one. The scan is a plain function: given the folder, what the last scan knew,
// a stop flag and a progress callback, it returns what the folder holds now, reading again only
// the files whose identity (name, size, time of the last change, inode) changed. It runs on the
// calling thread, or also on a few workers of its own at a low priority; it never writes into the
// folder. Store is what is kept: one compact record per file (orderrecord.h), by name, and the
// orders by the day they are delivered and the day they were taken, so that a day is found
// without looking at the others. Widget-free.
#pragma once

#include "modules/orderrecord.h"
#include "platform/core/folder.h"
#include "platform/core/readfile.h"

#include <QByteArrayList>
#include <QHash>
#include <QList>
#include <QLocale>
#include <QObject>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace orderindex {

// The folder as the index reaches it. Each call may be made from any thread.
class FolderSource
{
public:
    virtual ~FolderSource() = default;
    // Every name in the folder, until stop is set; false when the folder could not be listed.
    virtual bool names(const std::atomic<bool>& stop, QByteArrayList& out) = 0;
    // The name's identity, without following a link; none when nothing is there.
    virtual std::optional<FileIdentity> identity(const QByteArray& name) = 0;
    // The file's bytes, refused as platform::readFileAt refuses them.
    virtual platform::ReadResult read(const QByteArray& name, qsizetype maxSize) = 0;
    // Whether other computers change the folder without notices reaching this one (a share).
    virtual bool isShare() const = 0;
};

// The folder through the local file system (a share mounted here included).
std::shared_ptr<FolderSource> localSource(const platform::Folder& folder);

// The folder's change notices: the names of the files that were written, created, removed or
// renamed; lost() when the system dropped some, so that only a whole look is sure.
class ChangeNotices : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
signals:
    void changed(const QByteArrayList& names);
    void lost();
};

// One raw inotify watch on a local folder (a file rewritten in place included, which a watch of
// Qt's does not name); none where the system gives no more watches or the folder is a share.
ChangeNotices* watchLocalFolder(const platform::Folder& folder, QObject* parent);

// Whether a name in the folder is one the index reads: *.DAT (never a status file beside one).
bool isOrderFileName(const QByteArray& name);

// The record of one file of the folder; the order date reads with the file's own time for a
// year, the delivery date with the order date's. The buffers that held the file's bytes are
// wiped before they are freed.
Record readRecord(FolderSource& folder, const FileIdentity& file, const QLocale& locale);
// The same for a name, with the identity of the file as it was opened (or the source's, where the
// reading does not say); a null record where nothing is at the name.
Record readRecord(FolderSource& folder, const QByteArray& name, const QLocale& locale);
// The record with its order's status file read into it (the file the folder shows at that name
// now: statusFile; no name: none). A status file of 16 MiB or more, a link, a pipe or a folder is
// kept as unreadable, with why, and never read.
Record withStatusFile(FolderSource& folder, const Record& record, const FileIdentity& statusFile);
// Both, the status file looked at by its name.
Record readRecordAndStatus(FolderSource& folder, const FileIdentity& file, const QLocale& locale);

class Store
{
public:
    enum class Day { Delivered, Taken };

    const Record* find(const QByteArray& name) const;
    // Replaces the record of the same name, or adds it.
    void put(const Record& record);
    void remove(const QByteArray& name);
    qsizetype size() const { return m_slots.size(); }

    // The records of a day (Record::NoDay: those whose date is no date), in no particular order.
    QList<Record> on(Day day, qint32 julianDay) const;
    QList<Record> unreadable() const;
    // Every record, in no particular order.
    template <class Visit> void forEach(Visit visit) const
    {
        for (const Record& r : m_records) {
            if (!r.isNull())
                visit(r);
        }
    }
    // Every record by its slot (a null record for a free slot): a copy shares them, and costs the
    // store one copy of the slots' handles should it change while the copy lives.
    const QList<Record>& records() const { return m_records; }
    // Bytes held by the records and the tables, for the benchmark.
    qsizetype bytes() const;

private:
    void unlink(qint32 slot);
    void link(qint32 slot);

    QList<Record> m_records;
    // By name: the names are the records' own bytes.
    QHash<QByteArrayView, qint32> m_slots;
    QList<qint32> m_free;
    QHash<qint32, QList<qint32>> m_delivered;
    QHash<qint32, QList<qint32>> m_taken;
    QList<qint32> m_unreadable;
};

struct ScanResult
{
    Store store;
    // The order files found, and how many of them were read (their identity had changed).
    int found = 0;
    int read = 0;
    // The names of temporary files of saves that the folder holds.
    QByteArrayList temporaries;
    // Stopped before the end: the store is incomplete.
    bool stopped = false;
};

// Progress is called with the files looked at and the files found, from any of the workers.
using ScanProgress = std::function<void(int looked, int found)>;
ScanResult scanFolder(FolderSource& folder, const Store& known, const std::atomic<bool>& stop,
    const ScanProgress& progress, const QLocale& locale, int workers = 1);
// The workers a scan uses beside its own thread: about half the cores, at most four in all.
int scanWorkers();

} // namespace orderindex
