// The order index's reach into a folder on a share reached by its address (platform::share): the
// folder's names, a file's identity and bytes through Samba's client library, and the server's
// change notices. The notices come from a thread of its own, which waits in the library's notify
// call (it blocks) on a connection of its own and asks at every interval whether to stop; a
// notice the server could not deliver (an error, or more changes than its reply holds) counts as
// notices lost (lost(): a whole look), and the notices are asked for again, after a pause while
// the server cannot be reached.
#pragma once

#include "modules/folderscan.h"

#include <atomic>
#include <memory>

class QThread;

namespace orderindex {

std::shared_ptr<FolderSource> shareSource(const platform::Folder& folder);

class ShareNotices final : public ChangeNotices
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ShareNotices)

public:
    ShareNotices(const platform::Folder& folder, QObject* parent = nullptr);
    ~ShareNotices() override;

private:
    std::shared_ptr<std::atomic<bool>> m_stop;
    QThread* m_thread = nullptr;
};

} // namespace orderindex
