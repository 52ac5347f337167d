#include "modules/earlierparties.h"

#include <algorithm>

namespace EarlierParties {
namespace {

// A name's words, folded, one blank apart, so that "O'Brien-Smith" is found by "bri" and "smi".
QString wordsOf(const QString& text)
{
    const QString f = folded(text);
    QString out;
    out.reserve(f.size());
    bool gap = false;
    for (const QChar c : f) {
        if (c.isLetterOrNumber()) {
            if (gap && !out.isEmpty())
                out += QLatin1Char(' ');
            out += c;
            gap = false;
        } else {
            gap = true;
        }
    }
    return out;
}

bool startsAWord(const QString& words, const QString& typed)
{
    if (typed.isEmpty())
        return false;
    if (words.startsWith(typed))
        return true;
    for (qsizetype at = words.indexOf(QLatin1Char(' ')); at >= 0;
         at = words.indexOf(QLatin1Char(' '), at + 1)) {
        if (QStringView(words).mid(at + 1).startsWith(typed))
            return true;
    }
    return false;
}

bool phoneStarts(const QString& digits, const QString& typed)
{
    return !digits.isEmpty() && digits.startsWith(typed);
}

// "Smith, 12 Oak St, Charleston, 304-555-0100 (6/24/2026)": the parts there are.
QString shownAs(const Party& p, const QString& orderDate)
{
    QStringList parts;
    for (const QString& part :
        { p.name, p.address, p.city, p.homePhone.isEmpty() ? p.workPhone : p.homePhone }) {
        if (!part.trimmed().isEmpty())
            parts.append(part.trimmed());
    }
    QString shown = parts.join(QStringLiteral(", "));
    if (!orderDate.trimmed().isEmpty())
        shown += QStringLiteral(" (%1)").arg(orderDate.trimmed());
    return shown;
}

QString identityOf(const Party& p, const QString& nameWords)
{
    return QStringList { nameWords, wordsOf(p.address), digitsOf(p.homePhone), digitsOf(p.workPhone) }.join(
        QChar(0));
}

} // namespace

QString folded(const QString& text)
{
    // Most names and addresses are plain ASCII, which has no accents to take off: lowering them
    // alone makes preparing the lookup from 20,000 orders several times faster
    // (bench/bench_lookup, BM_PrepareLookup).
    if (std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; }))
        return text.toLower();
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString out;
    out.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing)
            out += c;
    }
    return out.toCaseFolded();
}

QList<EarlierOrder> earlierOrdersOf(const QList<orderindex::Entry>& entries)
{
    QList<EarlierOrder> out;
    out.reserve(entries.size());
    for (const orderindex::Entry& e : entries) {
        EarlierOrder o;
        o.sender
            = { e.senCustomer, e.senAddress, e.senCity, e.senState, e.senZip, e.senHomePH, e.senWorkPH, {} };
        o.recipient = { e.delDeliverTo, e.delAddress, e.delCity, e.delState, e.delZip, e.delHomePH,
            e.delWorkPH, e.delDirections };
        o.taken = e.orderDate ? QDateTime(*e.orderDate, e.orderTime.value_or(QTime(0, 0)))
                              : QDateTime::fromMSecsSinceEpoch(e.file.changedNs / 1000000);
        o.orderDate = e.orderDateText;
        out.append(o);
    }
    return out;
}

QString digitsOf(const QString& text)
{
    QString out;
    for (const QChar c : text) {
        if (c.isDigit())
            out += c;
    }
    return out;
}

Lookup::Lookup(const QList<EarlierOrder>& orders)
{
    QList<const EarlierOrder*> newest;
    newest.reserve(orders.size());
    for (const EarlierOrder& o : orders)
        newest.append(&o);
    std::stable_sort(newest.begin(), newest.end(),
        [](const EarlierOrder* a, const EarlierOrder* b) { return a->taken > b->taken; });
    m_senders.reserve(newest.size());
    m_recipients.reserve(newest.size());
    for (const EarlierOrder* o : std::as_const(newest)) {
        Party sender = o->sender;
        sender.directions.clear();
        const QString senderWords = wordsOf(sender.name);
        const QString senderHome = digitsOf(sender.homePhone);
        const QString senderWork = digitsOf(sender.workPhone);
        if (!senderWords.isEmpty() || !senderHome.isEmpty() || !senderWork.isEmpty()) {
            m_senders.append({ { sender, shownAs(sender, o->orderDate) }, senderWords, senderHome, senderWork,
                identityOf(sender, senderWords), {}, {}, {} });
        }
        const Party& recipient = o->recipient;
        const QString recipientWords = wordsOf(recipient.name);
        if (!recipientWords.isEmpty()) {
            m_recipients.append({ { recipient, shownAs(recipient, o->orderDate) }, recipientWords,
                digitsOf(recipient.homePhone), digitsOf(recipient.workPhone),
                identityOf(recipient, recipientWords), senderWords, senderHome, senderWork });
        }
    }
}

template <class Matches>
void Lookup::collect(const QList<Entry>& entries, Matches matches, QList<Offer>& out, QStringList& seen)
{
    for (const Entry& e : entries) {
        if (out.size() == MostOffers)
            return;
        if (!matches(e) || seen.contains(e.identity))
            continue;
        seen.append(e.identity);
        out.append(e.offer);
    }
}

QList<Offer> Lookup::sendersByName(const QString& typed) const
{
    QList<Offer> out;
    const QString words = wordsOf(typed);
    if (typed.trimmed().size() < NameLetters || words.isEmpty())
        return out;
    QStringList seen;
    collect(
        m_senders, [&](const Entry& e) { return startsAWord(e.words, words); }, out, seen);
    return out;
}

QList<Offer> Lookup::sendersByPhone(const QString& typed) const
{
    QList<Offer> out;
    const QString digits = digitsOf(typed);
    if (digits.size() < PhoneDigits)
        return out;
    QStringList seen;
    collect(
        m_senders,
        [&](const Entry& e) {
            return phoneStarts(e.homeDigits, digits) || phoneStarts(e.workDigits, digits);
        },
        out, seen);
    return out;
}

QList<Offer> Lookup::recipientsByName(const QString& typed, const QString& senderName,
    const QString& senderHomePhone, const QString& senderWorkPhone) const
{
    QList<Offer> out;
    const QString words = wordsOf(typed);
    if (typed.trimmed().size() < NameLetters || words.isEmpty())
        return out;
    const QString senderWords = wordsOf(senderName);
    const QString home = digitsOf(senderHomePhone);
    const QString work = digitsOf(senderWorkPhone);
    // The sender on the form: the same name, and one of the same phones where a phone is typed.
    const auto ofThisSender = [&](const Entry& e) {
        if (senderWords.isEmpty() || e.senderWords != senderWords)
            return false;
        if (home.isEmpty() && work.isEmpty())
            return true;
        for (const QString& typedPhone : { home, work }) {
            if (!typedPhone.isEmpty()
                && (typedPhone == e.senderHomeDigits || typedPhone == e.senderWorkDigits))
                return true;
        }
        return false;
    };
    const auto matches = [&](const Entry& e) { return startsAWord(e.words, words); };
    QStringList seen;
    collect(
        m_recipients, [&](const Entry& e) { return ofThisSender(e) && matches(e); }, out, seen);
    collect(m_recipients, matches, out, seen);
    return out;
}

} // namespace EarlierParties
