// Keying an order into the order form as a clerk would, and reading back what its lists and
// groups of fields show.
#pragma once

#include <QList>
#include <QStringList>

namespace forms {
class frmmain;
}
class QListWidget;
class QWidget;

namespace orderentry {

// A complete walk-in order: every text box filled, "Walk in" picked from the contact types,
// wire type 1, a total, no discount and no items; boxes named in `except` keep what they hold.
void fillOrder(forms::frmmain* form, const QStringList& except = {});

// Types the item and its price into their boxes and clicks "add to list".
void addItem(forms::frmmain* form, const QString& item, const QString& price);

QStringList entries(const QListWidget* list);
// The wire fields in the order they are shown and hidden.
QList<QWidget*> wireFields(forms::frmmain* form);

} // namespace orderentry
