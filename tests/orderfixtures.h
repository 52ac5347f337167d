// Orders for the order-file tests: a complete order with every kind of line and its file byte for
// byte, written out by hand from the file layout, and the lines of a file. Plain data: the tests
// of the file's bytes use them without a window (the forms holding them: orderforms.h).
#pragma once

#include "modules/ordersnapshot.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

namespace orderfixtures {

// "Birthday", three items, "Wire in", discount ticked and tax free not, a two-line card, an other
// description while "Birthday" is chosen, leading and trailing spaces, é and €.
OrderSnapshot completeOrder();
QByteArray completeOrderFile();

// The lines of a file, without their CR LF; a line end missing at the end shows as a last line.
QList<QByteArray> lines(const QByteArray& file);

QByteArray readFile(const QString& path);

} // namespace orderfixtures
