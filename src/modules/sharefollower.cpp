#include "modules/sharefollower.h"

#include "platform/core/share.h"

#include <QPointer>
#include <QThread>

namespace orderindex {
namespace {

// How often the notify call lets the thread ask whether to stop.
constexpr unsigned StopCheckMs = 200;
// The pause before notices are asked for again after an error.
constexpr int RetryMs = 1000;

} // namespace

ShareFollower::ShareFollower(const QByteArray& url, QObject* parent)
    : QObject(parent)
    , m_stop(std::make_shared<std::atomic<bool>>(false))
{
    QPointer<ShareFollower> self(this);
    const std::shared_ptr<std::atomic<bool>> stop = m_stop;
    const auto tell = [self] {
        QMetaObject::invokeMethod(
            self,
            [self] {
                if (self)
                    emit self->changed();
            },
            Qt::QueuedConnection);
    };
    m_thread = QThread::create([url, stop, tell] {
        while (!stop->load()) {
            const int error = platform::share::follow(
                url, [&](const QList<QByteArray>&) { tell(); }, [&] { return !stop->load(); }, StopCheckMs);
            if (stop->load())
                break;
            // Notices lost: a full look, and notices asked for again.
            tell();
            if (error != 0) {
                for (int waited = 0; waited < RetryMs && !stop->load(); waited += int(StopCheckMs))
                    QThread::msleep(StopCheckMs);
            }
        }
        platform::share::dropConnection();
    });
    m_thread->start(QThread::LowPriority);
}

ShareFollower::~ShareFollower()
{
    m_stop->store(true);
    // The notify call looks at the flag within its interval; a server that does not answer lets
    // the call end by its own timeout.
    m_thread->wait();
    delete m_thread;
}

} // namespace orderindex
