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

bool OrdersSession::firstTime(Once what)
{
    if (m_told.contains(what))
        return false;
    m_told.insert(what);
    return true;
}
