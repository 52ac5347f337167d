// Once a card is charged, its whole number goes: the order file's card line is rewritten as paper
// shows it (orderfile/cardline.h), every other byte kept, with the order's lossless save and the
// file as it was read as what the save expects there, so that a file another counter changed
// meanwhile is never overwritten. "Card charged..." then adds the event `charged` (the approval
// code and the last four digits; a note, never a status) to the order's status file; "Keep last
// four" of the Card numbers window masks alone. Each returns what the clerk must be told.
#pragma once

#include "platform/core/folder.h"
#include "platform/core/notice.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace cardcharge {

struct Result
{
    enum Outcome {
        // The card line is masked (and, for a charge, the event kept).
        Masked,
        // Masked, but the charge could not be kept in the status file.
        MaskedNotMarked,
        // Nothing written: the card line holds no whole card number.
        NoWholeNumber,
        // Nothing written: the file is not what was read (another counter changed it), cannot be read,
        // is not an order file, or could not be saved.
        NotWritten,
    };
    Outcome outcome = NotWritten;
    // The file's bytes after the rewrite (Masked, MaskedNotMarked).
    QByteArray bytes;
    // The last four digits the line keeps.
    QString lastFour;
    // What the clerk is told (a success is said in the window's status line, a failure in a box).
    platform::Notice notice;
};

// Masks the card line of the order file of that name. expected: the bytes the caller read the
// order from (the form's own file); none to take the file as it is read now.
Result maskCardLine(const platform::Folder& folder, const QByteArray& name,
    const std::optional<QByteArray>& expected = std::nullopt);

// "Card charged": masks the card line, then keeps the event `charged` with the approval code
// (may be empty), the last four digits and the clerk's initials in the order's status file. A
// file masked already and not yet marked charged (written so from the start) is only marked.
Result chargeCard(const platform::Folder& folder, const QByteArray& name,
    const std::optional<QByteArray>& expected, const QString& approvalCode, const QString& initials,
    int contactType, const QString& deliveryAddress);

// The orders of the folder whose card line "Card charged" masked at this counter while their
// charge could not be noted in the status file, for "Card numbers..." to show until it is; and
// an order noted (or gone) taken off that list.
QList<QByteArray> notMarkedCharged(const platform::Folder& folder);
void rememberNotMarked(const platform::Folder& folder, const QByteArray& name, bool notMarked);

// The event's note: "approval 123456, card ending 1111".
QString chargedNote(const QString& approvalCode, const QString& lastFour);

} // namespace cardcharge
