// Orders for the order-file tests: a complete order with every kind of line and its file byte for
// byte, written out by hand from the file layout, orders made at random, and the lines of a file.
// Plain data: the tests of the file's bytes use them without a window (the forms holding them:
// orderforms.h).
#pragma once

#include "orderfile/ordersnapshot.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

class QRandomGenerator;

namespace orderfixtures {

// "Birthday", three items, "Wire in", discount ticked and tax free not, a two-line card, an other
// description while "Birthday" is chosen, leading and trailing spaces, é and €.
OrderSnapshot completeOrder();
QByteArray completeOrderFile();

// An order of random values the file can hold: every Windows-1252 character a box holds, blanks
// at either end, multi-line texts with empty lines, with and without a card occasion, and one in
// ten with 150 or more items. The customer has no slash, as it names the file. The same seed gives
// the same orders.
OrderSnapshot randomOrder(QRandomGenerator& random);

// The lines of a file, without their CR LF; a line end missing at the end shows as a last line.
QList<QByteArray> lines(const QByteArray& file);

QByteArray readFile(const QString& path);

} // namespace orderfixtures
