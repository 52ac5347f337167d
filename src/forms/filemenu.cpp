/*
 * Holds the File menu as a fixed table and builds the menu from it. layOutFileMenu looks up each
 * row's action on the window by object name, gives it the row's text and shortcut and adds it, so
 * the actions must exist before it is called.
 */
#include "forms/filemenu.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

namespace forms {

const QList<FileMenuItem>& fileMenuItems()
{
    static const QList<FileMenuItem> items {
        { "mnuNewOrder", "&New order", "Ctrl+N" },
        { "mnuOpenOrder", "&Open order...", "Ctrl+O" },
        { "mnuRepeatOrder", "&Repeat order", "" },
        { "mnuPrintTicket", "&Print ticket...", "Ctrl+P" },
        { "mnuCardCharged", "Card c&harged...", "" },
        { nullptr, nullptr, nullptr },
        { "mnuDeliveries", "&Deliveries...", "Ctrl+D" },
        { "mnuReminders", "Re&minders...", "Ctrl+R" },
        { "mnuCardNumbers", "Card n&umbers...", "" },
        { nullptr, nullptr, nullptr },
        { "mnuOrdersFolder", "Orders fo&lder...", "" },
        { "mnuShopSettings", "&Shop settings...", "" },
        { nullptr, nullptr, nullptr },
        { "mnuQuit", "&Quit", "Ctrl+Q" },
    };
    return items;
}

void layOutFileMenu(QMenu* menu, QWidget* window)
{
    // Cleared first, so that a second call does not double the items.
    menu->clear();
    bool separate = false;
    for (const FileMenuItem& item : fileMenuItems()) {
        if (!item.action) {
            // The separator is only noted here and drawn before the next action found: with the
            // Deliveries, Reminders and Card numbers actions absent, the two null rows leave one
            // line, and a null row before the first item leaves none.
            separate = !menu->isEmpty();
            continue;
        }
        QAction* action = window->findChild<QAction*>(QLatin1String(item.action));
        if (!action)
            continue;
        if (separate)
            menu->addSeparator();
        separate = false;
        action->setText(QString::fromUtf8(item.text));
        action->setShortcut(QKeySequence(QString::fromLatin1(item.shortcut)));
        menu->addAction(action);
    }
}

} // namespace forms
