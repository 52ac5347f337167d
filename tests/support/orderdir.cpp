#include "support/orderdir.h"

#include "support/testsupport.h"

#include <QDir>

#include <pwd.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testsupport {

bool OrderDirFixture::start()
{
    install();
    // A known umask, so that the owner-only checks start from the usual 0644 whatever the runner has.
    m_umask = ::umask(022);
    m_startDir = QDir::currentPath();
    m_outer.emplace();
    if (!m_outer->isValid())
        return false;
    m_orders = m_outer->filePath(QStringLiteral("orders"));
    return QDir().mkdir(m_orders) && QDir::setCurrent(m_orders);
}

void OrderDirFixture::finish()
{
    closeAllWindows();
    QDir::setCurrent(m_startDir);
    m_outer.reset();
    m_orders.clear();
    ::umask(m_umask);
}

FilesAsNobody::FilesAsNobody()
    : m_previous(::geteuid())
{
    const passwd* nobody = ::getpwnam("nobody");
    if (!nobody)
        return;
    m_previous = uid_t(::setfsuid(nobody->pw_uid));
    // setfsuid() reports no failure; a second call answers the id now in force.
    m_active = uid_t(::setfsuid(nobody->pw_uid)) == nobody->pw_uid;
}

FilesAsNobody::~FilesAsNobody()
{
    ::setfsuid(m_previous);
}

} // namespace testsupport
