/*
 * Builds prefix-search tables from the index's order records once and then answers typed names and
 * phones from them. build() walks the orders newest first and keeps one entry per distinct sender
 * and one per pair of recipient and sender, so an entry's number also tells its age: the smaller,
 * the newer. The folded words and phone digits lie in one string, m_texts, and the sorted keys are
 * spans into it. A lookup folds the typed text the same way, narrows a table to the run of keys
 * with that prefix by binary search, and draws entries from the run newest first through a segment
 * tree.
 */
#include "modules/earlierparties.h"

#include <QHash>
#include <QSet>
#include <QVarLengthArray>

#include <algorithm>

namespace EarlierParties {
namespace {

// A name's words, folded, one blank apart, so that "O'Brien-Smith" is found by "bri" and "smi".
QString wordsOf(const QString& text)
{
    const QString f = folded(text);
    QString out;
    out.reserve(f.size());
    // A separator is only remembered here and written when the next letter or digit comes, so a
    // run of punctuation gives one blank and none is left at either end: "O'Brien -- Smith."
    // becomes "o brien smith".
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
    // The work phone is shown only where the home phone is empty, so a line carries at most one
    // number.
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

// Two parties are the same when these strings are equal. The name comes in already as words and
// the phones as digits; the address is folded here, so "12 Oak St." equals "12 oak st". The null
// character between the parts cannot occur in them, so a number held as home phone never equals
// the same number held as work phone.
QString identityOf(const QString& nameWords, const QString& address, const QString& home, const QString& work)
{
    return QStringList { nameWords, wordsOf(address), home, work }.join(QChar(0));
}

// When an order was taken, as a number that sorts: its order date and time where they read as
// such, the local time of its file's last change otherwise.
qint64 takenOf(const orderindex::Record& r)
{
    constexpr qint64 Day = 24 * 60 * 60 * 1000;
    // An order with a date but no readable time counts as taken at midnight, so it sorts as older
    // than one of 9:00 the same day, which is 32,400,000 ms further on.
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
    // The decomposition splits an accented letter into the plain letter and a combining mark, and
    // the loop drops the mark: "é" becomes "e". Typed text and stored names must both come through
    // here, or they would not meet.
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString out;
    out.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing)
            out += c;
    }
    return out.toCaseFolded();
}

// "(304) 555-0100" gives "3045550100", however the number was punctuated.
QString digitsOf(const QString& text)
{
    QString out;
    for (const QChar c : text) {
        if (c.isDigit())
            out += c;
    }
    return out;
}

// Puts the orders into the index's record form, so that both constructors share build(). The time
// taken goes in as the order's date and time, which takenOf() sorts by, while the date's text is
// kept apart for the offer's line.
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
    // The index also holds records of files that could not be read as orders; these are left out.
    for (const orderindex::Record& r : records) {
        if (r.isOrder())
            orders.append(r);
    }
    build(orders);
}

// Gives back offsets and not a view, because m_texts may move in memory as it grows. The offsets
// are 32 bits wide, which bounds the length of all the texts together.
Lookup::Span Lookup::keep(const QString& text)
{
    const Span span { quint32(m_texts.size()), quint32(text.size()) };
    m_texts += text;
    return span;
}

// The view holds only until m_texts changes, so build() takes its views after the last keep().
QStringView Lookup::textOf(Span span) const
{
    return QStringView(m_texts).mid(span.at, span.size);
}

// Adds one key per word, each running from that word to the end of the name: "o brien smith" gives
// "o brien smith", "brien smith" and "smith". So "brien sm" finds the name across two words. An
// empty name adds no key.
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
    // Texts are compared by code units, the same comparison startingWith() searches with; a
    // locale's order here would break its binary search.
    std::sort(keys.begin(), keys.end(), [this](const Key& a, const Key& b) {
        const int c = textOf(a.text).compare(textOf(b.text));
        return c < 0 || (c == 0 && a.entry < b.entry);
    });
    keys.squeeze();
}

// The steps depend on each other: entries are numbered newest first, then keys refer to those
// numbers, then the keys are sorted, and the trees come last.
void Lookup::build(const QList<orderindex::Record>& records)
{
    using orderindex::Record;
    QList<std::pair<qint64, qsizetype>> newest;
    newest.reserve(records.size());
    for (qsizetype i = 0; i < records.size(); ++i)
        newest.append({ takenOf(records.at(i)), i });
    // Orders taken at the same moment keep the order in which they were given.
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
        // A sender with neither name nor phone could not be found by either and is skipped. As the
        // walk goes from newest to oldest, the first order of a sender is the one kept.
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
        // Only the recipient is skipped here; the order's sender has already been taken above.
        if (recipientWords.isEmpty())
            continue;
        const QString recipient = identityOf(recipientWords, r.text(Record::DelAddress),
            digitsOf(r.text(Record::DelHomePH)), digitsOf(r.text(Record::DelWorkPH)));
        // The sender's address is not part of the pair, as recipientsByName() tells senders apart
        // by name and phones alone.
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
        // A recipient met before keeps its number, a new one gets the count so far: the third
        // distinct recipient gets 2. The count must be read before the insert.
        e.party = recipients.value(recipient, quint32(recipients.size()));
        recipients.insert(recipient, e.party);
        m_recipients.append(e);
    }
    for (quint32 i = 0; i < quint32(m_senders.size()); ++i) {
        const Entry& e = m_senders.at(i);
        addKeys(m_senderWords.keys, i, e.words);
        // A phone is one key from its first digit on: "304" finds 3045550100, "555" does not.
        for (const Span phone : { e.homeDigits, e.workDigits }) {
            if (phone.size > 0)
                m_senderPhones.keys.append(Key { i, phone });
        }
    }
    for (quint32 i = 0; i < quint32(m_recipients.size()); ++i)
        addKeys(m_recipientWords.keys, i, m_recipients.at(i).words);
    for (Table* table : { &m_senderWords, &m_senderPhones, &m_recipientWords })
        sortKeys(table->keys);
    // The copied keys are already in the order of their text, and the stable sort keeps that order
    // within one sender's words. startingWith() needs both levels.
    m_recipientsOfSender.keys = m_recipientWords.keys;
    std::stable_sort(m_recipientsOfSender.keys.begin(), m_recipientsOfSender.keys.end(),
        [this](const Key& a, const Key& b) {
            return textOf(m_recipients.at(a.entry).senderWords)
                < textOf(m_recipients.at(b.entry).senderWords);
        });
    // The trees hold places of keys, so any later sorting of the keys would make them wrong.
    for (Table* table : { &m_senderWords, &m_senderPhones, &m_recipientWords, &m_recipientsOfSender })
        index(*table);
    m_senders.squeeze();
    m_recipients.squeeze();
    m_texts.squeeze();
}

void Lookup::index(Table& table) const
{
    // An iterative segment tree: node i (1 <= i < n) covers nodes 2i and 2i + 1; node n + k is
    // key k itself and is not kept.
    const quint32 n = quint32(table.keys.size());
    table.newest.resize(n);
    const auto at = [&](quint32 node) { return node >= n ? node - n : table.newest.at(node); };
    // Going down from n - 1 fills the children before their parent. With three keys of entries 2,
    // 0, 1, node 2 compares keys 1 and 2 and keeps key 1; node 1 compares that with key 0 and
    // keeps key 1 again.
    for (quint32 node = n; node-- > 1;) {
        const quint32 a = at(2 * node), b = at(2 * node + 1);
        table.newest[node] = table.keys.at(b).entry < table.keys.at(a).entry ? b : a;
    }
    table.newest.squeeze();
}

// The run must not be empty, since the key at from is read as the first candidate.
quint32 Lookup::newestIn(const Table& table, quint32 from, quint32 to) const
{
    const quint32 n = quint32(table.keys.size());
    quint32 best = from;
    const auto consider = [&](quint32 node) {
        const quint32 k = node >= n ? node - n : table.newest.at(node);
        if (table.keys.at(k).entry < table.keys.at(best).entry)
            best = k;
    };
    // Climbs from both ends of the run and looks at a node only where its parent would reach
    // outside the run. For [0, 3) of three keys, l = 3 and r = 6: node 3 is looked at, then node
    // 2, and the climb ends.
    for (quint32 l = from + n, r = to + n; l < r; l >>= 1, r >>= 1) {
        if (l & 1)
            consider(l++);
        if (r & 1)
            consider(--r);
    }
    return best;
}

// The newest key of a run is taken out and the run split around it; the parts wait in a heap by
// their newest entry. Ten offers from a prefix matched by 20,000 keys look at some thirty runs
// instead of sorting all 20,000 entries.
template <typename Take>
void Lookup::newestFirst(const Table& table, quint32 from, quint32 to, Take take) const
{
    struct Run
    {
        quint32 entry, key, from, to;
        // The standard heap keeps the largest on top, so the comparison is turned round to bring
        // up the smallest entry number, the newest.
        bool operator<(const Run& o) const { return entry > o.entry; }
    };
    QVarLengthArray<Run, 64> heap;
    const auto push = [&](quint32 a, quint32 b) {
        if (a >= b)
            return;
        const quint32 k = newestIn(table, a, b);
        heap.append(Run { table.keys.at(k).entry, k, a, b });
        std::push_heap(heap.begin(), heap.end());
    };
    push(from, to);
    // Entry 0 is a real entry, so last alone could not tell that nothing has been taken yet.
    bool any = false;
    quint32 last = 0;
    while (!heap.isEmpty()) {
        std::pop_heap(heap.begin(), heap.end());
        const Run run = heap.back();
        heap.removeLast();
        // Both parts go back before the check for a repeat, so a skipped key does not lose the
        // rest of its run.
        push(run.from, run.key);
        push(run.key + 1, run.to);
        // An entry with two words matching comes out twice, one after the other.
        if (any && run.entry == last)
            continue;
        any = true;
        last = run.entry;
        if (!take(run.entry))
            return;
    }
}

// Gives the run as [from, to), with both ends equal when nothing matches. Keys with one prefix lie
// side by side in sorted order: "smi" among "brien smith", "smart", "smith", "stone" gives [2, 3).
// With senderWords, the table must be sorted by sender first, and the sender's words must match
// whole, not by prefix.
std::pair<quint32, quint32> Lookup::startingWith(
    const Table& table, QStringView prefix, const QStringView* senderWords) const
{
    const auto senderOf = [this](const Key& k) { return textOf(m_recipients.at(k.entry).senderWords); };
    const auto before = [&](const Key& k) {
        if (senderWords) {
            if (const int c = senderOf(k).compare(*senderWords))
                return c < 0;
        }
        return textOf(k.text).compare(prefix) < 0;
    };
    const auto from = std::partition_point(table.keys.cbegin(), table.keys.cend(), before);
    const auto to = std::partition_point(from, table.keys.cend(), [&](const Key& k) {
        return (!senderWords || senderOf(k) == *senderWords) && textOf(k.text).startsWith(prefix);
    });
    return { quint32(from - table.keys.cbegin()), quint32(to - table.keys.cbegin()) };
}

QList<quint32> Lookup::matching(const Table& table, QStringView prefix) const
{
    QList<quint32> out;
    const auto [from, to] = startingWith(table, prefix);
    newestFirst(table, from, to, [&](quint32 entry) {
        out.append(entry);
        // The tenth entry is still appended and then ends the walk.
        return out.size() < MostOffers;
    });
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
    // "--" is long enough but has no words, and an empty prefix would match every key of the
    // table.
    if (typed.trimmed().size() < NameLetters || words.isEmpty())
        return out;
    for (const quint32 i : matching(m_senderWords, words))
        out.append(offerOf(m_senders.at(i), false));
    return out;
}

QList<Offer> Lookup::sendersByPhone(const QString& typed) const
{
    QList<Offer> out;
    const QString digits = digitsOf(typed);
    // The digits are counted, not the characters typed: "(30" is still too short.
    if (digits.size() < PhoneDigits)
        return out;
    for (const quint32 i : matching(m_senderPhones, digits))
        out.append(offerOf(m_senders.at(i), false));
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
    // The sender on the form: the same name (the keys of m_recipientsOfSender looked at), and
    // one of the same phones where a phone is typed.
    const auto ofThisSender = [&](const Entry& e) {
        // With no phone on the form, the sender's name alone decides.
        if (home.isEmpty() && work.isEmpty())
            return true;
        for (const QString& typedPhone : { home, work }) {
            // A typed phone may match either of the earlier ones, home or work. An empty one must
            // not be compared, as it would equal an earlier phone that is empty.
            if (!typedPhone.isEmpty()
                && (typedPhone == textOf(e.senderHomeDigits) || typedPhone == textOf(e.senderWorkDigits)))
                return true;
        }
        return false;
    };
    QList<quint32> seen;
    const auto offer = [&](quint32 i, bool own) {
        const Entry& e = m_recipients.at(i);
        // The party number keeps a recipient from being offered twice, be it for two senders or
        // because the second pass meets what the first has offered.
        if ((!own || ofThisSender(e)) && !seen.contains(e.party)) {
            seen.append(e.party);
            out.append(offerOf(e, true));
        }
        return out.size() < MostOffers;
    };
    if (!senderWords.isEmpty()) {
        const QStringView sender(senderWords);
        const auto [from, to] = startingWith(m_recipientsOfSender, words, &sender);
        newestFirst(m_recipientsOfSender, from, to, [&](quint32 i) { return offer(i, true); });
    }
    // offer() appends before it looks at the count, so a second pass after a full first one could
    // add an eleventh offer.
    if (out.size() < MostOffers) {
        const auto [from, to] = startingWith(m_recipientWords, words);
        newestFirst(m_recipientWords, from, to, [&](quint32 i) { return offer(i, false); });
    }
    return out;
}

} // namespace EarlierParties
