/*
 * Rewrites the card line of a saved order file down to its last four digits and, for a charge,
 * notes the event in the order's status file. chargeCard starts with maskCardLine and marks only
 * after that step has left the file masked, so no charge is noted while a refused rewrite leaves
 * the whole number standing. The two files are written one after the other; when the second write
 * fails, the order goes onto a list in the user settings, which rememberNotMarked changes and
 * notMarkedCharged reads back.
 */
#include "modules/cardcharge.h"

#include "modules/orderstatus.h"
#include "orderfile/cardline.h"
#include "orderfile/orderfile.h"
#include "orderfile/ordersnapshot.h"
#include "platform/core/readfile.h"
#include "platform/core/savefile.h"
#include "platform/core/usersettings.h"

#include <QDir>
#include <QFile>

namespace cardcharge {
namespace {

const QString Title = QStringLiteral("Card charged");

// The outcome stays at Result's default, NotWritten; a caller that means anything else must set it
// afterwards, as maskCardLine does for NoWholeNumber.
Result refused(const QString& text, int style = platform::vbExclamation)
{
    Result r;
    r.notice = platform::Notice(text, style, Title);
    return r;
}

// Only a charge still in force counts. inForce runs parallel to the status lines, and a line it
// has no entry for is taken as in force. With no lines the answer is false, so chargeCard goes on
// to mark.
bool markedCharged(const platform::Folder& folder, const QByteArray& name)
{
    const orderstatus::Reading status = orderstatus::read(folder, name);
    const QList<bool> inForce = orderstatus::inForce(status.lines);
    for (qsizetype i = 0; i < status.lines.size(); ++i) {
        if (status.lines.at(i).event == orderstatus::Event::Charged && inForce.value(i, true))
            return true;
    }
    return false;
}

// The orders of a folder whose card this counter masked but could not note as charged, kept in
// the clerk's own settings (the status file is what could not be written), one "folder, name"
// entry each, the name's bytes in base64.
const QString NotMarkedKey = QStringLiteral("cards/maskedNotMarkedCharged");

// The line break ends the folder's part: base64 text holds none, so the name can be cut off again,
// and its raw bytes pass through a text setting unchanged.
QString notMarkedEntry(const platform::Folder& folder, const QByteArray& name)
{
    return folder.name() + QLatin1Char('\n') + QString::fromLatin1(name.toBase64());
}

} // namespace

// Taking the entry out before adding it keeps an order on the list at most once, however often its
// mark fails. Passing false only takes it out; chargeCard itself never does that.
void rememberNotMarked(const platform::Folder& folder, const QByteArray& name, bool notMarked)
{
    QSettings settings = platform::userSettings();
    QStringList entries = settings.value(NotMarkedKey).toStringList();
    const QString entry = notMarkedEntry(folder, name);
    entries.removeAll(entry);
    if (notMarked)
        entries.append(entry);
    if (entries.isEmpty())
        settings.remove(NotMarkedKey);
    else
        settings.setValue(NotMarkedKey, entries);
}

QList<QByteArray> notMarkedCharged(const platform::Folder& folder)
{
    QList<QByteArray> out;
    // With the line break in the prefix, a folder "/orders" does not pick up the entries of
    // "/orders2".
    const QString prefix = folder.name() + QLatin1Char('\n');
    for (const QString& entry : platform::userSettings().value(NotMarkedKey).toStringList()) {
        if (entry.startsWith(prefix))
            out.append(QByteArray::fromBase64(entry.mid(prefix.size()).toLatin1()));
    }
    return out;
}

// Every decision rests on the one read at the top: the comparison, the check that it is an order,
// the masking and what the save expects to find. Each check returns before anything is written.
Result maskCardLine(
    const platform::Folder& folder, const QByteArray& name, const std::optional<QByteArray>& expected)
{
    const QString shown = platform::Folder::displayName(name);
    const QString inFolder = QDir::toNativeSeparators(folder.name());
    const platform::ReadResult now
        = platform::readFileAt(folder, QFile::decodeName(name), orderfile::MaxFileSize);
    if (!now.ok)
        return refused(
            QStringLiteral("The card number in \"%1\" was not masked: %2.").arg(shown, now.reason));
    // The whole file is compared, byte for byte, so a change far from the card line also stops the
    // masking. An empty array is still compared; only nullopt skips the test.
    if (expected && now.bytes != *expected)
        return refused(QStringLiteral("The card number in \"%1\" was not masked: the file was changed (at "
                                      "another counter, or by another program) since the order was read. "
                                      "Nothing was written; open the order again to see what it holds now.")
                           .arg(shown));
    if (!orderfile::decode(now.bytes).order)
        return refused(
            QStringLiteral("The card number in \"%1\" was not masked: it is not a whole order file.")
                .arg(shown));
    const std::optional<orderfile::MaskedCardFile> masked = orderfile::withCardLineMasked(now.bytes);
    if (!masked) {
        // A distinct outcome, shown as information and not as a warning, lets chargeCard tell this
        // case from a real refusal and carry on.
        Result r
            = refused(QStringLiteral("%1 holds no whole card number.").arg(shown), platform::vbInformation);
        r.outcome = Result::NoWholeNumber;
        return r;
    }
    // Handing over the first read closes the gap between reading and saving: a change made in
    // between comes back as Changed. The new file is readable and writable by its owner alone.
    const platform::SaveResult saved = platform::saveFile(folder, QFile::decodeName(name), masked->bytes,
        QFileDevice::ReadOwner | QFileDevice::WriteOwner,
        platform::SaveExpectation::seen(now, orderfile::MaxFileSize));
    switch (saved.outcome) {
    case platform::SaveResult::Saved:
    case platform::SaveResult::SavedUnconfirmed:
        break;
    case platform::SaveResult::Changed:
        return refused(QStringLiteral("The card number in \"%1\" was not masked: the file was changed at "
                                      "another counter while it was being rewritten. Nothing was written "
                                      "over it; try again.")
                           .arg(shown));
    default:
        return refused(
            QStringLiteral("The card number in \"%1\" in the folder \"%2\" was not masked: %3.")
                .arg(shown, inFolder,
                    saved.reason.isEmpty() ? QStringLiteral("the file could not be saved") : saved.reason));
    }
    Result r;
    r.outcome = Result::Masked;
    r.bytes = masked->bytes;
    // constLast needs a non-empty list, so a masked result must carry at least one group of
    // digits; where there are several, the last is shown.
    r.lastFour = masked->lastFours.constLast();
    r.notice = platform::Notice(
        QStringLiteral("%1 keeps only the last four digits of its card number (%2)").arg(shown, r.lastFour),
        platform::vbInformation, Title);
    return r;
}

// A code of blanks counts as none: "  " with 1111 gives "no approval code, card ending 1111".
QString chargedNote(const QString& approvalCode, const QString& lastFour)
{
    const QString code = approvalCode.trimmed();
    return code.isEmpty() ? QStringLiteral("no approval code, card ending %1").arg(lastFour)
                          : QStringLiteral("approval %1, card ending %2").arg(code, lastFour);
}

Result chargeCard(const platform::Folder& folder, const QByteArray& name,
    const std::optional<QByteArray>& expected, const QString& approvalCode, const QString& initials,
    int contactType, const QString& deliveryAddress)
{
    Result r = maskCardLine(folder, name, expected);
    // This path also serves a second try after MaskedNotMarked, when the number is already gone
    // but the charge is still to be noted.
    if (r.outcome == Result::NoWholeNumber) {
        // A file written masked from the start (the shop keeps the last four digits alone) is
        // marked charged all the same, once.
        const platform::ReadResult now
            = platform::readFileAt(folder, QFile::decodeName(name), orderfile::MaxFileSize);
        const std::optional<OrderSnapshot> order
            = now.ok ? orderfile::decode(now.bytes).order : std::optional<OrderSnapshot>();
        const std::optional<QString> lastFour
            = order ? orderfile::maskedLastFour(order->txtPAYccnumber) : std::nullopt;
        // Without four kept digits, or with a charge already in force, the "no whole card number"
        // notice goes back unchanged and no second event is written.
        if (!lastFour || markedCharged(folder, name))
            return r;
        r.outcome = Result::Masked;
        r.bytes = now.bytes;
        r.lastFour = *lastFour;
    }
    if (r.outcome != Result::Masked)
        return r;
    const orderstatus::MarkResult marked
        = orderstatus::mark(folder, name, orderstatus::kindOf(contactType, deliveryAddress),
            orderstatus::Event::Charged, initials.trimmed(), chargedNote(approvalCode, r.lastFour));
    const QString shown = platform::Folder::displayName(name);
    if (marked.outcome != orderstatus::MarkResult::Marked) {
        // The bytes and the last four digits stay in the result, because the order file has been
        // rewritten even though the mark failed.
        r.outcome = Result::MaskedNotMarked;
        rememberNotMarked(folder, name, true);
        r.notice = platform::Notice(
            QStringLiteral(
                "The card number in \"%1\" was masked, but the charge could not be noted in its status "
                "file: %2. \"Card numbers...\" shows the order as masked, not marked charged.")
                .arg(shown, marked.reason),
            platform::vbExclamation, Title);
        return r;
    }
    r.notice = platform::Notice(
        QStringLiteral("%1 marked charged; its file keeps only the last four digits of the card number (%2)")
            .arg(shown, r.lastFour),
        platform::vbInformation, Title);
    return r;
}

} // namespace cardcharge
