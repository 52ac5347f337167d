/*
 * Passes a change of folder on in a fixed order: to the index if it was started, then to the
 * windows by folderChanged, and last to the settings, which are read again only if they were read
 * before. A reading of the settings is announced only when its state, reason or values differ from
 * the one held.
 */
#include "modules/orderssession.h"

OrdersSession::OrdersSession(const platform::Folder& folder, QObject* parent)
    : QObject(parent)
    , m_folder(folder)
{ }

OrdersSession::~OrdersSession() = default;

void OrdersSession::setFolder(const platform::Folder& folder)
{
    m_folder = folder;
    if (m_indexing)
        m_index.setFolder(m_folder);
    emit folderChanged();
    // The settings follow the folder, once they have been read at all.
    if (m_shopRead)
        shopSettings();
}

bool OrdersSession::reopenFolder()
{
    if (m_folder.isOpen())
        return true;
    platform::Folder again = m_folder.reopened();
    if (!again.isOpen()) {
        m_folder = again;
        return false;
    }
    setFolder(again);
    return true;
}

void OrdersSession::startIndex()
{
    if (m_indexing)
        return;
    m_indexing = true;
    m_index.setFolder(m_folder);
}

const shopsettings::Reading& OrdersSession::shopSettings()
{
    setShopSettings(shopsettings::read(m_folder));
    return m_shop;
}

void OrdersSession::setShopSettings(const shopsettings::Reading& reading)
{
    const bool same = m_shopRead && reading.state == m_shop.state && reading.reason == m_shop.reason
        && reading.settings == m_shop.settings;
    // Stored before the signal goes out, so that a slot calling lastShopSettings() gets the new
    // reading.
    m_shop = reading;
    m_shopRead = true;
    if (!same)
        emit shopSettingsChanged();
}

bool OrdersSession::firstTime(Once what)
{
    if (m_told.contains(what))
        return false;
    m_told.insert(what);
    return true;
}
