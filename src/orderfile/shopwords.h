// The shop's words in one table: the contact types by their position in the form's list and
// which of them are wire orders, the wire types, the card occasions (the option's name, the
// caption the clerk reads), the texts the form's combo boxes show with no entry chosen and the
// state the form starts with. The order form fills its lists and captions from here; the order
// check, the printouts, the day's list and the reader turn positions and option names into
// texts through it, so a new contact type or occasion is one entry here (and its control in
// frmmain.ui, whose captions tst_shopwords holds against this table). The order file keeps the
// contact type by its position and the occasion by its option's name, so the stored files rely
// on the order of the entries: add at the end only.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace shopwords {

// "Walk in" (0), "Phone in" (1), "Wire in" (2), "Wire out(Walk in)" (3), "Wire out(Phone in)" (4).
const QStringList& contactTypes();
// The contact type at a position of the list; empty for none (-1) or a position past the list.
QString contactType(int position);
// Whether the contact type at a position is a wire order, between florists: the other florist's
// details are then shown, checked and printed.
bool isWireOrder(int position);
// Whether the contact type at a position is "Wire in": an order another florist sent us, whose
// sender is that florist's customer.
bool isWireIn(int position);

// The wire type list's entries, as designed: "1" to "4".
const QStringList& wireTypes();

struct Occasion
{
    // The option's object name, which the order file holds: "OptCAR3".
    const char* option;
    // Its caption on the form: "Birthday".
    const char* caption;
};
// The nine occasion options, "OptCAR1" to "OptCAR9", in the form's order.
const QList<Occasion>& occasions();
// The caption of an occasion option by its name; empty for none or an unknown name.
QString occasionCaption(const QString& option);
// Whether a name is one of the occasion options' names.
bool isOccasion(QStringView option);
// The option whose description the clerk types ("Other").
QString otherOccasion();

// What the combo boxes show while no entry is chosen.
QString contactTypePlaceholder();
QString wireTypePlaceholder();

// The state the sender's and the recipient's state boxes start with.
QString defaultState();

} // namespace shopwords
