#include "modules/orderindex.h"

#include "modules/sharesource.h"
#include "platform/core/clock.h"

#include <QThreadPool>
#include <QTimer>

#include <fcntl.h>
#include <malloc.h>
#include <mutex>
#include <sys/stat.h>

namespace orderindex {
namespace {

// A folder open at a descriptor that someone else keeps open, for readEntry.
class DescriptorSource final : public FolderSource
{
public:
    explicit DescriptorSource(int folder)
        : m_folder(folder)
    { }
    bool names(const std::atomic<bool>&, QByteArrayList&) override { return false; }
    std::optional<FileIdentity> identity(const QByteArray& name) override
    {
        struct stat st
        {
        };
        if (::fstatat(m_folder, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            return std::nullopt;
        return FileIdentity { name, qint64(st.st_size),
            qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec, quint64(st.st_ino) };
    }
    platform::ReadResult read(const QByteArray& name, qsizetype maxSize) override
    {
        return platform::readFileAt(m_folder, name, maxSize);
    }
    bool isShare() const override { return false; }

private:
    int m_folder;
};

OrderIndex::Watcher& watcher()
{
    static OrderIndex::Watcher w = watchLocalFolder;
    return w;
}

// A save is a few changes in a row (the temporary file, the rename): one read after them, but
// changes that keep coming are read at least this often.
constexpr int SettleMs = 150;
constexpr int LongestWaitMs = 2000;
// Where a local folder gives no change notices.
constexpr int PollMs = 3000;
// The largest file read on the window's thread rather than on a worker (an order of a hundred
// items is some 5 KiB).
constexpr qint64 InlineReadBytes = 64 * 1024;
// How long the end of the program waits for a scan to stop.
constexpr int StopWaitMs = 100;

} // namespace

// One piece of background work: stopped by a new folder, a refresh or the end of the program.
// Its results reach the index only while it is not stopped (checked under the lock, which the
// index takes to stop it, so that nothing is posted to an index that is gone).
struct OrderIndex::Job
{
    int generation = 0;
    std::atomic<bool> stop { false };
    std::mutex posting;

    template <class Call> void post(OrderIndex* index, Call call)
    {
        const std::lock_guard lock(posting);
        if (!stop.load())
            QMetaObject::invokeMethod(index, std::move(call), Qt::QueuedConnection);
    }
    void halt()
    {
        const std::lock_guard lock(posting);
        stop = true;
    }
};

Reading readEntry(int folder, const QByteArray& name, const QLocale& locale)
{
    DescriptorSource source(folder);
    const FileIdentity file = source.identity(name).value_or(FileIdentity { name });
    const Record record = readRecord(source, file, locale);
    Reading reading;
    reading.file = file;
    if (record.isOrder())
        reading.entry = record.entry();
    else
        reading.reason = record.reason();
    return reading;
}

OrderIndex::OrderIndex(QObject* parent)
    : QObject(parent)
    , m_pool(new QThreadPool)
    , m_settle(new QTimer(this))
    , m_poll(new QTimer(this))
{
    // A stopped scan may still be ending while the next one starts.
    m_pool->setMaxThreadCount(2);
    m_settle->setSingleShot(true);
    connect(m_settle, &QTimer::timeout, this, &OrderIndex::readNoticed);
    m_poll->setInterval(PollMs);
    connect(m_poll, &QTimer::timeout, this, &OrderIndex::lookAgain);
}

OrderIndex::~OrderIndex()
{
    stopJobs();
    // A read blocked on a share that hangs is not waited for: its thread ends with the program.
    if (m_pool->waitForDone(StopWaitMs))
        delete m_pool;
}

void OrderIndex::setWatcher(Watcher w)
{
    watcher() = w ? std::move(w) : Watcher(watchLocalFolder);
}

void OrderIndex::setFolder(const platform::Folder& folder)
{
    setSource(folder, folder.isShare() ? shareSource(folder) : localSource(folder));
}

void OrderIndex::setSource(const platform::Folder& folder, std::shared_ptr<FolderSource> source)
{
    stopJobs();
    ++m_generation;
    m_folder = folder;
    m_source = std::move(source);
    const std::shared_ptr<Store> old = std::make_shared<Store>(std::move(m_store));
    m_store = Store();
    m_pool->start([old] {});
    m_temporaries.clear();
    m_complete = false;
    m_read = m_found = 0;
    m_noticed.clear();
    m_readDuringScan.clear();
    m_settle->stop();
    delete m_notices;
    m_notices = nullptr;
    if (folder.isOpen() && folder.isShare())
        m_notices = new ShareNotices(folder, this);
    else if (folder.isOpen() && !m_source->isShare())
        m_notices = watcher()(folder, this);
    if (m_notices) {
        connect(m_notices, &ChangeNotices::changed, this, &OrderIndex::noticed);
        connect(m_notices, &ChangeNotices::lost, this, &OrderIndex::refresh);
        m_poll->stop();
    } else if (folder.isOpen() && !m_source->isShare()) {
        m_poll->start();
    } else {
        m_poll->stop();
    }
    emit changed();
    startScan();
}

void OrderIndex::stopJobs()
{
    if (m_scan)
        m_scan->halt();
    m_scan.reset();
    for (const std::shared_ptr<Job>& job : std::as_const(m_jobs))
        job->halt();
    m_jobs.clear();
}

void OrderIndex::refresh()
{
    if (m_scan)
        m_scan->halt();
    startScan();
}

void OrderIndex::lookAgain()
{
    if (!m_scan)
        startScan();
}

void OrderIndex::startScan()
{
    if (!m_source)
        return;
    auto job = std::make_shared<Job>();
    job->generation = m_generation;
    m_scan = job;
    auto known = std::make_shared<Store>(m_store);
    const std::shared_ptr<FolderSource> source = m_source;
    const QLocale locale = platform::clock::locale();
    m_pool->start([this, job, known, source, locale] {
        const auto report = [this, job](int looked, int found) {
            job->post(this, [this, job, looked, found] {
                if (job != m_scan)
                    return;
                m_read = looked;
                m_found = found;
                emit progress(looked, found);
            });
        };
        auto result = std::make_shared<ScanResult>(
            scanFolder(*source, *known, job->stop, report, locale, scanWorkers()));
        *known = Store();
        job->post(this, [this, job, result] { scanFinished(job, std::move(*result)); });
    });
}

void OrderIndex::scanFinished(const std::shared_ptr<Job>& job, ScanResult result)
{
    if (job != m_scan)
        return;
    m_scan.reset();
    if (result.stopped)
        return;
    std::swap(m_store, result.store);
    m_temporaries = result.temporaries;
    m_complete = true;
    m_found = m_read = result.found;
    emit progress(m_read, m_found);
    emit changed();
    if (!m_readDuringScan.isEmpty()) {
        const QByteArrayList again(m_readDuringScan.cbegin(), m_readDuringScan.cend());
        m_readDuringScan.clear();
        refreshFiles(again);
    }
    // What the listing freed goes back to the system: the workers' arenas keep it otherwise. The
    // store before goes on a worker, so that freeing it costs the window's thread nothing.
    const auto old = std::make_shared<Store>(std::move(result.store));
    m_pool->start([old] {
        *old = Store();
        ::malloc_trim(0);
    });
}

void OrderIndex::refreshFiles(const QByteArrayList& names)
{
    if (!m_source || names.isEmpty())
        return;
    auto job = std::make_shared<Job>();
    job->generation = m_generation;
    m_jobs.append(job);
    if (m_scan)
        m_readDuringScan.unite(QSet<QByteArray>(names.cbegin(), names.cend()));
    const std::shared_ptr<FolderSource> source = m_source;
    const QLocale locale = platform::clock::locale();
    // One small file of a local folder (a save's, after its notice) is read here: handing it to a
    // worker and back took three times as long as the read itself (some 30 us). What it read
    // reaches the index on the next turn of the event loop, never inside the caller.
    if (names.size() == 1 && !source->isShare()) {
        if (const std::optional<FileIdentity> id = source->identity(names.constFirst());
            !id || id->size <= InlineReadBytes) {
            const QList<std::pair<QByteArray, Record>> records { { names.constFirst(),
                id ? readRecordAndStatus(*source, *id, locale) : Record() } };
            QMetaObject::invokeMethod(
                this, [this, job, records] { filesRead(job, records); }, Qt::QueuedConnection);
            return;
        }
    }
    m_pool->start([this, job, source, names, locale] {
        QList<std::pair<QByteArray, Record>> records;
        for (const QByteArray& name : names) {
            if (job->stop)
                return;
            const std::optional<FileIdentity> id = source->identity(name);
            records.append({ name, id ? readRecordAndStatus(*source, *id, locale) : Record() });
        }
        job->post(this, [this, job, records] { filesRead(job, records); });
    });
}

void OrderIndex::filesRead(
    const std::shared_ptr<Job>& job, const QList<std::pair<QByteArray, Record>>& records)
{
    m_jobs.removeOne(job);
    if (job->generation != m_generation)
        return;
    bool any = false;
    for (const auto& [name, record] : records) {
        const Record* before = m_store.find(name);
        // The same file as before (a save's own file, then its change notice), with the same status
        // file beside it: nothing changed.
        if (record.isNull()
                ? !before
                : before && before->file() == record.file() && before->statusFile() == record.statusFile())
            continue;
        // A status file read before a later mark (one this counter put in at once): the later one's
        // notice follows, and the mark stays in the meantime.
        if (record.isOrder() && m_source
            && !(m_source->identity(orderstatus::statusName(name)).value_or(FileIdentity())
                == record.statusFile()))
            continue;
        any = true;
        if (record.isNull())
            m_store.remove(name);
        else
            m_store.put(record);
    }
    if (any)
        emit changed();
}

void OrderIndex::noticed(const QByteArrayList& names)
{
    for (const QByteArray& name : names) {
        if (isOrderFileName(name))
            m_noticed.insert(name);
        else if (!m_temporaries.contains(name))
            m_temporaries.append(name);
    }
    if (m_noticed.isEmpty())
        return;
    if (!m_noticedSince.isValid())
        m_noticedSince.start();
    m_settle->start(int(std::clamp<qint64>(LongestWaitMs - m_noticedSince.elapsed(), 0, SettleMs)));
}

void OrderIndex::readNoticed()
{
    const QByteArrayList names(m_noticed.cbegin(), m_noticed.cend());
    m_noticed.clear();
    m_noticedSince.invalidate();
    refreshFiles(names);
}

void OrderIndex::refreshStatus(const QByteArray& orderName)
{
    const Record* before = m_store.find(orderName);
    if (!m_source || !before)
        return;
    const Record record = *before;
    m_store.put(withStatusFile(
        *m_source, record, m_source->identity(orderstatus::statusName(orderName)).value_or(FileIdentity())));
    emit changed();
}

QList<Entry> OrderIndex::entries() const
{
    QList<Entry> out;
    m_store.forEach([&out](const Record& r) {
        if (r.isOrder())
            out.append(r.entry());
    });
    return out;
}

QList<Unreadable> OrderIndex::unreadable() const
{
    QList<Unreadable> out;
    for (const Record& r : m_store.unreadable())
        out.append({ r.fileName(), r.reason() });
    return out;
}

} // namespace orderindex
