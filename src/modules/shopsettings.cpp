/*
 * Keeps a shop's settings as a small sectioned text file in a platform folder and answers
 * questions from them, such as the delivery fee for a ZIP. read() loads the file and hands its
 * bytes to decode(), which gives either whole settings or a reason with a line number; save()
 * writes what encode() makes. A save needs the Reading the settings came from, so that a file
 * changed in between is reported instead of overwritten. Amounts are held as whole cents and the
 * tax rate as whole millionths, and the same text helpers serve both directions, so encode() and
 * decode() have to change together.
 */
#include "modules/shopsettings.h"

#include "platform/core/savefile.h"

#include <QRegularExpression>
#include <QStringList>

namespace shopsettings {

namespace {
// Far more than any shop's settings; a larger file is not one.
constexpr qsizetype MaxFileSize = 64 * 1024;
// Amounts from here on are refused: the sums of an order's amounts and their tax stay far inside
// 64 bits.
constexpr qint64 AmountLimit = 100'000'000;

// A plain decimal number as a whole number of 10^-places units, rounded half away from zero past
// the last place.
std::optional<qint64> readScaled(const QString& text, int places, qint64 limit)
{
    // Digits may be missing on one side of the point, so "5." and ".5" both match. The pattern
    // also matches an empty text, a lone sign and a lone point, which the check on both digit
    // groups then refuses. Grouped digits such as "1,000" do not match.
    static const QRegularExpression plain(QStringLiteral("^([+-]?)(\\d*)(?:\\.(\\d*))?$"));
    const QRegularExpressionMatch m = plain.match(text.trimmed());
    if (!m.hasMatch() || (m.capturedLength(2) == 0 && m.capturedLength(3) == 0))
        return std::nullopt;
    const QString whole = m.captured(2);
    const QString fraction = m.captured(3);
    qint64 units = 0;
    // The limit applies to the whole part, before scaling, and is checked after each digit, so a
    // very long row of digits is refused before it can overflow.
    for (const QChar c : whole) {
        units = units * 10 + c.digitValue();
        if (units >= limit)
            return std::nullopt;
    }
    // Places the text does not give count as zeros: "12.5" with two places goes 12, 125, 1250.
    for (int i = 0; i < places; ++i)
        units = units * 10 + (i < fraction.size() ? fraction.at(i).digitValue() : 0);
    // Only the first digit past the last place decides: "12.345" with two places becomes 1234 and
    // then 1235. The sign is put on afterwards, which is why "-12.345" gives -1235, away from
    // zero.
    if (fraction.size() > places && fraction.at(places).digitValue() >= 5)
        ++units;
    return m.captured(1) == QLatin1String("-") ? -units : units;
}

// The reverse of readScaled(): writes all the places, then drops trailing zeros down to minPlaces.
// 82500 with six places and a minimum of none gives "082500", then "0825", and so "0.0825"; 1250
// with two and two stays "12.50".
QString scaledText(qint64 units, int places, int minPlaces)
{
    const bool negative = units < 0;
    // Split without its sign, so that -5 cents gives a whole part of 0 and a fraction of "05", and
    // the minus set in front makes "-0.05".
    const qint64 magnitude = negative ? -units : units;
    qint64 scale = 1;
    for (int i = 0; i < places; ++i)
        scale *= 10;
    // Without the zeros on the left, 5 cents would come out as ".5" instead of ".05".
    QString fraction = QString::number(magnitude % scale).rightJustified(places, QLatin1Char('0'));
    while (fraction.size() > minPlaces && fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    QString out = QString::number(magnitude / scale);
    if (!fraction.isEmpty())
        out += QLatin1Char('.') + fraction;
    return negative ? QLatin1Char('-') + out : out;
}

QString yesNo(bool value)
{
    return value ? QStringLiteral("yes") : QStringLiteral("no");
}

// One line of the file: no line breaks, no blanks at its ends, so that a value reads back as it
// was written.
QString lineValue(const QString& text)
{
    // Breaks become blanks before trimming, so a break at either end goes away too. A break left
    // inside would start a new line that decode() reads as a key, a section or an error.
    QString out = text;
    out.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return out.trimmed();
}
} // namespace

// Both read() and save() go by this name; with another one, settings already in a folder would be
// reported as missing.
QString fileName()
{
    return QStringLiteral("Stemledger shop settings.ini");
}

// The fees are compared in order, so the same fees in another order count as different settings.
bool Settings::operator==(const Settings& o) const
{
    if (fees.size() != o.fees.size())
        return false;
    for (qsizetype i = 0; i < fees.size(); ++i) {
        if (fees.at(i).zip != o.fees.at(i).zip || fees.at(i).cents != o.fees.at(i).cents)
            return false;
    }
    return name == o.name && address == o.address && phone == o.phone && rate == o.rate
        && taxDelivery == o.taxDelivery && taxWire == o.taxWire && outOfArea == o.outOfArea
        && cardLastFourOnly == o.cardLastFourOnly;
}

// Finds the fee whose ZIP is the longest beginning of the typed one: with fees for "941" and
// "94110", "94110-1234" gets the second and "94133" the first. The out-of-area fee stands in only
// when no entry fits, and is marked by true in the Proposal. A blank ZIP gives no proposal, not
// even that one.
std::optional<Proposal> feeForZip(const Settings& settings, const QString& zip)
{
    const QString typed = zip.trimmed();
    if (typed.isEmpty())
        return std::nullopt;
    const ZipFee* best = nullptr;
    for (const ZipFee& fee : settings.fees) {
        // Strictly longer, so of two entries with the same ZIP the earlier one stays.
        if (typed.startsWith(fee.zip) && (!best || fee.zip.size() > best->zip.size()))
            best = &fee;
    }
    if (best)
        return Proposal { best->cents, false };
    if (settings.outOfArea)
        return Proposal { *settings.outOfArea, true };
    return std::nullopt;
}

// The name and phone on one line; a blank one is left out together with its comma, and with both
// blank the result is empty.
QString heading(const Settings& settings)
{
    QStringList parts;
    for (const QString& part : { settings.name, settings.phone }) {
        if (!part.trimmed().isEmpty())
            parts.append(part.trimmed());
    }
    return parts.join(QStringLiteral(", "));
}

// The section names, keys and fixed words written here are the ones decode() compares against,
// with case counting for sections and keys. An unset out-of-area fee is written as an empty value,
// which decode() reads as unset again, unlike "0.00", which is a fee of nothing.
QByteArray encode(const Settings& s)
{
    QStringList lines = { QStringLiteral("[Shop]"), QStringLiteral("Name=") + lineValue(s.name),
        QStringLiteral("Address=") + lineValue(s.address), QStringLiteral("Phone=") + lineValue(s.phone),
        QString(), QStringLiteral("[Tax]"), QStringLiteral("Rate=") + rateText(s.rate),
        QStringLiteral("TaxDelivery=") + yesNo(s.taxDelivery), QStringLiteral("TaxWire=") + yesNo(s.taxWire),
        QString(), QStringLiteral("[Delivery]"),
        QStringLiteral("OutOfArea=") + (s.outOfArea ? centsText(*s.outOfArea) : QString()), QString(),
        QStringLiteral("[Delivery fees by ZIP]") };
    for (const ZipFee& fee : s.fees)
        lines.append(lineValue(fee.zip) + QLatin1Char('=') + centsText(fee.cents));
    lines.append(QString());
    lines.append(QStringLiteral("[Orders]"));
    lines.append(QStringLiteral("CardNumbers=")
        + (s.cardLastFourOnly ? QStringLiteral("last four") : QStringLiteral("whole until charged")));
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

// All or nothing: the first line that cannot be understood ends the reading, and no half-filled
// settings come back. Keys the file lacks keep the defaults of Settings, so an empty file decodes
// to those defaults. Of a repeated key the later value counts, while repeated ZIPs are all kept.
std::optional<Settings> decode(const QByteArray& bytes, QString* why)
{
    // Callers may pass no place for the reason. Line numbers count from 1, as an editor shows
    // them.
    const auto refuse = [why](int line, const QString& what) -> std::optional<Settings> {
        if (why)
            *why = QStringLiteral("line %1: %2").arg(line).arg(what);
        return std::nullopt;
    };
    // Bytes that are not valid UTF-8 turn into the replacement character, so looking for it
    // refuses a file in another encoding instead of taking over damaged names.
    const QString text = QString::fromUtf8(bytes);
    if (text.contains(QChar::ReplacementCharacter) || bytes.contains('\0'))
        return refuse(1, QStringLiteral("the file is not text"));
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n"));
    const QStringList lines = text.split(lineBreak);
    Settings s;
    QString section;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int number = int(i + 1);
        const QString line = lines.at(i).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            section = line.mid(1, line.size() - 2).trimmed();
            continue;
        }
        // The first "=" divides the line, so a value may hold more of them but a key cannot. The
        // check comes before the section is looked at, so a line without one is refused in an
        // unknown section as well.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            return refuse(number, QStringLiteral("no \"=\" in \"%1\"").arg(line));
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        // Stores the value when it is yes or no and returns whether it was. The conditions below
        // call it for that effect: on success they turn false, and the line is done without
        // entering a branch.
        const auto flag = [&](bool& out) {
            if (value.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0)
                out = true;
            else if (value.compare(QLatin1String("no"), Qt::CaseInsensitive) == 0)
                out = false;
            else
                return false;
            return true;
        };
        if (section == QLatin1String("Shop")) {
            if (key == QLatin1String("Name"))
                s.name = value;
            else if (key == QLatin1String("Address"))
                s.address = value;
            else if (key == QLatin1String("Phone"))
                s.phone = value;
        } else if (section == QLatin1String("Tax")) {
            if (key == QLatin1String("Rate")) {
                const std::optional<qint64> rate = readRate(value);
                if (!rate)
                    return refuse(number, QStringLiteral("the tax rate \"%1\" is not a rate").arg(value));
                s.rate = *rate;
            } else if (key == QLatin1String("TaxDelivery") && !flag(s.taxDelivery)) {
                return refuse(number, QStringLiteral("\"%1\" is neither yes nor no").arg(value));
            } else if (key == QLatin1String("TaxWire") && !flag(s.taxWire)) {
                return refuse(number, QStringLiteral("\"%1\" is neither yes nor no").arg(value));
            }
        } else if (section == QLatin1String("Delivery")) {
            // An empty value is passed over, not refused, since that is how encode() writes a shop
            // without such a fee.
            if (key == QLatin1String("OutOfArea") && !value.isEmpty()) {
                s.outOfArea = readCents(value);
                if (!s.outOfArea)
                    return refuse(number, QStringLiteral("the fee \"%1\" is not an amount").arg(value));
            }
        } else if (section == QLatin1String("Orders")) {
            if (key == QLatin1String("CardNumbers")) {
                if (value.compare(QLatin1String("last four"), Qt::CaseInsensitive) == 0)
                    s.cardLastFourOnly = true;
                else if (value.compare(QLatin1String("whole until charged"), Qt::CaseInsensitive) == 0)
                    s.cardLastFourOnly = false;
                else
                    return refuse(number,
                        QStringLiteral("\"%1\" is neither \"whole until charged\" nor \"last four\"")
                            .arg(value));
            }
        } else if (section == QLatin1String("Delivery fees by ZIP")) {
            const std::optional<qint64> fee = readCents(value);
            // An empty ZIP has to be refused: every typed ZIP begins with it, so feeForZip() would
            // never reach the out-of-area fee.
            if (key.isEmpty() || !fee)
                return refuse(number, QStringLiteral("\"%1\" is not a ZIP and its fee").arg(line));
            s.fees.append({ key, *fee });
        }
        // Keys and sections of later versions are left for them.
    }
    return s;
}

// Tells a missing file from one that is there but cannot be used; the latter comes with a reason,
// from decode() or from the file read itself. The file result is kept in each case, because save()
// compares against it.
Reading read(const platform::Folder& folder)
{
    Reading r;
    r.file = platform::readFileAt(folder, fileName(), MaxFileSize);
    if (r.file.ok) {
        if (std::optional<Settings> s = decode(r.file.bytes, &r.reason)) {
            r.state = Reading::Read;
            r.settings = *s;
        } else {
            r.state = Reading::Unreadable;
        }
    } else if (r.file.failure == platform::ReadResult::Missing) {
        r.state = Reading::Missing;
    } else {
        r.state = Reading::Unreadable;
        r.reason = r.file.reason;
    }
    return r;
}

// Writes the settings only if the file is still as asRead found it. After a save or a refusal
// because of a change, the file is read again into now, which gives the caller the Reading to pass
// to the next save. The other cases fill in only a reason and leave the outcome at its initial
// value.
SaveOutcome save(const platform::Folder& folder, const Settings& settings, const Reading& asRead)
{
    SaveOutcome out;
    // Every counter's clerk reads and writes it, as far as the folder lets them.
    const QFileDevice::Permissions shared = QFileDevice::ReadOwner | QFileDevice::WriteOwner
        | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther;
    // The size limit is the same one read() used, so both sides look at the file under the same
    // bound.
    const platform::SaveResult saved = platform::saveFile(folder, fileName(), encode(settings), shared,
        platform::SaveExpectation::seen(asRead.file, MaxFileSize));
    switch (saved.outcome) {
    case platform::SaveResult::Saved:
    case platform::SaveResult::SavedUnconfirmed:
        out.outcome = SaveOutcome::Saved;
        out.now = read(folder);
        break;
    case platform::SaveResult::Changed:
        out.outcome = SaveOutcome::ChangedMeanwhile;
        out.now = read(folder);
        break;
    case platform::SaveResult::NoFolder:
        out.reason = QStringLiteral("the orders folder does not exist");
        break;
    case platform::SaveResult::NotAPlainFile:
        out.reason = QStringLiteral("the name is %1").arg(saved.reason);
        break;
    case platform::SaveResult::NotSaved:
        out.reason = saved.reason;
        break;
    case platform::SaveResult::Busy:
        out.reason = QStringLiteral(
            "another counter has been saving in the orders folder for more than five seconds");
        break;
    }
    return out;
}

QString centsText(qint64 cents)
{
    return scaledText(cents, 2, 2);
}

QString rateText(qint64 millionths)
{
    return scaledText(millionths, 6, 0);
}

// Rounds to the cent where readRate() refuses extra places, and takes whole parts up to
// 99,999,999.
std::optional<qint64> readCents(const QString& text)
{
    return readScaled(text, 2, AmountLimit);
}

std::optional<qint64> readRate(const QString& text)
{
    const QString trimmed = text.trimmed();
    // No sign, no more places than millionths: a rate is never rounded.
    const qsizetype point = trimmed.indexOf(QLatin1Char('.'));
    // Counts the characters after the point: "0.0825" has 6 - 1 - 1 = 4 and passes, "0.1234567"
    // has 7 and is refused.
    if (trimmed.startsWith(QLatin1Char('-')) || trimmed.startsWith(QLatin1Char('+'))
        || (point >= 0 && trimmed.size() - point - 1 > 6))
        return std::nullopt;
    // The limit of 1 allows only a whole part of zero, so the rate is a fraction and not a
    // percentage: "0.0825" gives 82500, while "8.25" and "1" are refused.
    const std::optional<qint64> rate = readScaled(trimmed, 6, 1);
    if (!rate)
        return std::nullopt;
    return rate;
}

} // namespace shopsettings
