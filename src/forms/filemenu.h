// The order form's File menu as one table: its items in their order, each with its mnemonic
// (none shared, and none the "F" of "File" itself) and its shortcut. A command joins the menu by
// its row here and an action of that object name on the window; rows whose action the window
// does not have yet are left out, so the mnemonics stay put as the menu grows.
#pragma once

#include <QList>

class QMenu;
class QWidget;

namespace forms {

struct FileMenuItem
{
    // The action's object name; none for a separator.
    const char* action;
    const char* text;
    const char* shortcut;
};

const QList<FileMenuItem>& fileMenuItems();

// Fills menu with the window's actions named in the table, in its order, with their texts and
// shortcuts; a separator stands only between two items.
void layOutFileMenu(QMenu* menu, QWidget* window);

} // namespace forms
