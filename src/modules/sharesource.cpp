#include "modules/sharesource.h"

#include "modules/orderstatus.h"
#include "platform/core/share.h"

#include <QFile>
#include <QPointer>
#include <QThread>

namespace orderindex {
namespace {

class ShareSource final : public FolderSource
{
public:
    explicit ShareSource(const platform::Folder& folder)
        : m_folder(folder)
    { }

    bool names(const std::atomic<bool>&, QByteArrayList& out) override
    {
        return m_folder.isOpen() && platform::share::list(m_folder.shareUrl(), &out);
    }

    std::optional<FileIdentity> identity(const QByteArray& name) override
    {
        struct stat st
        {
        };
        if (!m_folder.isOpen() || platform::share::stat(m_folder.fileUrl(name), &st) != 0
            || S_ISDIR(st.st_mode))
            return std::nullopt;
        return FileIdentity { name, qint64(st.st_size),
            qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec, quint64(st.st_ino) };
    }

    platform::ReadResult read(const QByteArray& name, qsizetype maxSize) override
    {
        return platform::readFileAt(m_folder, QFile::decodeName(name), maxSize);
    }

    // Its changes reach this computer by the server's notices (ShareNotices).
    bool isShare() const override { return false; }

private:
    const platform::Folder m_folder;
};

// How often the notify call lets its thread ask whether to stop.
constexpr unsigned StopCheckMs = 200;
// The pause before notices are asked for again after an error.
constexpr int RetryMs = 1000;

} // namespace

std::shared_ptr<FolderSource> shareSource(const platform::Folder& folder)
{
    return std::make_shared<ShareSource>(folder);
}

ShareNotices::ShareNotices(const platform::Folder& folder, QObject* parent)
    : ChangeNotices(parent)
    , m_stop(std::make_shared<std::atomic<bool>>(false))
{
    QPointer<ShareNotices> self(this);
    const std::shared_ptr<std::atomic<bool>> stop = m_stop;
    const QByteArray url = folder.shareUrl();
    m_thread = QThread::create([self, url, stop] {
        const auto post = [&](std::function<void(ShareNotices*)> call) {
            QMetaObject::invokeMethod(
                self,
                [self, call] {
                    if (self)
                        call(self);
                },
                Qt::QueuedConnection);
        };
        bool missed = false;
        while (!stop->load()) {
            const int error = platform::share::follow(
                url,
                [&] {
                    // Asked again after notices were lost (the server gone and back): what changed
                    // meanwhile is only seen by a whole look, once the server answers again.
                    if (std::exchange(missed, false))
                        post([](ShareNotices* n) { emit n->lost(); });
                },
                [&](const QList<QByteArray>& changed) {
                    // A status file changed: its order is read again with it.
                    QByteArrayList names;
                    for (QByteArray name : changed) {
                        if (orderstatus::isStatusFileName(name))
                            name.chop(orderstatus::Suffix.size());
                        if (!names.contains(name))
                            names.append(name);
                    }
                    post([names](ShareNotices* n) { emit n->changed(names); });
                },
                [&] { return !stop->load(); }, StopCheckMs);
            if (stop->load())
                break;
            // Notices lost: a whole look, and notices asked for again.
            post([](ShareNotices* n) { emit n->lost(); });
            missed = true;
            if (error != 0) {
                for (int waited = 0; waited < RetryMs && !stop->load(); waited += int(StopCheckMs))
                    QThread::msleep(StopCheckMs);
            }
        }
        platform::share::dropConnection();
    });
    m_thread->start(QThread::LowPriority);
}

ShareNotices::~ShareNotices()
{
    m_stop->store(true);
    // The notify call asks within its interval; a server that answers nothing lets the call end
    // by the library's own timeout.
    m_thread->wait();
    delete m_thread;
}

} // namespace orderindex
