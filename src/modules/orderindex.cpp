#include "modules/orderindex.h"

#include "orderfile/orderfile.h"
#include "platform/core/clock.h"
#include "platform/core/readfile.h"

#include <QDateTime>
#include <QFileSystemWatcher>
#include <QHash>
#include <QPointer>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <atomic>
#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace orderindex {
namespace {

// File systems that send no change notices for what other machines do in them.
bool isShare(int folder)
{
    struct statfs fs
    {
    };
    if (::fstatfs(folder, &fs) != 0)
        return true;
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

std::optional<FileIdentity> identityOf(int folder, const QByteArray& name)
{
    struct stat st
    {
    };
    if (::fstatat(folder, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return std::nullopt;
    return FileIdentity { name, qint64(st.st_size),
        qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec, quint64(st.st_ino) };
}

// The names of the order files in the folder.
QList<QByteArray> listFolder(int folder)
{
    QList<QByteArray> found;
    const int fd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return found;
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return found;
    }
    while (const dirent* e = ::readdir(dir)) {
        const QByteArray name(e->d_name);
        if (isOrderFileName(name))
            found.append(name);
    }
    ::closedir(dir);
    return found;
}

} // namespace

bool isOrderFileName(const QByteArray& name)
{
    return name.size() > 4 && name.endsWith(".DAT") && !name.startsWith('.');
}

Reading readEntry(int folder, const QByteArray& name, const QLocale& locale)
{
    return readEntry(folder, identityOf(folder, name).value_or(FileIdentity { name }), locale);
}

Reading readEntry(int folder, const FileIdentity& file, const QLocale& locale)
{
    const QByteArray& name = file.name;
    Reading reading;
    reading.file = file;
    const platform::ReadResult read = platform::readFileAt(folder, name, orderfile::MaxFileSize);
    if (!read.ok) {
        reading.reason = read.reason;
        return reading;
    }
    orderfile::Decoded decoded = orderfile::decode(read.bytes);
    if (!decoded.order) {
        const orderfile::DecodeError& e = decoded.error;
        reading.reason
            = (e.line > 0 ? QStringLiteral("it is not a whole order file: line %1: expected ").arg(e.line)
                          : QStringLiteral("it is not a whole order file: expected "))
            + e.expected + QStringLiteral("; found ") + e.found;
        return reading;
    }
    const OrderSnapshot& o = *decoded.order;
    Entry e;
    e.file = reading.file;
    e.fileName = platform::Folder::displayName(name);
    e.senCustomer = o.txtSENCustomer;
    e.senAddress = o.txtSENAddress;
    e.senCity = o.txtSENCity;
    e.senState = o.txtSENState;
    e.senZip = o.txtSENZip;
    e.senHomePH = o.txtSENHomePH;
    e.senWorkPH = o.txtSENWorkPH;
    e.delDeliverTo = o.txtDELDevliverto;
    e.delAddress = o.txtDELAddress;
    e.delCity = o.txtDELCity;
    e.delState = o.txtDELState;
    e.delZip = o.txtDELZip;
    e.delHomePH = o.txtDELHomePH;
    e.delWorkPH = o.txtDELWorkPH;
    e.delDirections = o.txtDELDirections;
    e.delSpecial = o.txtDELSpecial;
    e.orderDateText = o.txtSENDate;
    e.orderTimeText = o.txtSENTime;
    e.deliveryDateText = o.txtDELDDate;
    e.deliveryTimeText = o.txtDELDTime;
    const QDate fileDate = QDateTime::fromMSecsSinceEpoch(reading.file.changedNs / 1000000).date();
    e.orderDate = platform::clock::readDate(o.txtSENDate, fileDate, locale);
    e.deliveryDate = platform::clock::readDate(o.txtDELDDate, e.orderDate.value_or(fileDate), locale);
    e.orderTime = platform::clock::readTime(o.txtSENTime, locale);
    e.deliveryTime = platform::clock::readTime(o.txtDELDTime, locale);
    e.contactType = o.cmbcontacttypeListIndex;
    e.payFloristName = o.txtPAYFloristName;
    e.payFloristCity = o.txtPAYFloristCity;
    e.occasion = o.occasion;
    e.itemCount = int(o.List1.size());
    if (!o.List1.isEmpty())
        e.firstItem = o.List1.constFirst();
    e.total = o.txtADDTotal;
    // The strings of the snapshot share the file's decoded text; detached, so that what is kept
    // holds no more than its own characters.
    for (QString* s :
        { &e.senCustomer, &e.senAddress, &e.senCity, &e.senState, &e.senZip, &e.senHomePH, &e.senWorkPH,
            &e.delDeliverTo, &e.delAddress, &e.delCity, &e.delState, &e.delZip, &e.delHomePH, &e.delWorkPH,
            &e.delDirections, &e.delSpecial, &e.orderDateText, &e.orderTimeText, &e.deliveryDateText,
            &e.deliveryTimeText, &e.payFloristName, &e.payFloristCity, &e.occasion, &e.firstItem, &e.total })
        s->squeeze();
    reading.entry = std::move(e);
    return reading;
}

OrderIndex::OrderIndex(QObject* parent)
    : QObject(parent)
    , m_settle(new QTimer(this))
{
    // A save is a few changes in a row (the temporary file, the rename): one look after them.
    m_settle->setSingleShot(true);
    m_settle->setInterval(150);
    connect(m_settle, &QTimer::timeout, this, &OrderIndex::refresh);
}

OrderIndex::~OrderIndex()
{
    if (m_thread) {
        m_thread->wait();
        delete m_thread;
    }
}

void OrderIndex::setFolder(const platform::Folder& folder)
{
    m_folder = folder;
    ++m_generation;
    m_records.clear();
    m_complete = false;
    m_read = m_found = 0;
    m_followsChanges = folder.isOpen() && !isShare(folder.descriptor());
    watch();
    emit changed();
    refresh();
}

void OrderIndex::watch()
{
    delete m_watcher;
    m_watcher = nullptr;
    if (!m_followsChanges)
        return;
    m_watcher = new QFileSystemWatcher(this);
    m_watcher->addPath(m_folder.dialogPath());
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, m_settle, qOverload<>(&QTimer::start));
}

void OrderIndex::refresh()
{
    if (m_scanning) {
        m_again = true;
        return;
    }
    startScan();
}

void OrderIndex::startScan()
{
    m_scanning = true;
    m_again = false;
    if (m_thread) {
        m_thread->wait();
        delete m_thread;
    }
    const int generation = m_generation;
    const platform::Folder folder = m_folder;
    const QList<Reading> previous = m_records;
    const QLocale locale = platform::clock::locale();
    QPointer<OrderIndex> self(this);
    m_thread = QThread::create([=] {
        QHash<QByteArray, const Reading*> known;
        known.reserve(previous.size());
        for (const Reading& r : previous)
            known.insert(r.file.name, &r);
        const QList<QByteArray> names
            = folder.isOpen() ? listFolder(folder.descriptor()) : QList<QByteArray>();
        const int found = int(names.size());
        // Every file is looked at (and read when it changed) on every core, each worker taking
        // the next name that is left: the looks at 20,000 files are most of a new listing's time.
        QList<Reading> records(names.size());
        QList<bool> present(names.size(), false);
        Reading* const places = records.data();
        bool* const seen = present.data();
        std::atomic<qsizetype> next { 0 };
        std::atomic<int> done { 0 };
        const auto post = [self](int read, int total) {
            QMetaObject::invokeMethod(
                self,
                [self, read, total] {
                    if (!self)
                        return;
                    self->m_read = read;
                    self->m_found = total;
                    emit self->progress(read, total);
                },
                Qt::QueuedConnection);
        };
        const auto worker = [&] {
            for (qsizetype i; (i = next.fetch_add(1)) < names.size();) {
                const std::optional<FileIdentity> id = identityOf(folder.descriptor(), names.at(i));
                // Gone since the listing.
                if (!id)
                    continue;
                seen[i] = true;
                const auto at = known.constFind(id->name);
                if (at != known.cend() && (*at)->file == *id)
                    places[i] = **at;
                else
                    places[i] = readEntry(folder.descriptor(), *id, locale);
                if (const int n = ++done; n % 1000 == 0)
                    post(n, found);
            }
        };
        QThreadPool workers;
        workers.setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
        for (int t = 1; t < workers.maxThreadCount() && t < names.size() / 64 + 1; ++t)
            workers.start(worker);
        worker();
        workers.waitForDone();
        QList<Reading> kept;
        kept.reserve(records.size());
        for (qsizetype i = 0; i < records.size(); ++i) {
            if (seen[i])
                kept.append(std::move(places[i]));
        }
        QMetaObject::invokeMethod(
            self,
            [self, generation, kept] {
                if (self)
                    self->scanFinished(generation, kept);
            },
            Qt::QueuedConnection);
    });
    m_thread->start();
}

void OrderIndex::scanFinished(int generation, const QList<Reading>& records)
{
    m_scanning = false;
    if (generation == m_generation) {
        m_records = records;
        m_complete = true;
        m_found = m_read = int(records.size());
        emit progress(m_read, m_found);
        emit changed();
    }
    if (m_again || generation != m_generation)
        startScan();
}

QList<Entry> OrderIndex::entries() const
{
    QList<Entry> out;
    out.reserve(m_records.size());
    for (const Reading& r : m_records) {
        if (r.entry)
            out.append(*r.entry);
    }
    return out;
}

QList<Unreadable> OrderIndex::unreadable() const
{
    QList<Unreadable> out;
    for (const Reading& r : m_records) {
        if (!r.entry)
            out.append({ platform::Folder::displayName(r.file.name), r.reason });
    }
    return out;
}

} // namespace orderindex
