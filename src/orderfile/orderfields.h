// The order's fields in one table: each field's control on the order form, its member of the
// snapshot, what the clerk knows it by, its part in the order check, whether the form highlights
// it while it has the focus and whether "Reset form" clears it. The snapshot, the order check,
// "Reset form" and the focus highlight read every row. The rows of the order file (fileFields(),
// in the order of its lines) are also the file: its writer, its strict reader and the putting of
// an opened order on the form take the lines, their kinds and their positions from them, so a
// new field of the file is one row here and one member of OrderSnapshot (and one line of the
// printout, if it is printed). The stored files' readers rely on the file's layout as it is, so a
// field the file does not hold, only checked or printed, is a row made with formOnly(): one row,
// one member and, if it is printed, its line of the printout (the printout groups several fields
// on one line and has an order of its own).
#pragma once

#include "orderfile/ordersnapshot.h"

namespace orderfields {

enum class Kind {
    // A text box's text, on a line of its own.
    Text,
    // A label's caption, as the form shows it.
    Caption,
    // A combo box's text, whether picked from its list or typed.
    ComboText,
    // A combo box's position in its list, -1 for no entry: a number line.
    ListIndex,
    // A check box, 0 or 1: a number line.
    CheckValue,
    // The object name of the chosen card occasion option; no line when none is chosen.
    Occasion,
    // A list's entries, one line each, closed by the section's end marker.
    List,
    // A text of several lines, closed by the section's end marker.
    MultiLine,
    // A text box's text, closed by the section's end marker.
    Section,
};

// The part of the order check that tests a field for being empty.
enum class Check {
    No,
    // The sender's fields, tested first.
    Sender,
    // The other florist's details, tested for wire orders only.
    Wire,
    // The delivery fields, tested after the card text.
    Delivery,
};

// The snapshot member a field is kept in; one of the three, by the field's kind.
struct Member
{
    constexpr Member(QString OrderSnapshot::*m)
        : text(m)
    { }
    constexpr Member(int OrderSnapshot::*m)
        : number(m)
    { }
    constexpr Member(QStringList OrderSnapshot::*m)
        : list(m)
    { }
    QString OrderSnapshot::*text = nullptr;
    int OrderSnapshot::*number = nullptr;
    QStringList OrderSnapshot::*list = nullptr;
};

// Whether the form shows the box white while it has the focus.
enum class Focus { Plain, Highlighted };

// What "Reset form" does to a text box of the order.
enum class Reset { Cleared, Kept };

// Whether the order file holds the field.
enum class Stored { InFile, FormOnly };

struct Field
{
    // The control's object name on the order form.
    const char* control;
    Kind kind;
    Member member;
    // What the clerk knows the field by, in the order file's messages (its caption, or what it
    // holds where two captions are the same).
    const char* shownAs;
    Check check = Check::No;
    // The order check's message when the field is empty.
    const char* missing = nullptr;
    Focus focus = Focus::Plain;
    // The closing marker of a section (List, MultiLine, Section).
    const char* endMarker = nullptr;
    Reset reset = Reset::Cleared;
    Stored stored = Stored::InFile;
};

// A row for a field that the order file does not hold: the snapshot takes it, the check and the
// printout may read it, the file's writer and reader pass it by, and an order opened from its file
// leaves it as the form holds it.
constexpr Field formOnly(Field field)
{
    field.stored = Stored::FormOnly;
    return field;
}

// Every field: the rows of the order file first line to last, and the form's own among them.
const QList<Field>& fields();

// The rows of the order file, first line to last.
const QList<const Field*>& fileFields();

// The line that opens the sections, after the single-line fields.
inline constexpr const char* SectionsStart = " ***STARTING MULTI LISTING***";

} // namespace orderfields
