#include "modules/orderrecord.h"

#include "platform/core/folder.h"

#include <QDateTime>

#include <algorithm>

namespace orderindex {

// The slots of the array: the name's bytes, then each field (or the reason alone).
struct Record::Header
{
    qint64 size;
    qint64 changedNs;
    quint64 inode;
    qint32 orderDay;
    qint32 deliveryDay;
    // Milliseconds since midnight, -1 where the text is no time.
    qint32 orderTime;
    qint32 deliveryTime;
    qint32 itemCount;
    qint8 contactType;
    quint8 order;
    quint8 status;
    quint8 count;
    // The end of each slot's bytes after the header and the ends.
    quint32 ends[1 + FieldCount];
};

namespace {

qint32 dayOf(const std::optional<QDate>& date)
{
    return date ? qint32(date->toJulianDay()) : Record::NoDay;
}

qint32 timeOf(const std::optional<QTime>& time)
{
    return time ? time->msecsSinceStartOfDay() : -1;
}

QByteArray pack(Record::Header& h, const QByteArrayList& parts)
{
    qsizetype total = sizeof(Record::Header);
    for (const QByteArray& s : parts)
        total += s.size();
    QByteArray data;
    data.reserve(total);
    quint32 end = 0;
    h.count = quint8(parts.size());
    for (qsizetype i = 0; i < parts.size(); ++i) {
        end += quint32(parts.at(i).size());
        h.ends[i] = end;
    }
    data.append(reinterpret_cast<const char*>(&h), sizeof h);
    for (const QByteArray& s : parts)
        data.append(s);
    data.squeeze();
    return data;
}

} // namespace

Record Record::ofOrder(const Entry& e)
{
    Header h {};
    h.size = e.file.size;
    h.changedNs = e.file.changedNs;
    h.inode = e.file.inode;
    h.orderDay = dayOf(e.orderDate);
    h.deliveryDay = dayOf(e.deliveryDate);
    h.orderTime = timeOf(e.orderTime);
    h.deliveryTime = timeOf(e.deliveryTime);
    h.itemCount = e.itemCount;
    h.contactType = qint8(std::clamp(e.contactType, -1, 127));
    h.order = 1;
    const QByteArrayList parts { e.file.name, e.senCustomer.toUtf8(), e.senAddress.toUtf8(),
        e.senCity.toUtf8(), e.senState.toUtf8(), e.senZip.toUtf8(), e.senHomePH.toUtf8(),
        e.senWorkPH.toUtf8(), e.delDeliverTo.toUtf8(), e.delAddress.toUtf8(), e.delCity.toUtf8(),
        e.delState.toUtf8(), e.delZip.toUtf8(), e.delHomePH.toUtf8(), e.delWorkPH.toUtf8(),
        e.delDirections.toUtf8(), e.delSpecial.toUtf8(), e.orderDateText.toUtf8(), e.orderTimeText.toUtf8(),
        e.deliveryDateText.toUtf8(), e.deliveryTimeText.toUtf8(), e.occasion.toUtf8(), e.firstItem.toUtf8(),
        e.total.toUtf8() };
    Record r;
    r.m_data = pack(h, parts);
    return r;
}

Record Record::ofUnreadable(const FileIdentity& file, const QString& reason)
{
    Header h {};
    h.size = file.size;
    h.changedNs = file.changedNs;
    h.inode = file.inode;
    h.orderDay = h.deliveryDay = NoDay;
    h.orderTime = h.deliveryTime = -1;
    h.contactType = -1;
    Record r;
    r.m_data = pack(h, { file.name, reason.toUtf8() });
    return r;
}

const Record::Header& Record::header() const
{
    return *reinterpret_cast<const Header*>(m_data.constData());
}

QByteArrayView Record::view(int slot) const
{
    const Header& h = header();
    if (slot >= h.count)
        return {};
    const quint32 start = slot == 0 ? 0 : h.ends[slot - 1];
    return QByteArrayView(m_data.constData() + sizeof(Header) + start, qsizetype(h.ends[slot] - start));
}

bool Record::isOrder() const
{
    return !isNull() && header().order;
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

quint8 Record::status() const
{
    return isNull() ? 0 : header().status;
}

Entry Record::entry() const
{
    Entry e;
    e.file = file();
    e.fileName = fileName();
    QString* const texts[FieldCount] = { &e.senCustomer, &e.senAddress, &e.senCity, &e.senState, &e.senZip,
        &e.senHomePH, &e.senWorkPH, &e.delDeliverTo, &e.delAddress, &e.delCity, &e.delState, &e.delZip,
        &e.delHomePH, &e.delWorkPH, &e.delDirections, &e.delSpecial, &e.orderDateText, &e.orderTimeText,
        &e.deliveryDateText, &e.deliveryTimeText, &e.occasion, &e.firstItem, &e.total };
    for (int f = 0; f < FieldCount; ++f)
        *texts[f] = text(Field(f));
    e.orderDate = orderDate();
    e.deliveryDate = deliveryDate();
    e.orderTime = orderTime();
    e.deliveryTime = deliveryTime();
    e.contactType = contactType();
    e.itemCount = itemCount();
    return e;
}

} // namespace orderindex
