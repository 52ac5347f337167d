// The order index: what the program keeps of each order file in the orders folder, for the
// windows that list orders (the Deliveries window) and the completion lists of the sender and the
// recipient. It is one for the program (OrdersSession::index()), read in the background with the
// strict reader of an order file, and kept up to date by the files' identities (name, size, time
// of the last change, inode): only a file whose identity changed is read again. On a local folder
// it follows the folder's change notices and reads again only the files they name; where none
// can be had (the system's watches used up) it looks again every few seconds; on a share, where
// none come, it looks again when asked (refresh()). It reads only: nothing is ever written,
// renamed or removed in the folder. It keeps no card number and no expiry date, only whether
// the card line still holds a whole number. A file it cannot
// read (a pipe, a folder, a link, a file too large or not allowed to be read, a file that is not
// an order file) is listed with the reason, and never waited on. The scan (folderscan.h) runs on
// a worker of its own; a new folder, a refresh or the end of the program stops it at once.
#pragma once

#include "modules/folderscan.h"
#include "platform/core/folder.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QThreadPool;
class QTimer;

namespace orderindex {

// A file named like an order file that could not be read as one, and why (the reader's words).
struct Unreadable
{
    QString fileName;
    QString reason;
};

// Reads one file of the folder into what the index keeps of it. Exposed for the tests.
struct Reading
{
    FileIdentity file;
    std::optional<Entry> entry;
    QString reason;
};
Reading readEntry(int folder, const QByteArray& name, const QLocale& locale);

class OrderIndex final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OrderIndex)

public:
    explicit OrderIndex(QObject* parent = nullptr);
    // Stops the scan; one that does not stop within 100 ms (a read blocked on a share that hangs)
    // is left to end on its own, and the program does not wait for it.
    ~OrderIndex() override;

    // Reads the folder (in the background) in place of the one before.
    void setFolder(const platform::Folder& folder);
    // The same, through another way of reaching a folder.
    void setSource(const platform::Folder& folder, std::shared_ptr<FolderSource> source);
    const platform::Folder& folder() const { return m_folder; }
    // Looks at the folder again: every file whose identity changed is read again. A scan under way
    // stops and starts again.
    void refresh();
    // Looks again unless a look is under way: for the looks the program takes on its own (a window
    // brought forward on a share), which must not keep a long first look from ending.
    void lookAgain();
    // Reads again the named files of the folder alone (a file the program has just saved).
    void refreshFiles(const QByteArrayList& names);
    // Reads the status file of one order again at once (a mark at this counter), ahead of the
    // change notice.
    void refreshStatus(const QByteArray& orderName);

    // Whether every file the last look at the folder found has been read.
    bool isComplete() const { return m_complete; }
    // The files read so far and the files found, for a progress bar.
    int filesRead() const { return m_read; }
    int filesFound() const { return m_found; }
    // Whether the folder sends change notices (a local folder with a watch); false on a share and
    // where the system gave no watch.
    bool followsChanges() const { return m_notices != nullptr; }

    // What is kept, by day; a copy is cheap (its tables are shared until one of them changes).
    const Store& store() const { return m_store; }
    // The orders, in no particular order, and the files that could not be read.
    QList<Entry> entries() const;
    QList<Unreadable> unreadable() const;
    // The temporary files of saves the last look at the folder found.
    const QByteArrayList& temporaries() const { return m_temporaries; }

    // For tests: how the index is told of the folder's changes (by default watchLocalFolder).
    using Watcher = std::function<ChangeNotices*(const platform::Folder&, QObject*)>;
    static void setWatcher(Watcher watcher);

signals:
    // The orders or the files that could not be read changed, or the index became complete.
    void changed();
    void progress(int read, int found);

private:
    struct Job;
    void startScan();
    void scanFinished(const std::shared_ptr<Job>& job, ScanResult result);
    void filesRead(const std::shared_ptr<Job>& job, const QList<std::pair<QByteArray, Record>>& records);
    void noticed(const QByteArrayList& names);
    void readNoticed();
    void stopJobs();
    void trimLater();

    platform::Folder m_folder;
    std::shared_ptr<FolderSource> m_source;
    Store m_store;
    QByteArrayList m_temporaries;
    QThreadPool* m_pool;
    std::shared_ptr<Job> m_scan;
    QList<std::shared_ptr<Job>> m_jobs;
    int m_generation = 0;
    bool m_complete = false;
    int m_read = 0;
    int m_found = 0;
    ChangeNotices* m_notices = nullptr;
    // Names noticed and not yet read; read once the notices settle, but at least every two seconds
    // while they keep coming.
    QSet<QByteArray> m_noticed;
    QElapsedTimer m_noticedSince;
    QTimer* m_settle;
    // Where no notices come from a local folder.
    QTimer* m_poll;
    // Names read again while a scan was under way, read once more after it.
    QSet<QByteArray> m_readDuringScan;
};

} // namespace orderindex
