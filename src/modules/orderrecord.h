// What the order index keeps of one file of the orders folder, as one compact record: the file's
// identity, its dates, times and counts, and its texts as one UTF-8 array with their ends, in
// one allocation that copies share. A record is either an order (the fields the windows and the
// completion lists use) or a file that could not be read as one (its reason). It never holds a
// card number or an expiry date. Widget-free; records are made on the index's workers and read on
// the window's thread.
#pragma once

#include "modules/orderstatus.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <QTime>

#include <array>
#include <limits>
#include <optional>

namespace orderindex {

// Which file a record was read from, as the folder showed it then.
struct FileIdentity
{
    QByteArray name;
    qint64 size = -1;
    qint64 changedNs = 0;
    quint64 inode = 0;
    bool operator==(const FileIdentity& o) const
    {
        return name == o.name && size == o.size && changedNs == o.changedNs && inode == o.inode;
    }
};

// What is kept of one order file, as plain values: the sender, the recipient, the dates and
// times as the file holds them (and as read, where they read as a date or a time), how the order
// came in, the occasion, the items' count and the first, the total. Made from a record for the
// few orders a window shows.
struct Entry
{
    FileIdentity file;
    // The file's name for the clerk (its bytes shown as Folder::displayName shows them).
    QString fileName;
    QString senCustomer, senAddress, senCity, senState, senZip, senHomePH, senWorkPH;
    QString delDeliverTo, delAddress, delCity, delState, delZip, delHomePH, delWorkPH, delDirections,
        delSpecial;
    QString orderDateText, orderTimeText, deliveryDateText, deliveryTimeText;
    std::optional<QDate> orderDate, deliveryDate;
    std::optional<QTime> orderTime, deliveryTime;
    // The contact type's position in its list (-1 none) and the occasion option's name ("OptCAR3").
    int contactType = -1;
    // The other florist of a wire order, and the phone of the one owed a confirmation of a
    // wired-in order.
    QString payFloristName, payFloristCity, payFloristPhone;
    QString occasion;
    int itemCount = 0;
    QString firstItem;
    QString total;
    // Where the order is: its status, since when (the time of the progress event in force, in
    // milliseconds since the epoch; 0 for a taken order) and its status file's bytes, which
    // statusLines() reads for the history of an order listed; or, when that file cannot be read,
    // why (and a taken order).
    orderstatus::Status status = orderstatus::Status::Taken;
    qint64 statusSinceMs = 0;
    QByteArray statusBytes;
    QString statusUnreadable;
    // Whether the card line still holds a whole card number (never the number itself).
    bool wholeCardNumber = false;
};

// The lines of the order's status file, as the index read it.
QList<orderstatus::Line> statusLines(const Entry& entry);

class Record
{
public:
    // The texts of an order, in the order of the array.
    enum Field {
        SenCustomer,
        SenAddress,
        SenCity,
        SenState,
        SenZip,
        SenHomePH,
        SenWorkPH,
        DelDeliverTo,
        DelAddress,
        DelCity,
        DelState,
        DelZip,
        DelHomePH,
        DelWorkPH,
        DelDirections,
        DelSpecial,
        OrderDateText,
        OrderTimeText,
        DeliveryDateText,
        DeliveryTimeText,
        Occasion,
        FirstItem,
        Total,
        PayFloristName,
        PayFloristCity,
        PayFloristPhone,
        FieldCount
    };
    // A day that is no date.
    static constexpr qint32 NoDay = std::numeric_limits<qint32>::min();

    // The record's layout, at the start of its bytes.
    struct Header;

    Record() = default;
    static Record ofOrder(const Entry& entry);
    // An order from its file's own lines (Windows-1252, by field), each turned into UTF-8 straight
    // in the record's bytes: no text of its own made for each (a fifth of a listing's time); the
    // entry's dates, times and counts, its texts unused.
    static Record ofFileLines(const Entry& numbers, const std::array<QByteArrayView, FieldCount>& lines);
    static Record ofUnreadable(const FileIdentity& file, const QString& reason);

    bool isNull() const { return m_data.isEmpty(); }
    bool isOrder() const;
    FileIdentity file() const;
    QByteArray name() const;
    // The same, in the record's own bytes (valid while a copy of the record lives).
    QByteArrayView nameView() const;
    // The file's name for the clerk.
    QString fileName() const;
    QString text(Field field) const;
    // The reason a file could not be read.
    QString reason() const;
    // Julian days, NoDay where the text is no date.
    qint32 orderDay() const;
    qint32 deliveryDay() const;
    std::optional<QDate> orderDate() const;
    std::optional<QDate> deliveryDate() const;
    std::optional<QTime> orderTime() const;
    std::optional<QTime> deliveryTime() const;
    int contactType() const;
    int itemCount() const;
    // What is kept of the order's status file beside it: its identity (no name: there is none),
    // the status (an orderstatus::Status), since when (milliseconds since the epoch), the file's
    // bytes, or why it could not be read. Apart from the order's own bytes, and only where there
    // is a status file.
    Record withStatus(const FileIdentity& statusFile, orderstatus::Status status, qint64 sinceMs,
        const QByteArray& bytes, const QString& unreadable) const;
    FileIdentity statusFile() const;
    // Whether the card line still holds a whole card number.
    bool wholeCardNumber() const;
    quint8 status() const;
    qint64 statusSinceMs() const;
    QString statusUnreadable() const;
    Entry entry() const;
    // Bytes held, for the benchmark.
    qsizetype bytes() const { return m_data.capacity() + m_status.capacity(); }

private:
    const Header& header() const;
    QByteArrayView view(int slot) const;
    struct StatusHeader;
    const StatusHeader* statusHeader() const;
    QByteArray m_data;
    QByteArray m_status;
};

} // namespace orderindex
