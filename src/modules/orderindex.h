// The order index: what the program keeps of each order file in the orders folder, for the
// windows that list orders (the Deliveries window) and the completion lists of the sender and the
// recipient. It is one for the program (OrdersSession::index()), read in the background with the
// strict reader of an order file, and kept up to date by the files' identities (name, size, time
// of the last change, inode): only a file whose identity changed is read again. On a local folder
// it follows the folder's change notices; on a share, where none come, it looks again when asked
// (refresh()). It reads only: nothing is ever written, renamed or removed in the folder. It keeps
// no card number and no expiry date. A file it cannot read (a pipe, a folder, a link, a file too
// large or not allowed to be read, a file that is not an order file) is listed with the reason,
// and never waited on.
#pragma once

#include "platform/core/folder.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QLocale>
#include <QObject>
#include <QString>
#include <QTime>

#include <memory>
#include <optional>

class QFileSystemWatcher;
class QThread;
class QTimer;

namespace orderindex {

// Which file an entry was read from, as the folder showed it then.
struct FileIdentity
{
    QByteArray name;
    qint64 size = -1;
    qint64 changedNs = 0;
    quint64 inode = 0;
    bool operator==(const FileIdentity& o) const
    {
        return name == o.name && size == o.size && changedNs == o.changedNs && inode == o.inode;
    }
};

// What is kept of one order file: the sender, the recipient, the dates and times as the file
// holds them (and as read, where they read as a date or a time), how the order came in, the
// occasion, the items' count and the first, the total.
struct Entry
{
    FileIdentity file;
    // The file's name for the clerk (its bytes shown as Folder::displayName shows them).
    QString fileName;
    QString senCustomer, senAddress, senCity, senState, senZip, senHomePH, senWorkPH;
    QString delDeliverTo, delAddress, delCity, delState, delZip, delHomePH, delWorkPH, delDirections,
        delSpecial;
    QString orderDateText, orderTimeText, deliveryDateText, deliveryTimeText;
    std::optional<QDate> orderDate, deliveryDate;
    std::optional<QTime> orderTime, deliveryTime;
    // The contact type's position in its list (-1 none) and the occasion option's name ("OptCAR3").
    int contactType = -1;
    // The other florist of a wire order.
    QString payFloristName, payFloristCity;
    QString occasion;
    int itemCount = 0;
    QString firstItem;
    QString total;
};

// A file named like an order file that could not be read as one, and why (the reader's words).
struct Unreadable
{
    QString fileName;
    QString reason;
};

// Reads one file of the folder into what the index keeps of it; the order date reads with the
// file's own time for a year, the delivery date with the order date's. Exposed for the tests and
// the benchmark.
struct Reading
{
    FileIdentity file;
    std::optional<Entry> entry;
    QString reason;
};
Reading readEntry(int folder, const QByteArray& name, const QLocale& locale);
// The same, for the file the folder's listing found (its identity as the listing saw it).
Reading readEntry(int folder, const FileIdentity& file, const QLocale& locale);
// Whether a name in the folder is one the index reads: *.DAT.
bool isOrderFileName(const QByteArray& name);

class OrderIndex final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OrderIndex)

public:
    explicit OrderIndex(QObject* parent = nullptr);
    ~OrderIndex() override;

    // Reads the folder (in the background) in place of the one before.
    void setFolder(const platform::Folder& folder);
    const platform::Folder& folder() const { return m_folder; }
    // Looks at the folder again: every file whose identity changed is read again.
    void refresh();

    // Whether every file the last look at the folder found has been read.
    bool isComplete() const { return m_complete; }
    // The files read so far and the files found, for a progress bar.
    int filesRead() const { return m_read; }
    int filesFound() const { return m_found; }
    // Whether the folder sends change notices (a local folder); false on a share.
    bool followsChanges() const { return m_followsChanges; }

    // The orders, in no particular order, and the files that could not be read.
    QList<Entry> entries() const;
    QList<Unreadable> unreadable() const;

signals:
    // The orders or the files that could not be read changed, or the index became complete.
    void changed();
    void progress(int read, int found);

private:
    void startScan();
    void scanFinished(int generation, const QList<Reading>& records);
    void watch();

    platform::Folder m_folder;
    QList<Reading> m_records;
    QThread* m_thread = nullptr;
    int m_generation = 0;
    bool m_scanning = false;
    bool m_again = false;
    bool m_complete = false;
    bool m_followsChanges = false;
    int m_read = 0;
    int m_found = 0;
    QFileSystemWatcher* m_watcher = nullptr;
    QTimer* m_settle = nullptr;
};

} // namespace orderindex
