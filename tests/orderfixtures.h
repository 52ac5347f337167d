// The orders the tests build, from one of four samples with the changes a case makes; the complete
// sample's file byte for byte, written out by hand from the file layout; orders made at random;
// and the lines of a file.
// Plain data: the tests of the file's bytes use them without a window (the forms holding them:
// orderforms.h).
#pragma once

#include "orderfile/ordersnapshot.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <optional>

class QRandomGenerator;

namespace orderfixtures {

// The orders the tests start from.
enum class Sample {
    // "Birthday", three items, "Wire in", discount ticked and tax free not, a two-line card, an
    // other description while "Birthday" is chosen, leading and trailing spaces, é and €: every
    // kind of line of the order file (its bytes: completeOrderFile()).
    Complete,
    // Ann Smith's complete walk-in order: every text box filled, "Walk in" picked from the
    // contact types, wire type 1, a total, no discount, no occasion and no items.
    WalkIn,
    // Jane Smith's wire order on a fresh form's date, time and states: every field the printout
    // reads, "Other" as the occasion, and three items.
    Wire,
    // Jane Smith's order with every field the printout reads, on a fresh form's date, time,
    // states and unchosen contact and wire types.
    Printed,
};

// A value a case gives a field in place of the sample's, by the field's control name: a text, a
// number (a combo box's position in its list, a check box's value) or a list's entries.
struct Change
{
    Change(const char* control, const QString& text);
    Change(const char* control, const char* text);
    Change(const char* control, int number);
    Change(const char* control, const QStringList& entries);

    const char* control;
    std::optional<QString> text;
    std::optional<int> number;
    std::optional<QStringList> entries;
};

// The sample with the changes made, in their order:
// order(Sample::Complete, { { "txtSENCustomer", "Smith" }, { "cmbPAYWire", 1 } }).
OrderSnapshot order(Sample sample, const QList<Change>& changes = {});

// The file of the complete sample, byte for byte, written out by hand from the file layout.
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
