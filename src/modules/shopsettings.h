// The shop's own settings, shared by every counter that uses the same orders folder: the shop's
// name, address and phone for the printouts' headings, the tax rate and what it applies to, and the
// delivery fees by ZIP code. They are one small text file in the orders folder ("Stemledger shop
// settings.ini"), UTF-8, one "key=value" a line under a few [sections], which the index and the
// order reader never take for an order (it is not a *.DAT file). It is read whole, and written
// with the order file's save, expecting at its name exactly what was read: a change made meanwhile
// at another counter is found, never overwritten. A missing file, or one that cannot be read,
// means the defaults (a rate of 0.06 on everything, no fees). Money is in whole cents and the rate
// in millionths, so that nothing here is a binary fraction.
#pragma once

#include "platform/core/folder.h"
#include "platform/core/readfile.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace shopsettings {

// The file's name in the orders folder.
QString fileName();

// The default tax rate, 0.06, in millionths.
constexpr qint64 DefaultRate = 60000;

struct ZipFee
{
    // A whole ZIP code or its first digits ("25701", "257").
    QString zip;
    qint64 cents = 0;
};

struct Settings
{
    QString name, address, phone;
    // The tax rate in millionths (0.0725 is 72500), from 0 up to less than 1.
    qint64 rate = DefaultRate;
    // Whether the delivery charge and the wire charge are taxed with the items.
    bool taxDelivery = true;
    bool taxWire = true;
    QList<ZipFee> fees;
    // The fee for a ZIP that no entry matches; none proposes no fee.
    std::optional<qint64> outOfArea;
    // Whether "Proccess order" writes only the last four digits of a card number from the first
    // save ("only the last four digits"), rather than the whole number until the card is charged.
    bool cardLastFourOnly = false;

    bool operator==(const Settings& o) const;
};

// The fee proposed for a ZIP: the entry with the longest ZIP that begins the ZIP typed (blanks
// around it left out), else the out-of-area fee; none when neither applies.
struct Proposal
{
    qint64 cents = 0;
    bool outOfArea = false;
};
std::optional<Proposal> feeForZip(const Settings& settings, const QString& zip);

// The line that heads the printouts the shop hands out: "Fleur de Lis Flowers, 304-555-0100", the
// name or the phone alone when only one is set, nothing when neither is.
QString heading(const Settings& settings);

// The file's bytes for these settings, and the settings a file's bytes hold; none (and why, in
// words) when the bytes are not such a file.
QByteArray encode(const Settings& settings);
std::optional<Settings> decode(const QByteArray& bytes, QString* why = nullptr);

// What a reading of the folder found: the settings that apply (the defaults when the file is
// missing or cannot be read) and the file as it was read, which a save of this reading expects.
struct Reading
{
    enum State { Read, Missing, Unreadable };
    State state = Missing;
    Settings settings;
    platform::ReadResult file;
    // Why the file could not be read or taken as settings, for Unreadable.
    QString reason;
};
Reading read(const platform::Folder& folder);

// What a save of the settings came to. When another counter changed the file after the reading
// the save expected, nothing is written and now is what the folder holds instead.
struct SaveOutcome
{
    enum Outcome { Saved, ChangedMeanwhile, Failed };
    Outcome outcome = Failed;
    // For Failed, the system's reason in words.
    QString reason;
    Reading now;
};
SaveOutcome save(const platform::Folder& folder, const Settings& settings, const Reading& asRead);

// Amounts and rates as the settings file and the dialog write them: "7.50", "-5.00"; "0.0725".
QString centsText(qint64 cents);
QString rateText(qint64 millionths);
// A plain decimal number ("7.5", "-5", ".25"), blanks around it left out, in cents (rounded half
// away from zero past the cent) or in millionths; none for anything else or for an amount too
// large for the program's sums (a hundred million or more).
std::optional<qint64> readCents(const QString& text);
std::optional<qint64> readRate(const QString& text);

} // namespace shopsettings
