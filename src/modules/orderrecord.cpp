/*
 * Packs what the index keeps of an order file into one block of bytes, and unpacks it on demand.
 * The factories build a header and hand their texts to pack(); the getters read the header in
 * place and cut texts out through view(). Status travels in a second block, which withStatus()
 * replaces without packing the order again. A record is null, an order or an unreadable file, and
 * the getters answer for all three, with an empty or "none" value where there is nothing to tell.
 */
#include "modules/orderrecord.h"

#include "orderfile/orderfile.h"
#include "platform/core/folder.h"

#include <QDateTime>

#include <algorithm>
#include <cstring>

namespace orderindex {

// The record's bytes: this header, the end of each slot (16 bits each, 32 where the texts are
// longer than 16 bits can count), then the slots: the name's bytes, then each field (or the
// reason alone).
struct Record::Header
{
    qint64 size;
    qint64 changedNs;
    quint64 inode;
    // Julian day numbers, or NoDay where the text gave no date.
    qint32 orderDay;
    qint32 deliveryDay;
    // Milliseconds since midnight, -1 where the text is no time.
    qint32 orderTime;
    qint32 deliveryTime;
    qint32 itemCount;
    qint8 contactType;
    quint8 flags;
    quint8 status;
    // The number of slots, the name included; view() needs it to find where the texts begin.
    quint8 count;
};

// The status part's bytes: this header, then the status file's bytes or the reason.
struct Record::StatusHeader
{
    qint64 size;
    qint64 changedNs;
    quint64 inode;
    // Kept beside the status, so that neither needs the status file's bytes decoded again.
    qint64 sinceMs;
    quint8 status;
    // Tells what follows the header: 1 for the reason as UTF-8, 0 for the status file's own bytes.
    quint8 unreadable;
};

namespace {

constexpr quint8 IsOrder = 1;
// Set by pack() alone; view() must read the ends in the width this flag names.
constexpr quint8 WideEnds = 2;
constexpr quint8 WholeCardNumber = 4;

} // namespace

namespace {

qint32 dayOf(const std::optional<QDate>& date)
{
    return date ? qint32(date->toJulianDay()) : Record::NoDay;
}

// Half past eight in the morning gives 30600000. Midnight is 0 and a real time, so "no time" has
// to be negative.
qint32 timeOf(const std::optional<QTime>& time)
{
    return time ? time->msecsSinceStartOfDay() : -1;
}

// The record's bytes from the header and its parts, each appended to a text by appendPart(i,
// text). The parts are put together in a buffer each thread keeps (it never holds a card number:
// only what the record keeps), and the record made in one allocation of its size.
template <class AppendPart> QByteArray pack(Record::Header& h, int count, AppendPart appendPart)
{
    thread_local QByteArray texts;
    thread_local QList<quint32> ends;
    texts.clear();
    ends.clear();
    for (int i = 0; i < count; ++i) {
        // Each part must only append: an end is the buffer's size after its part, and the next
        // slot starts there.
        appendPart(i, texts);
        ends.append(quint32(texts.size()));
    }
    // The last end equals the total size, so testing the total covers them all: 65535 bytes still
    // fit 16 bits, 65536 do not.
    const bool wide = texts.size() > 0xFFFF;
    h.count = quint8(count);
    if (wide)
        h.flags |= WideEnds;
    // The bytes start out uninitialized; the header, the ends and the texts together must fill
    // exactly this size.
    QByteArray data(qsizetype(sizeof h) + count * (wide ? 4 : 2) + texts.size(), Qt::Uninitialized);
    char* at = data.data();
    // The count and the width flag have to be set in the header before this copy, or the record
    // would be read with the wrong layout.
    std::memcpy(at, &h, sizeof h);
    at += sizeof h;
    for (const quint32 end : std::as_const(ends)) {
        if (wide) {
            std::memcpy(at, &end, sizeof end);
            at += sizeof end;
        } else {
            const quint16 narrow = quint16(end);
            std::memcpy(at, &narrow, sizeof narrow);
            at += sizeof narrow;
        }
    }
    if (!texts.isEmpty())
        std::memcpy(at, texts.constData(), size_t(texts.size()));
    return data;
}

Record::Header orderHeader(const Entry& e)
{
    Record::Header h {};
    h.size = e.file.size;
    h.changedNs = e.file.changedNs;
    h.inode = e.file.inode;
    h.orderDay = dayOf(e.orderDate);
    h.deliveryDay = dayOf(e.deliveryDate);
    h.orderTime = timeOf(e.orderTime);
    h.deliveryTime = timeOf(e.deliveryTime);
    h.itemCount = e.itemCount;
    // Held to what 8 signed bits can carry: 200 is kept as 127, and anything below -1 as -1.
    h.contactType = qint8(std::clamp(e.contactType, -1, 127));
    h.flags = quint8(IsOrder | (e.wholeCardNumber ? WholeCardNumber : 0));
    return h;
}

} // namespace

// The texts must stand in the order of Field, because text() finds a field by its number alone;
// entry() has the same list and must change with it.
Record Record::ofOrder(const Entry& e)
{
    Header h = orderHeader(e);
    const QString* const texts[FieldCount] = { &e.senCustomer, &e.senAddress, &e.senCity, &e.senState,
        &e.senZip, &e.senHomePH, &e.senWorkPH, &e.delDeliverTo, &e.delAddress, &e.delCity, &e.delState,
        &e.delZip, &e.delHomePH, &e.delWorkPH, &e.delDirections, &e.delSpecial, &e.orderDateText,
        &e.orderTimeText, &e.deliveryDateText, &e.deliveryTimeText, &e.occasion, &e.firstItem, &e.total,
        &e.payFloristName, &e.payFloristCity, &e.payFloristPhone };
    Record r;
    r.m_data = pack(h, 1 + FieldCount, [&](int i, QByteArray& out) {
        if (i == 0)
            out.append(e.file.name);
        else
            out.append(texts[i - 1]->toUtf8());
    });
    return r;
}

// Takes only the identity, dates, times, numbers and card flag from the entry; its text members
// are ignored, and the texts come from the lines, which must be in the order of Field.
Record Record::ofFileLines(const Entry& numbers, const std::array<QByteArrayView, FieldCount>& lines)
{
    Header h = orderHeader(numbers);
    Record r;
    r.m_data = pack(h, 1 + FieldCount, [&](int i, QByteArray& out) {
        if (i == 0)
            out.append(numbers.file.name);
        else
            orderfile::appendUtf8(out, lines[size_t(i - 1)]);
    });
    return r;
}

// Leaves IsOrder unset, which is what makes reason() read slot 1 as the reason and text() return
// nothing.
Record Record::ofUnreadable(const FileIdentity& file, const QString& reason)
{
    Header h {};
    h.size = file.size;
    h.changedNs = file.changedNs;
    h.inode = file.inode;
    h.orderDay = h.deliveryDay = NoDay;
    h.orderTime = h.deliveryTime = -1;
    h.contactType = -1;
    const QByteArray text = reason.toUtf8();
    Record r;
    r.m_data = pack(h, 2, [&](int i, QByteArray& out) { out.append(i == 0 ? file.name : text); });
    return r;
}

// Must not be called on a null record, which has no header to point at; the getters test isNull()
// first. The reference points into the record's own bytes.
const Record::Header& Record::header() const
{
    return *reinterpret_cast<const Header*>(m_data.constData());
}

// The view borrows the record's bytes and must not outlive them. As an example, the name
// "6.25Smith.DAT" (13 bytes) followed by "Smith" gives the ends 13 and 18, so slot 1 starts at 13
// and is 5 bytes long.
QByteArrayView Record::view(int slot) const
{
    const Header& h = header();
    if (slot >= h.count)
        return {};
    const char* const ends = m_data.constData() + sizeof(Header);
    const bool wide = h.flags & WideEnds;
    const auto endOf = [&](int i) {
        if (wide) {
            quint32 e;
            std::memcpy(&e, ends + i * 4, 4);
            return e;
        }
        quint16 e;
        std::memcpy(&e, ends + i * 2, 2);
        return quint32(e);
    };
    const quint32 start = slot == 0 ? 0 : endOf(slot - 1);
    const char* const text = ends + h.count * (wide ? 4 : 2);
    return QByteArrayView(text + start, qsizetype(endOf(slot) - start));
}

QByteArrayView Record::nameView() const
{
    return isNull() ? QByteArrayView() : view(0);
}

bool Record::isOrder() const
{
    return !isNull() && (header().flags & IsOrder);
}

FileIdentity Record::file() const
{
    if (isNull())
        return {};
    const Header& h = header();
    return { name(), h.size, h.changedNs, h.inode };
}

QByteArray Record::name() const
{
    return isNull() ? QByteArray() : view(0).toByteArray();
}

QString Record::fileName() const
{
    return platform::Folder::displayName(name());
}

// Slot 0 is the name, so field 0 is in slot 1.
QString Record::text(Field field) const
{
    return isOrder() ? QString::fromUtf8(view(1 + field)) : QString();
}

QString Record::reason() const
{
    return isNull() || isOrder() ? QString() : QString::fromUtf8(view(1));
}

qint32 Record::orderDay() const
{
    return isNull() ? NoDay : header().orderDay;
}

qint32 Record::deliveryDay() const
{
    return isNull() ? NoDay : header().deliveryDay;
}

std::optional<QDate> Record::orderDate() const
{
    const qint32 d = orderDay();
    return d == NoDay ? std::nullopt : std::optional<QDate>(QDate::fromJulianDay(d));
}

std::optional<QDate> Record::deliveryDate() const
{
    const qint32 d = deliveryDay();
    return d == NoDay ? std::nullopt : std::optional<QDate>(QDate::fromJulianDay(d));
}

std::optional<QTime> Record::orderTime() const
{
    if (isNull() || header().orderTime < 0)
        return std::nullopt;
    return QTime::fromMSecsSinceStartOfDay(header().orderTime);
}

std::optional<QTime> Record::deliveryTime() const
{
    if (isNull() || header().deliveryTime < 0)
        return std::nullopt;
    return QTime::fromMSecsSinceStartOfDay(header().deliveryTime);
}

int Record::contactType() const
{
    return isNull() ? -1 : header().contactType;
}

int Record::itemCount() const
{
    return isNull() ? 0 : header().itemCount;
}

bool Record::wholeCardNumber() const
{
    return !isNull() && (header().flags & WholeCardNumber) != 0;
}

// An order without a status part counts as taken.
quint8 Record::status() const
{
    const StatusHeader* h = statusHeader();
    return h ? h->status : quint8(orderstatus::Status::Taken);
}

// Undoes ofOrder(): the pointers must follow the same order as the texts there. On an unreadable
// record the texts come out empty.
Entry Record::entry() const
{
    Entry e;
    e.file = file();
    e.fileName = fileName();
    QString* const texts[FieldCount] = { &e.senCustomer, &e.senAddress, &e.senCity, &e.senState, &e.senZip,
        &e.senHomePH, &e.senWorkPH, &e.delDeliverTo, &e.delAddress, &e.delCity, &e.delState, &e.delZip,
        &e.delHomePH, &e.delWorkPH, &e.delDirections, &e.delSpecial, &e.orderDateText, &e.orderTimeText,
        &e.deliveryDateText, &e.deliveryTimeText, &e.occasion, &e.firstItem, &e.total, &e.payFloristName,
        &e.payFloristCity, &e.payFloristPhone };
    for (int f = 0; f < FieldCount; ++f)
        *texts[f] = text(Field(f));
    e.orderDate = orderDate();
    e.deliveryDate = deliveryDate();
    e.orderTime = orderTime();
    e.deliveryTime = deliveryTime();
    e.contactType = contactType();
    e.itemCount = itemCount();
    e.status = orderstatus::Status(status());
    e.statusSinceMs = statusSinceMs();
    if (const StatusHeader* h = statusHeader()) {
        // The same bytes are either the reason or the file's contents, so only one of the two
        // members is filled.
        const QByteArray rest = m_status.mid(qsizetype(sizeof(StatusHeader)));
        if (h->unreadable)
            e.statusUnreadable = QString::fromUtf8(rest);
        else
            e.statusBytes = rest;
    }
    e.wholeCardNumber = wholeCardNumber();
    return e;
}

// Status bytes that do not decode give an empty list, the same as no lines.
QList<orderstatus::Line> statusLines(const Entry& entry)
{
    return orderstatus::decode(entry.statusBytes).lines.value_or(QList<orderstatus::Line>());
}

// Returns a changed copy and leaves this record as it is. An empty file name means there is no
// status file, and drops any status held before. When a reason is given, it is stored in place of
// the bytes.
Record Record::withStatus(const FileIdentity& statusFile, orderstatus::Status status, qint64 sinceMs,
    const QByteArray& bytes, const QString& unreadable) const
{
    Record r = *this;
    r.m_status.clear();
    if (statusFile.name.isEmpty())
        return r;
    StatusHeader h {};
    h.size = statusFile.size;
    h.changedNs = statusFile.changedNs;
    h.inode = statusFile.inode;
    h.sinceMs = sinceMs;
    h.status = quint8(status);
    h.unreadable = unreadable.isEmpty() ? 0 : 1;
    r.m_status.append(reinterpret_cast<const char*>(&h), sizeof h);
    r.m_status.append(unreadable.isEmpty() ? bytes : unreadable.toUtf8());
    // Gives back the spare room the appends may have reserved.
    r.m_status.squeeze();
    return r;
}

// Null when there is no status part; otherwise the pointer holds only as long as m_status is
// unchanged.
const Record::StatusHeader* Record::statusHeader() const
{
    return m_status.size() < qsizetype(sizeof(StatusHeader))
        ? nullptr
        : reinterpret_cast<const StatusHeader*>(m_status.constData());
}

// The name is not stored but made again from the order's name. Without a status part this is a
// default identity, which the index compares with that of a status file that is not there.
FileIdentity Record::statusFile() const
{
    const StatusHeader* h = statusHeader();
    if (!h)
        return {};
    return { orderstatus::statusName(name()), h->size, h->changedNs, h->inode };
}

qint64 Record::statusSinceMs() const
{
    const StatusHeader* h = statusHeader();
    return h ? h->sinceMs : 0;
}

QString Record::statusUnreadable() const
{
    const StatusHeader* h = statusHeader();
    return h && h->unreadable ? QString::fromUtf8(m_status.mid(qsizetype(sizeof(StatusHeader)))) : QString();
}

} // namespace orderindex
