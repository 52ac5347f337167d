/*
 * Settles which folder orders are saved into and words the reason when a folder cannot be opened.
 * A folder set for this run lives in a static of the process, the remembered one in the user's
 * settings. atStart asks for the first, then the second, then takes the current folder, so
 * setForThisRun has to come before atStart to have an effect.
 */
#include "platform/core/ordersfolder.h"

#include "platform/core/share.h"
#include "platform/core/usersettings.h"

#include <QSettings>

#include <cstring>
#include <optional>

namespace platform::ordersfolder {
namespace {

std::optional<Folder>& thisRun()
{
    static std::optional<Folder> folder;
    return folder;
}

QSettings settings()
{
    return platform::userSettings();
}

const QString Key = QStringLiteral("orders/folder");

} // namespace

void setForThisRun(std::optional<Folder> folder)
{
    thisRun() = std::move(folder);
}

Folder atStart()
{
    // The copy shares the open descriptor with the one kept here, so the folder stays open after
    // the caller drops its copy.
    if (thisRun())
        return *thisRun();
    const QByteArray path = remembered();
    if (!path.isEmpty())
        return Folder::open(path);
    return Folder::current();
}

QByteArray remembered()
{
    return settings().value(Key).toByteArray();
}

QString remember(const QByteArray& path)
{
    QSettings s = settings();
    if (path.isEmpty())
        s.remove(Key);
    else
        s.setValue(Key, path);
    // QSettings would otherwise write later, and status() would still report no error for a file
    // that cannot be written.
    s.sync();
    if (s.status() == QSettings::NoError)
        return QString();
    return QStringLiteral("the settings file \"%1\" could not be written").arg(s.fileName());
}

QString settingsProblem()
{
    const QSettings s = settings();
    switch (s.status()) {
    case QSettings::NoError:
        return QString();
    case QSettings::AccessError:
        return QStringLiteral("the settings file \"%1\" could not be read").arg(s.fileName());
    case QSettings::FormatError:
        return QStringLiteral("the settings file \"%1\" is not a settings file").arg(s.fileName());
    }
    return QString();
}

QString problem(const Folder& folder)
{
    // This comes first because a refused address also carries EINVAL and would be reported below
    // as an unknown server.
    if (!folder.addressProblem().isEmpty())
        return folder.addressProblem();
    // The library cannot make an address of a server name that does not resolve.
    if (folder.isShare() && folder.error() == EINVAL)
        return QStringLiteral("there is no server of that name (or it cannot be found)");
    if (folder.isShare())
        return share::reason(folder.error());
    switch (folder.error()) {
    case ENOENT:
        return QStringLiteral("the folder does not exist");
    case ENOTDIR:
        return QStringLiteral("it is not a folder");
    case EACCES:
    case EPERM:
        return QStringLiteral("the program is not allowed to open it");
    default:
        return QString::fromLocal8Bit(std::strerror(folder.error()));
    }
}

} // namespace platform::ordersfolder
