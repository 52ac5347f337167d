// Keying an order into the order form, and reading back what its lists and groups of fields show.
// An order is an OrderSnapshot, the form's values as the order file and the printout read them;
// fillOrder() is the one way the tests put an order onto the form.
#pragma once

#include "orderfile/ordersnapshot.h"

#include <QList>
#include <QStringList>

namespace forms {
class frmmain;
}
class QListWidget;
class QWidget;

namespace orderentry {

// Gives every control an order is made of the order's value, except the controls named in `keep`,
// which keep what they hold. The contact type is picked from its list and the occasion clicked, as
// a clerk would, so that the form shows the fields that belong to them; a contact type or wire
// type that is not in its list is typed into the box.
void fillOrder(forms::frmmain* form, const OrderSnapshot& order, const QStringList& keep = {});

// Types the item and its price into their boxes and clicks "add to list".
void addItem(forms::frmmain* form, const QString& item, const QString& price);

QStringList entries(const QListWidget* list);
// The wire fields in the order they are shown and hidden.
QList<QWidget*> wireFields(forms::frmmain* form);

} // namespace orderentry
