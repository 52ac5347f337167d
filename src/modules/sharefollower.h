// Follows a folder on a share reached by its address by the server's change notices: a thread of
// its own waits in the library's notify call (which blocks) on a connection of its own, and says
// changed() for each notice of a name added, removed, renamed or written. A notice the server
// could not deliver (an error, or more changes than its reply holds) counts as notices lost: it
// says changed() all the same (a full look), and asks for notices again, after a pause while the
// server cannot be reached. Stopped by its destructor, within the notify call's interval.
#pragma once

#include <QByteArray>
#include <QObject>

#include <atomic>
#include <memory>

class QThread;

namespace orderindex {

class ShareFollower final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ShareFollower)

public:
    explicit ShareFollower(const QByteArray& url, QObject* parent = nullptr);
    ~ShareFollower() override;

signals:
    void changed();

private:
    std::shared_ptr<std::atomic<bool>> m_stop;
    QThread* m_thread = nullptr;
};

} // namespace orderindex
