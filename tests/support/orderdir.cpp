#include "support/orderdir.h"

#include "support/testsupport.h"

#include "orderfile/orderfile.h"

#include <QDir>
#include <QFile>

#include <pwd.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testsupport {

bool putFile(const QString& name, const QByteArray& bytes)
{
    QFile file(name + QStringLiteral(".part"));
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush()
        && ::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(name).constData()) == 0;
}

bool putFile(const QString& name, const OrderSnapshot& order)
{
    return putFile(name, orderfile::encode(order).bytes);
}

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
