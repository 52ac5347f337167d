/*
 * Writes the order on the form into the orders folder and words what the clerk is told of it. A
 * save first refuses what cannot be written, then looks at the name, asks the clerk where another
 * file stands there, and hands the save an expectation made from that look, so that a change in
 * between comes back as Changed and the round starts again. Nothing is shown here: notices travel
 * back in the result, and the OwnFile returned must be passed to the next save, or the order's own
 * file is taken for another's. The notices about the folder and the settings are built here too.
 */
#include "modules/sfile.h"

#include "modules/orderstatus.h"
#include "orderfile/cardline.h"
#include "orderfile/orderfile.h"
#include "platform/core/clock.h"
#include "platform/core/ordersfolder.h"
#include "platform/core/readfile.h"
#include "platform/core/savefile.h"

#include <QDir>
#include <QFile>

namespace Sfile {
namespace {

using platform::Notice;

// Within the save, critical goes with the outcomes that wrote no file; a file that was written but
// needs a word uses warning instead.
Notice critical(const QString& text)
{
    return { text, platform::vbCritical, platform::programTitle() };
}

Notice warning(const QString& text)
{
    return { text, platform::vbExclamation, platform::programTitle() };
}

// How many times the name is looked at when other saves keep changing it.
constexpr int Looks = 5;

// Ends the refusals of a save. It holds because the writer has the order by const reference and
// changes nothing on the form.
QString stillOnForm()
{
    return QStringLiteral(
        "The order is still on the form. Press \"Proccess order\" again once this is put right.");
}

QString characterName(char32_t c)
{
    // At least four hexadecimal digits, padded with zeros: a tab gives U+0009 and is shown by its
    // code alone, since it cannot be printed, while an e with an acute accent is shown as itself
    // with U+00E9 after it.
    const QString code = QStringLiteral("U+%1").arg(static_cast<uint>(c), 4, 16, QLatin1Char('0')).toUpper();
    if (!QChar::isPrint(c))
        return code;
    return QStringLiteral("\"%1\" (%2)").arg(QString::fromUcs4(&c, 1), code);
}

Notice refuseCustomer(QChar c)
{
    // A NUL would leave nothing to see between the quotes, so it is named in words.
    const QString shown = c.isNull() ? QStringLiteral("a NUL character") : QStringLiteral("\"%1\"").arg(c);
    return critical(QStringLiteral("The order file was not written: the Customer field contains %1.\n\n"
                                   "The order file is named after the customer and goes into the orders "
                                   "folder itself, so the customer may not contain \"/\", \"\\\" or a NUL "
                                   "character.\n\n%2")
                        .arg(shown, stillOnForm()));
}

Notice refuseCharacter(const QString& fileName, const orderfile::Unencodable& what)
{
    return critical(QStringLiteral("The order file \"%1\" was not written: the field \"%2\" contains the "
                                   "character %3, which an order file cannot hold.\n\n%4")
                        .arg(fileName, what.field, characterName(what.character), stillOnForm()));
}

QString quotedList(const QStringList& names)
{
    QStringList quoted;
    for (const QString& name : names)
        quoted.append(QLatin1Char('"') + name + QLatin1Char('"'));
    return quoted.join(QStringLiteral(", "));
}

// What stays in the folder against the save's will, each copy holding a card number; empty when
// nothing does.
QString leftoverNote(const platform::SaveResult& result)
{
    const QString byHand = QStringLiteral("delete it there by hand.");
    // Only a save that ended as NotSaved can have left a copy of this very order, so this case
    // comes first; under any other outcome the copies listed are spoken of as those of earlier
    // saves.
    if (result.outcome == platform::SaveResult::NotSaved && !result.leftovers.isEmpty())
        return QStringLiteral("A temporary copy of this order, %1, could not be removed from that folder "
                              "either: %2. It holds the whole order, card number included: %3")
            .arg(quotedList(result.leftovers), result.leftoverReason, byHand);
    if (result.leftovers.size() == 1)
        return QStringLiteral("A temporary copy that an earlier save left there, %1, could not be "
                              "removed: %2. It holds a whole order, card number included: %3")
            .arg(quotedList(result.leftovers), result.leftoverReason, byHand);
    if (!result.leftovers.isEmpty())
        return QStringLiteral("Temporary copies that earlier saves left there could not be removed: %1 "
                              "(%2). Each holds a whole order, card number included: delete them there "
                              "by hand.")
            .arg(quotedList(result.leftovers), result.leftoverReason);
    // Reached only when no copy is listed: a failed search is told as a possibility, and copies
    // that were found take precedence over it.
    if (result.leftoversUnknown)
        return QStringLiteral("The folder could not be searched for temporary copies that earlier saves "
                              "may have left there: %1. Such a copy is a hidden file named "
                              "\".stemledger-save-\" and 16 letters or digits, and holds a whole order, "
                              "card number included.")
            .arg(result.leftoverReason);
    return QString();
}

QString withNote(const QString& text, const QString& note)
{
    // An empty note adds no blank lines, so callers can pass the result of leftoverNote on without
    // testing it.
    return note.isEmpty() ? text : text + QStringLiteral("\n\n") + note;
}

Notice reportFailure(
    const QString& fileName, const QString& folder, const QString& reason, const QString& note)
{
    // Both texts go in with one call of arg, which fills the markers together: a percent sign in a
    // file name or a reason is not taken for a marker of this outer text. The note stands between
    // the failure and the closing advice.
    return critical(
        QStringLiteral("%1\n\n%2")
            .arg(withNote(QStringLiteral("The order file \"%1\" could not be saved in the folder \"%2\": %3.")
                              .arg(fileName, QDir::toNativeSeparators(folder), reason),
                     note),
                stillOnForm()));
}

Notice reportPermissions(const QString& fileName, const QString& folder)
{
    // Information rather than a warning, as the order was saved. It goes back in a field of its
    // own, so it does not displace the notice of the same save.
    return { QStringLiteral("The order file \"%1\" was saved in the folder \"%2\". That folder does "
                            "not keep files readable by their owner alone: who may read the order "
                            "files there, card numbers included, is the share's own setting.")
                 .arg(fileName, QDir::toNativeSeparators(folder)),
        platform::vbInformation, platform::programTitle() };
}

// What the clerk is told of the save: nothing when it went as it should.
std::optional<Notice> reportSave(
    const QString& fileName, const QString& shownFolder, const platform::SaveResult& result)
{
    const QString note = leftoverNote(result);
    switch (result.outcome) {
    case platform::SaveResult::Saved:
        // A save that went well and left no copies is the one outcome that tells the clerk
        // nothing.
        if (note.isEmpty())
            return std::nullopt;
        return warning(withNote(QStringLiteral("The order file \"%1\" was saved in the folder \"%2\".")
                                    .arg(fileName, shownFolder),
            note));
    case platform::SaveResult::NotSaved:
        return reportFailure(fileName, shownFolder, result.reason, note);
    case platform::SaveResult::NoFolder:
        return critical(
            QStringLiteral("The order file \"%1\" could not be saved: the folder \"%2\", where the "
                           "order files go, no longer exists.\n\n%3")
                .arg(fileName, shownFolder, stillOnForm()));
    case platform::SaveResult::NotAPlainFile:
        return critical(
            QStringLiteral("The order file \"%1\" was not written: in the folder \"%2\" that name "
                           "is %3, which the program will not replace.\n\n%4")
                .arg(fileName, shownFolder, result.reason, stillOnForm()));
    case platform::SaveResult::Changed:
        return critical(QStringLiteral("The order file \"%1\" was not written: in the folder \"%2\" the file "
                                       "of that name kept changing while it was being saved (another counter "
                                       "saving it).\n\n%3")
                            .arg(fileName, shownFolder, stillOnForm()));
    case platform::SaveResult::Busy:
        return critical(
            QStringLiteral("The order file \"%1\" was not saved: another counter has been saving in "
                           "the folder \"%2\" for more than five seconds, and the program does not "
                           "save there while another counter does.\n\n%3")
                .arg(fileName, shownFolder, stillOnForm()));
    // The file counts as written here: WriteOrderFile returns it as the order's own, so pressing
    // the button again replaces it without a question if its bytes are still the same.
    case platform::SaveResult::SavedUnconfirmed:
        return warning(
            withNote(QStringLiteral("The order file \"%1\" was written in the folder \"%2\", but the system "
                                    "could not confirm that it is safely on the disk: %3.\n\nThe order is "
                                    "still on the form; press \"Proccess order\" again to save it once more.")
                         .arg(fileName, shownFolder, result.reason),
                note));
    }
    // The cases above all return; this line serves only a value that none of them names.
    return std::nullopt;
}

// What the question says of the file at the name: the order it holds, by what tells one order
// from another (for a regular sender, the customer, the address and even the time are the same),
// or why it cannot say. The card number is not shown.
QString otherFile(const QString& fileName, const QString& folder, const platform::ReadResult& there)
{
    const QString shownFolder = QDir::toNativeSeparators(folder);
    if (!there.ok)
        return QStringLiteral("The folder \"%1\" already holds a file \"%2\", which could not be read: %3. "
                              "It may hold another order.")
            .arg(shownFolder, fileName, there.reason);
    // The file is decoded only to describe it. One that does not decode still leads to the
    // question, with less to tell the clerk.
    const orderfile::Decoded decoded = orderfile::decode(there.bytes);
    if (!decoded.order)
        return QStringLiteral("The folder \"%1\" already holds a file \"%2\", which is not an order file "
                              "this program can read.")
            .arg(shownFolder, fileName);
    const OrderSnapshot& other = *decoded.order;
    // value(0) gives an empty text for an order without items, where indexing would be out of
    // range. With three items the line reads as the first one and "+2 more".
    QString firstItem = other.List1.value(0);
    if (other.List1.size() > 1)
        firstItem += QStringLiteral(" +%1 more").arg(other.List1.size() - 1);
    return QStringLiteral("The folder \"%1\" already holds the order file \"%2\" of another order:\n\n"
                          "Customer: %3\nAddress: %4\nOrder date and time: %5 %6\nDeliver to: %7\n"
                          "Delivery date: %8\nFirst item: %9\nTotal: %10")
        .arg(shownFolder, fileName, other.txtSENCustomer, other.txtSENAddress, other.txtSENDate,
            other.txtSENTime, other.txtDELDevliverto, other.txtDELDDate, firstItem)
        .arg(other.txtADDTotal);
}

// What the save may take at the name: what it expects there (nothing, the order's own file,
// something the save refuses by itself such as a link or a folder, or the file the clerk
// answered Replace for), or the free name the clerk answered Save as for; none when the clerk
// keeps the file there. Looked at just before the save, so that another counter's file put
// there meanwhile is seen.
struct Taking
{
    QString name;
    // What the look found at the name. It has to reach the save unchanged, since it is what lets
    // the save notice another counter's file.
    platform::SaveExpectation expected;
    // That the clerk answered Save as: the name is a free one.
    bool savingAs = false;
    // That the clerk answered Replace for another order's file.
    bool another = false;
};

// The free name as a reading of it finds it, so that the save takes it only while it is free.
std::optional<Taking> freeNameNow(const platform::Folder& folder, const QString& name)
{
    // firstFreeName gives an empty name when all it tried are taken; there is then nothing to look
    // at.
    if (name.isEmpty())
        return std::nullopt;
    const platform::ReadResult there = platform::readFileAt(folder, name, orderfile::MaxFileSize);
    // Only a name that is plainly missing counts as free. A file, a link, a folder or something
    // unreadable there all mean that the name is taken.
    if (there.failure != platform::ReadResult::Missing)
        return std::nullopt;
    return Taking { name, platform::SaveExpectation::seen(there, orderfile::MaxFileSize), true };
}

std::optional<Taking> mayTakeName(const QString& fileName, const platform::Folder& folder, const OwnFile& own,
    const SaveAsQuestion& question, const std::function<QString()>& freeName)
{
    const platform::ReadResult there = platform::readFileAt(folder, fileName, orderfile::MaxFileSize);
    const platform::SaveExpectation seen = platform::SaveExpectation::seen(there, orderfile::MaxFileSize);
    // A question is put only where a file stands that is not known to be this order's. An empty
    // place needs none, and a link or a folder is left for the save to refuse with its own
    // message.
    switch (there.failure) {
    case platform::ReadResult::Missing:
    case platform::ReadResult::NotAPlainFile:
        return Taking { fileName, seen };
    case platform::ReadResult::None:
        // The comparison is by bytes, not by name or date. If another counter has changed the file
        // since this form wrote or opened it, it no longer matches and the clerk is asked.
        if (own.holds(there.bytes))
            return Taking { fileName, seen };
        break;
    // Without its bytes the file cannot be recognised as the order's own, so the clerk is asked
    // even if it is.
    case platform::ReadResult::Unreadable:
        break;
    }
    // Looked up only now that a question is certain, because the search may read up to 99 names in
    // the folder.
    const QString free = freeName();
    const QString saveAs = free.isEmpty()
        ? QString()
        : QStringLiteral(" \"Save as\" saves it as \"%1\", beside that file, with its customer text as it "
                         "is.")
              .arg(free);
    const Answer answer = question(otherFile(fileName, folder.name(), there)
            + QStringLiteral("\n\nReplace it with the order on the form? Cancel writes nothing and leaves "
                             "the form as it is; a customer text that tells the two orders apart (such as "
                             "\"Smith J\") gives this one a file of its own.")
            + saveAs,
        platform::programTitle(), free);
    // The expectation is still the one from before the question: if the file changes while the
    // clerk is thinking, the save reports Changed and the clerk is asked about the new file. The
    // last flag makes the caller move the other order's status file aside.
    if (answer == Answer::Replace)
        return Taking { fileName, seen, false, true };
    // The expectation given here never reaches the save: the caller looks at the name again
    // through freeNameNow and takes the expectation from that. With no free name on offer, this
    // answer counts as keeping the file.
    if (answer == Answer::SaveAs && !free.isEmpty())
        return Taking { free, platform::SaveExpectation::anything(), true };
    return std::nullopt;
}

Notice refuseMoveAside(const QString& fileName, const QString& shownFolder, const QString& reason)
{
    return critical(QStringLiteral("The order file \"%1\" was not written: the status file of the order it "
                                   "would replace, \"%1.status\", could not be moved aside in the folder "
                                   "\"%2\": %3.\n\n%4")
                        .arg(fileName, shownFolder, reason, stillOnForm()));
}

// The bytes the save writes: the order's, with its card line masked when the shop keeps only the
// last four digits, or when the file it replaces was charged already (its card line masked, with
// the same last four): a card once masked never comes back whole.
QByteArray cardLineKept(const OrderSnapshot& order, const QByteArray& bytes,
    const platform::ReadResult& there, CardNumbers keeping)
{
    // An order without a whole card number, for instance one already masked, has nothing to hide
    // and is written as encoded.
    const orderfile::WholeCardNumbers numbers = orderfile::wholeCardNumbers(order.txtPAYccnumber);
    if (numbers.isEmpty())
        return bytes;
    bool mask = keeping == CardNumbers::LastFourOnly;
    // The file there matters only while the shop keeps whole numbers. If the form's number ends in
    // 1111 and the file's masked line ends in 1111 too, the new file is masked; if that line ends
    // in 2222, it is another card and the number stays whole. A missing file is not ok and masks
    // nothing.
    if (!mask && there.ok) {
        const orderfile::Decoded before = orderfile::decode(there.bytes);
        mask = before.order
            && orderfile::isMaskedWith(before.order->txtPAYccnumber, numbers.lastFours.constLast());
    }
    if (!mask)
        return bytes;
    const std::optional<orderfile::MaskedCardFile> masked = orderfile::withCardLineMasked(bytes);
    return masked ? masked->bytes : bytes;
}

// A file that the save wrote but that the reader will not take back (a card line that reads
// exactly as a marker line): the clerk is told why, in the one message of that save.
Notice notReopenable(const QString& fileName, const QString& shownFolder, const orderfile::DecodeError& e)
{
    // In lower case, as it continues a sentence, unlike the similar text of the reader, which
    // begins one.
    const QString where
        = e.line > 0 ? QStringLiteral("line %1: expected ").arg(e.line) : QStringLiteral("expected ");
    return warning(
        QStringLiteral("The order file \"%1\" was saved in the folder \"%2\", but \"Open order...\" "
                       "cannot open it again: at %3%4; found %5.\n\nThe order file keeps every line as "
                       "it is typed, and a line of the order that reads exactly like one of the "
                       "file's marker lines (such as \"***END CARD***\") makes the file readable in "
                       "more than one way. The order is still on the form: to keep a file that opens "
                       "again, change that line and press \"Proccess order\" again.")
            .arg(fileName, shownFolder, where, e.expected, e.found));
}

} // namespace

WriteResult WriteOrderFile(const OrderSnapshot& order, const platform::Folder& folder, const OwnFile& own,
    const ReplaceQuestion& mayReplace, CardNumbers cardNumbers)
{
    // Turns the yes-or-no question into the three-way one: true becomes Replace, false becomes
    // Keep, and SaveAs cannot come back. The empty name means the day's name. Capturing by
    // reference holds because the question is put only during this call.
    return WriteOrderFile(
        order, folder, own,
        [&mayReplace](const QString& prompt, const QString& title, const QString&) {
            return mayReplace(prompt, title) ? Answer::Replace : Answer::Keep;
        },
        QString(), cardNumbers);
}

WriteResult WriteOrderFile(const OrderSnapshot& order, const platform::Folder& folder, const OwnFile& own,
    const SaveAsQuestion& question, const QString& name, CardNumbers cardNumbers)
{
    WriteResult done;
    // Taken once for the whole save, so that the day's name and the free names beside it carry the
    // same day even when the clerk answers after midnight.
    const QDate today = platform::clock::now().date();
    const std::optional<QChar> forbidden = orderfile::forbiddenNameCharacter(order.txtSENCustomer);
    // The name is settled before the first refusal, as the result carries it even when nothing is
    // written. It stays empty only when no name was given and the customer text holds a forbidden
    // character.
    if (!name.isEmpty())
        done.fileName = name;
    else if (!forbidden)
        done.fileName = orderfile::fileName(today, order.txtSENCustomer);
    QString fileName = done.fileName;
    // The refusals from here to the encoding come before any look at the folder's files, so an
    // order that cannot be written never brings up the question about replacing another.
    if (!folder.isOpen()) {
        done.notice = OrdersFolderUnavailable(folder, true);
        return done;
    }
    // The customer text is tested even when a name was given, since the free names are still built
    // from it.
    if (forbidden) {
        done.notice = refuseCustomer(*forbidden);
        return done;
    }
    const orderfile::Encoded encoded = orderfile::encode(order);
    if (encoded.unencodable) {
        done.notice = refuseCharacter(fileName, *encoded.unencodable);
        return done;
    }
    // A function rather than a value: each call searches the folder afresh, and the later looks
    // need a name that is free at that moment.
    const auto freeName = [&] { return firstFreeName(folder, today, order.txtSENCustomer); };
    // Another counter may take the name or replace its file between the look and the save; the
    // save then writes nothing, and the name is looked at (and the clerk asked) again. A free
    // name the clerk chose to save as that another counter takes meanwhile gives way to the next.
    platform::SaveResult result;
    QByteArray bytes = encoded.bytes;
    std::optional<Taking> taking;
    for (int look = 1;; ++look) {
        // The first look, and each look after a plain or replacing save that came back Changed,
        // starts from the name again and may ask again. Once the clerk has answered Save as, that
        // answer stands for the remaining looks and only the free name is renewed.
        if (!taking || !taking->savingAs) {
            taking = mayTakeName(fileName, folder, own, question, freeName);
            // The clerk keeps the file there. No notice is set, because the clerk made the choice,
            // and an empty written tells the form that nothing was saved.
            if (!taking)
                return done;
        }
        if (taking->savingAs) {
            // The name the clerk was offered is tried first, and only if it has been taken since
            // does the search run again. If "6.25Smith 2.DAT" has gone meanwhile, "6.25Smith
            // 3.DAT" may be next.
            std::optional<Taking> free = freeNameNow(folder, taking->name);
            if (!free)
                free = freeNameNow(folder, freeName());
            if (!free) {
                // No free name could be had. A fresh result is marked Changed and sent through the
                // common report below, so that nothing from an earlier look's result is told with
                // it.
                result = platform::SaveResult {};
                result.outcome = platform::SaveResult::Changed;
                break;
            }
            taking = free;
        }
        fileName = taking->name;
        // Made anew from the encoded order on every look, not from the bytes of the look before: a
        // mask that was due to one file must not carry over when a different file stands there
        // now.
        bytes = cardLineKept(order, encoded.bytes,
            platform::readFileAt(folder, fileName, orderfile::MaxFileSize), cardNumbers);
        // The order replaced takes its status file along, aside, so that the new one starts as
        // taken; the form's own order keeps its own.
        const QByteArray encodedName = QFile::encodeName(fileName);
        orderstatus::MovedAside aside;
        // The status file moves before the order file is replaced. If that fails the save stops
        // here with the other order untouched, since otherwise the new order would take over a
        // status that is not its own.
        if (taking->another) {
            aside = orderstatus::moveAside(folder, encodedName, platform::clock::now());
            if (!aside.ok) {
                done.notice
                    = refuseMoveAside(fileName, QDir::toNativeSeparators(folder.name()), aside.reason);
                return done;
            }
        }
        // The file holds card numbers: only the shop's own account may read it.
        result = platform::saveFile(
            folder, fileName, bytes, QFileDevice::ReadOwner | QFileDevice::WriteOwner, taking->expected);
        const bool written = result.outcome == platform::SaveResult::Saved
            || result.outcome == platform::SaveResult::SavedUnconfirmed;
        // Nothing was written, so whatever order stands at the name is still there and needs its
        // status file beside it again, before the next look as well as before the final report.
        if (!written)
            orderstatus::putBack(folder, encodedName, aside);
        // Only Changed is worth another look; every other outcome is final. Counting from 1, the
        // fifth look is the last, and its Changed is what the clerk is told.
        if (result.outcome != platform::SaveResult::Changed || look == Looks)
            break;
    }
    // The name may have become a free one on the way, such as "6.25Smith 2.DAT". The form has to
    // pass that name in again to save to the same file.
    done.fileName = fileName;
    const bool saved = result.outcome == platform::SaveResult::Saved
        || result.outcome == platform::SaveResult::SavedUnconfirmed;
    if (saved && !result.permissionsKept)
        done.sharedFolder = reportPermissions(fileName, folder.name());
    const QString shownFolder = QDir::toNativeSeparators(folder.name());
    // This decodes the bytes in memory that were handed to the save, not the file on the disk: it
    // asks whether the format can be read back, not whether the disk kept it.
    const orderfile::Decoded reread = orderfile::decode(bytes);
    // There is room for one notice only. Copies left in the folder and an unconfirmed save take
    // precedence, so the word about reopening is given only for a save with nothing else to tell.
    if (result.outcome == platform::SaveResult::Saved && !reread.order && leftoverNote(result).isEmpty())
        done.notice = notReopenable(fileName, shownFolder, reread.error);
    else
        done.notice = reportSave(fileName, shownFolder, result);
    // These are the bytes as written, with the card line masked if it was, and not the encoded
    // order. With the others the next save would not recognise its own file and would ask about
    // it.
    if (saved)
        done.written = OwnFile(bytes, fileName);
    return done;
}

QString firstFreeName(const platform::Folder& folder, const QDate& today, const QString& customer)
{
    // The suffix goes on the customer text before the name is built: "Smith" is tried as "Smith
    // 2", then "Smith 3", up to "Smith 100", which makes 99 names. The name found is not reserved,
    // so a save has to look at it again.
    for (int suffix = 2; suffix <= 100; ++suffix) {
        const QString name = orderfile::fileName(today, customer + QStringLiteral(" %1").arg(suffix));
        if (platform::readFileAt(folder, name, orderfile::MaxFileSize).failure
            == platform::ReadResult::Missing)
            return name;
    }
    // None is free. The question then offers no Save as.
    return QString();
}

std::optional<platform::Notice> SweepTemporaries(const platform::Folder& folder)
{
    // The result type of a save is used here for its leftover fields alone; the outcome is not
    // looked at.
    const platform::SaveResult result = platform::removeAbandonedTemporaries(folder);
    const QString shownFolder = QDir::toNativeSeparators(folder.name());
    if (result.leftovers.size() == 1)
        return warning(QStringLiteral("A temporary copy that an earlier save left in the folder \"%1\", %2, "
                                      "could not be removed: %3. It holds a whole order, card number "
                                      "included: delete it there by hand.")
                           .arg(shownFolder, quotedList(result.leftovers), result.leftoverReason));
    if (!result.leftovers.isEmpty())
        return warning(QStringLiteral("Temporary copies that earlier saves left in the folder \"%1\" could "
                                      "not be removed: %2 (%3). Each holds a whole order, card number "
                                      "included: delete them there by hand.")
                           .arg(shownFolder, quotedList(result.leftovers), result.leftoverReason));
    // A folder that is not open gives no notice here, although it could not be searched: a save
    // into it is refused with OrdersFolderUnavailable, which gives the reason.
    if (result.leftoversUnknown && folder.isOpen())
        return warning(QStringLiteral("The folder \"%1\" could not be searched for temporary copies that "
                                      "earlier saves may have left there: %2. Such a copy is a hidden file "
                                      "named \".stemledger-save-\" and 16 letters or digits, and holds a "
                                      "whole order, card number included.")
                           .arg(shownFolder, result.leftoverReason));
    return std::nullopt;
}

platform::Notice OrdersFolderUnavailable(const platform::Folder& folder, bool atSave)
{
    const QString problem = QStringLiteral("the orders folder \"%1\" cannot be opened: %2.")
                                .arg(folder.name(), platform::ordersfolder::problem(folder));
    const QString until = QStringLiteral("Orders are not saved until it can be opened again, or another "
                                         "folder is chosen with \"Orders folder...\" in the File menu.");
    // The same problem in two weights: critical at a save, where an order has just been turned
    // down, and a warning at start, where none is at stake yet.
    if (atSave)
        return {
            QStringLiteral("The order was not saved: %1\n\n%2 The form keeps the order.").arg(problem, until),
            platform::vbCritical, platform::programTitle()
        };
    return { QStringLiteral("The order files cannot be saved: %1\n\n%2").arg(problem, until),
        platform::vbExclamation, platform::programTitle() };
}

platform::Notice OrdersFolderNotThere(const platform::Folder& folder, bool covered)
{
    // Both texts keep a marker of their own for the folder. It is filled before the text goes into
    // the notice, so the two markers do not meet.
    const QString what = covered
        ? QStringLiteral("the path of the orders folder \"%1\" no longer leads to the folder the program "
                         "opened (a share was mounted over it, or the share it was on went away)")
        : QStringLiteral("the share that the orders folder \"%1\" is on is no longer mounted, and whatever "
                         "is at that path now is not that folder");
    return { QStringLiteral(
                 "The order was not saved: %1.\n\nChoose the orders folder again with \"Orders "
                 "folder...\" in the File menu (for a share, its smb:// address). The form keeps the "
                 "order.")
                 .arg(what.arg(folder.name())),
        platform::vbCritical, platform::programTitle() };
}

platform::Notice SettingsUnreadable(const QString& problem)
{
    // A warning, as the program runs on with the folder the text describes.
    return { QStringLiteral("The program's settings could not be read: %1.\n\nThe orders folder is the one "
                            "the program was started in (or the one given with --orders-folder) until "
                            "another is chosen with \"Orders folder...\" in the File menu.")
                 .arg(problem),
        platform::vbExclamation, platform::programTitle() };
}

platform::Notice FolderNotRemembered(const platform::Folder& chosen, const QString& problem)
{
    // The choice already holds for this run; only the next start is affected, hence a warning and
    // not a refusal.
    return { QStringLiteral("The orders folder is \"%1\" from now on, but the choice could not be "
                            "remembered for the next start: %2.")
                 .arg(chosen.name(), problem),
        platform::vbExclamation, platform::programTitle() };
}

platform::Notice ChosenFolderUnavailable(const platform::Folder& chosen, const platform::Folder& kept)
{
    // Names both folders, so that the clerk sees which one the orders still go to after the failed
    // choice.
    return { QStringLiteral(
                 "The folder \"%1\" cannot be the orders folder: %2.\n\nThe orders folder stays \"%3\".")
                 .arg(chosen.name(), platform::ordersfolder::problem(chosen), kept.name()),
        platform::vbExclamation, platform::programTitle() };
}

} // namespace Sfile
