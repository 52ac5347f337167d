// Orders for the order-file tests: a complete order with every kind of line and its file byte for
// byte, written out by hand from the file layout; a fresh form holding it; and the form's values,
// to show that writing the file changed none of them.
#pragma once

#include "modules/ordersnapshot.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

namespace forms {
class frmmain;
}

namespace orderfixtures {

// "Birthday", three items, "Wire in", discount ticked and tax free not, a two-line card, an other
// description while "Birthday" is chosen, leading and trailing spaces, é and €.
OrderSnapshot completeOrder();
QByteArray completeOrderFile();

// A fresh order form holding the complete order with the given customer (orderentry::fillOrder),
// or nullptr.
forms::frmmain* formWithOrder(const QString& customer = QStringLiteral("Smith"));

// Every value the order file is made from, as text, in file order.
QStringList formValues(const forms::frmmain* form);

// The lines of a file, without their CR LF; a line end missing at the end shows as a last line.
QList<QByteArray> lines(const QByteArray& file);

QByteArray readFile(const QString& path);

} // namespace orderfixtures
