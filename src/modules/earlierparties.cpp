#include "modules/earlierparties.h"

#include <QHash>
#include <QSet>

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

QString identityOf(const QString& nameWords, const QString& address, const QString& home, const QString& work)
{
    return QStringList { nameWords, wordsOf(address), home, work }.join(QChar(0));
}

// When an order was taken, as a number that sorts: its order date and time where they read as
// such, the local time of its file's last change otherwise.
qint64 takenOf(const orderindex::Record& r)
{
    constexpr qint64 Day = 24 * 60 * 60 * 1000;
    if (const std::optional<QDate> date = r.orderDate())
        return date->toJulianDay() * Day + r.orderTime().value_or(QTime(0, 0)).msecsSinceStartOfDay();
    const QDateTime changed = QDateTime::fromMSecsSinceEpoch(r.file().changedNs / 1000000);
    return changed.date().toJulianDay() * Day + changed.time().msecsSinceStartOfDay();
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
    QList<orderindex::Record> records;
    records.reserve(orders.size());
    for (const EarlierOrder& o : orders) {
        orderindex::Entry e;
        e.senCustomer = o.sender.name;
        e.senAddress = o.sender.address;
        e.senCity = o.sender.city;
        e.senState = o.sender.state;
        e.senZip = o.sender.zip;
        e.senHomePH = o.sender.homePhone;
        e.senWorkPH = o.sender.workPhone;
        e.delDeliverTo = o.recipient.name;
        e.delAddress = o.recipient.address;
        e.delCity = o.recipient.city;
        e.delState = o.recipient.state;
        e.delZip = o.recipient.zip;
        e.delHomePH = o.recipient.homePhone;
        e.delWorkPH = o.recipient.workPhone;
        e.delDirections = o.recipient.directions;
        e.orderDateText = o.orderDate;
        e.orderDate = o.taken.date();
        e.orderTime = o.taken.time();
        records.append(orderindex::Record::ofOrder(e));
    }
    build(records);
}

Lookup::Lookup(const QList<orderindex::Record>& records)
{
    QList<orderindex::Record> orders;
    orders.reserve(records.size());
    for (const orderindex::Record& r : records) {
        if (r.isOrder())
            orders.append(r);
    }
    build(orders);
}

Lookup::Span Lookup::keep(const QString& text)
{
    const Span span { quint32(m_texts.size()), quint32(text.size()) };
    m_texts += text;
    return span;
}

QStringView Lookup::textOf(Span span) const
{
    return QStringView(m_texts).mid(span.at, span.size);
}

void Lookup::addKeys(QList<Key>& keys, quint32 entry, Span words) const
{
    const QStringView text = textOf(words);
    for (qsizetype at = 0; at < text.size();) {
        keys.append(Key { entry, Span { words.at + quint32(at), words.size - quint32(at) } });
        const qsizetype blank = text.indexOf(QLatin1Char(' '), at);
        if (blank < 0)
            break;
        at = blank + 1;
    }
}

void Lookup::sortKeys(QList<Key>& keys) const
{
    std::sort(keys.begin(), keys.end(), [this](const Key& a, const Key& b) {
        const int c = textOf(a.text).compare(textOf(b.text));
        return c < 0 || (c == 0 && a.entry < b.entry);
    });
    keys.squeeze();
}

void Lookup::build(const QList<orderindex::Record>& records)
{
    using orderindex::Record;
    QList<std::pair<qint64, qsizetype>> newest;
    newest.reserve(records.size());
    for (qsizetype i = 0; i < records.size(); ++i)
        newest.append({ takenOf(records.at(i)), i });
    std::stable_sort(
        newest.begin(), newest.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    QSet<QString> senders;
    QSet<QString> pairs;
    QHash<QString, quint32> recipients;
    for (const auto& [taken, i] : std::as_const(newest)) {
        const Record& r = records.at(i);
        const QString senderWords = wordsOf(r.text(Record::SenCustomer));
        const QString senderHome = digitsOf(r.text(Record::SenHomePH));
        const QString senderWork = digitsOf(r.text(Record::SenWorkPH));
        const QString sender = identityOf(senderWords, r.text(Record::SenAddress), senderHome, senderWork);
        if ((!senderWords.isEmpty() || !senderHome.isEmpty() || !senderWork.isEmpty())
            && !senders.contains(sender)) {
            senders.insert(sender);
            Entry e;
            e.record = r;
            e.words = keep(senderWords);
            e.homeDigits = keep(senderHome);
            e.workDigits = keep(senderWork);
            m_senders.append(e);
        }
        const QString recipientWords = wordsOf(r.text(Record::DelDeliverTo));
        if (recipientWords.isEmpty())
            continue;
        const QString recipient = identityOf(recipientWords, r.text(Record::DelAddress),
            digitsOf(r.text(Record::DelHomePH)), digitsOf(r.text(Record::DelWorkPH)));
        const QString pair
            = recipient + QChar(0) + QChar(0) + senderWords + QChar(0) + senderHome + QChar(0) + senderWork;
        if (pairs.contains(pair))
            continue;
        pairs.insert(pair);
        Entry e;
        e.record = r;
        e.words = keep(recipientWords);
        e.senderWords = keep(senderWords);
        e.senderHomeDigits = keep(senderHome);
        e.senderWorkDigits = keep(senderWork);
        e.party = recipients.value(recipient, quint32(recipients.size()));
        recipients.insert(recipient, e.party);
        m_recipients.append(e);
    }
    for (quint32 i = 0; i < quint32(m_senders.size()); ++i) {
        const Entry& e = m_senders.at(i);
        addKeys(m_senderWords, i, e.words);
        for (const Span phone : { e.homeDigits, e.workDigits }) {
            if (phone.size > 0)
                m_senderPhones.append(Key { i, phone });
        }
    }
    for (quint32 i = 0; i < quint32(m_recipients.size()); ++i)
        addKeys(m_recipientWords, i, m_recipients.at(i).words);
    for (QList<Key>* keys : { &m_senderWords, &m_senderPhones, &m_recipientWords })
        sortKeys(*keys);
    m_senders.squeeze();
    m_recipients.squeeze();
    m_texts.squeeze();
}

QList<quint32> Lookup::matching(const QList<Key>& keys, QStringView prefix) const
{
    auto at = std::lower_bound(keys.cbegin(), keys.cend(), prefix,
        [this](const Key& k, QStringView p) { return textOf(k.text).compare(p) < 0; });
    QList<quint32> out;
    for (; at != keys.cend() && textOf(at->text).startsWith(prefix); ++at)
        out.append(at->entry);
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

Offer Lookup::offerOf(const Entry& e, bool recipient) const
{
    using orderindex::Record;
    const Record& r = e.record;
    Party p;
    if (recipient) {
        p = { r.text(Record::DelDeliverTo), r.text(Record::DelAddress), r.text(Record::DelCity),
            r.text(Record::DelState), r.text(Record::DelZip), r.text(Record::DelHomePH),
            r.text(Record::DelWorkPH), r.text(Record::DelDirections) };
    } else {
        p = { r.text(Record::SenCustomer), r.text(Record::SenAddress), r.text(Record::SenCity),
            r.text(Record::SenState), r.text(Record::SenZip), r.text(Record::SenHomePH),
            r.text(Record::SenWorkPH), {} };
    }
    const QString shown = shownAs(p, r.text(Record::OrderDateText));
    return { p, shown };
}

QList<Offer> Lookup::sendersByName(const QString& typed) const
{
    QList<Offer> out;
    const QString words = wordsOf(typed);
    if (typed.trimmed().size() < NameLetters || words.isEmpty())
        return out;
    for (const quint32 i : matching(m_senderWords, words)) {
        if (out.size() == MostOffers)
            break;
        out.append(offerOf(m_senders.at(i), false));
    }
    return out;
}

QList<Offer> Lookup::sendersByPhone(const QString& typed) const
{
    QList<Offer> out;
    const QString digits = digitsOf(typed);
    if (digits.size() < PhoneDigits)
        return out;
    for (const quint32 i : matching(m_senderPhones, digits)) {
        if (out.size() == MostOffers)
            break;
        out.append(offerOf(m_senders.at(i), false));
    }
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
        if (senderWords.isEmpty() || textOf(e.senderWords) != senderWords)
            return false;
        if (home.isEmpty() && work.isEmpty())
            return true;
        for (const QString& typedPhone : { home, work }) {
            if (!typedPhone.isEmpty()
                && (typedPhone == textOf(e.senderHomeDigits) || typedPhone == textOf(e.senderWorkDigits)))
                return true;
        }
        return false;
    };
    const QList<quint32> matches = matching(m_recipientWords, words);
    QList<quint32> seen;
    for (const bool own : { true, false }) {
        for (const quint32 i : matches) {
            if (out.size() == MostOffers)
                return out;
            const Entry& e = m_recipients.at(i);
            if ((own && !ofThisSender(e)) || seen.contains(e.party))
                continue;
            seen.append(e.party);
            out.append(offerOf(e, true));
        }
    }
    return out;
}

} // namespace EarlierParties
