// The orders session: what the program's windows share while it runs, made once in main() and
// handed to every window. It owns the orders folder (one handle, which the save, the reader, the
// dialogs, the PDF names and the index all take from here), the order index of that folder and
// what the program has told the clerk once while it runs, and the shop's settings kept in that
// folder; it says when the folder or the settings change (folderChanged, shopSettingsChanged), so
// that each window follows them without reaching into another one.
// No widgets: the windows show what it holds.
#pragma once

#include "modules/orderindex.h"
#include "modules/shopsettings.h"
#include "platform/core/folder.h"

#include <QObject>
#include <QSet>

class OrdersSession final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OrdersSession)

public:
    // A session on the orders folder the program starts with (platform::ordersfolder::atStart: this
    // run's, the remembered one or the current folder); one that could not be opened is held
    // unopened, by its name, and tried again at each save (reopenFolder).
    explicit OrdersSession(const platform::Folder& folder, QObject* parent = nullptr);
    ~OrdersSession() override;

    const platform::Folder& folder() const { return m_folder; }
    // Another orders folder, chosen by the clerk.
    void setFolder(const platform::Folder& folder);
    // The folder that could not be opened, opened once more: true when it is open now (and then
    // folderChanged). A folder that still does not open keeps its name and its newest error.
    bool reopenFolder();

    // The orders folder's index, which the Deliveries window and the completion lists read. It
    // reads nothing before startIndex().
    orderindex::OrderIndex& index() { return m_index; }
    const orderindex::OrderIndex& index() const { return m_index; }
    // Reads the folder into the index from now on, in the background, and follows every later
    // folder; the order form starts it after its first paint, so that the clerk does not wait.
    void startIndex();
    bool isIndexing() const { return m_indexing; }

    // What the program tells the clerk once while it runs.
    enum class Once {
        // A folder that does not keep the order files owner-only (a share's own setting).
        SharedFolder,
        // The user's settings could not be read at start.
        UnreadableSettings,
        // A folder chosen that could not be remembered for the next start.
        FolderNotRemembered,
    };
    // True the first time it is asked for `what`, false ever after.
    bool firstTime(Once what);

    // The shop's settings (name, phone, tax rate, fees) as the orders folder holds them now: read
    // again at each call, since another counter may have saved them since (the file is small).
    const shopsettings::Reading& shopSettings();
    // The settings as they were last read, without reading them again.
    const shopsettings::Reading& lastShopSettings() const { return m_shop; }
    // The settings as a save through the dialog left them.
    void setShopSettings(const shopsettings::Reading& reading);

    // The status files beside the order files are reached through the folder here, and their
    // events read into the index with their orders.

signals:
    // The orders folder is another one, or the one that could not be opened opened at last.
    void folderChanged();
    // The shop's settings were read for the first time, or differ from the last reading (other
    // settings, or the file gone missing, broken or readable again).
    void shopSettingsChanged();

private:
    platform::Folder m_folder;
    orderindex::OrderIndex m_index;
    bool m_indexing = false;
    QSet<Once> m_told;
    shopsettings::Reading m_shop;
    bool m_shopRead = false;
};
