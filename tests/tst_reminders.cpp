// Which earlier orders bring a reminder, for which date, and in which order: the birthdays and
// anniversaries that come round within the chosen days, one for each sender, recipient and
// occasion, without those placed already, cancelled or wired in.
#include "modules/reminders.h"

#include <QTest>

using reminders::Source;

namespace {

// The rows count from this day: a window of 14 days ends on 18 January 2027, and the 30 days
// before a January date reach back into December 2026.
const QDate Today(2027, 1, 4);

// Orders built without names share one sender and one recipient, so two of them with the same
// occasion compete for a single reminder. Rows that want separate reminders pass other names.
Source order(const QString& file, const QString& occasion, const QDate& delivered,
    const QString& sender = QStringLiteral("Margaret Smith"),
    const QString& recipient = QStringLiteral("Mary Jones"))
{
    Source s;
    s.file = file.toUtf8();
    s.fileName = file;
    s.occasion = occasion;
    s.contactType = 1;
    s.sender = sender;
    s.recipient = recipient;
    // An invalid date leaves deliveryDate as Source starts it, which gives a row an order without
    // a usable date.
    if (delivered.isValid())
        s.deliveryDate = delivered;
    return s;
}

const QString Birthday = QStringLiteral("OptCAR3");
const QString Anniversary = QStringLiteral("OptCAR2");
const QString Sympathy = QStringLiteral("OptCAR1");

// The reminders as "file date" lines, in the list's order.
QStringList listed(const QList<Source>& orders, int days = reminders::DefaultDays)
{
    QStringList out;
    // The same list goes in twice, so within a row one order can bring a reminder and another can
    // take it away. called() passes an empty second list and still gets its reminder.
    for (const reminders::Reminder& r : reminders::select(orders, orders, Today, days))
        out.append(r.order.fileName + QLatin1Char(' ') + r.date.toString(Qt::ISODate));
    return out;
}

} // namespace

class tst_reminders : public QObject
{
    Q_OBJECT

private slots:
    void selection_data();
    void selection();
    void comesRoundOnLeapDay_data();
    void comesRoundOnLeapDay();
    void called();
    void texts();
};

void tst_reminders::selection_data()
{
    QTest::addColumn<QList<Source>>("orders");
    QTest::addColumn<int>("days");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("a birthday in 10 days")
        << QList<Source> { order("1.14Smith.DAT", Birthday, QDate(2026, 1, 14)) } << 14
        << QStringList { "1.14Smith.DAT 2027-01-14" };
    // Both ends of the window count: 4 January plus 14 days is 18 January.
    QTest::newRow("today and the last day are both in") << QList<Source> {
        order("a.DAT", Birthday, QDate(2026, 1, 4), "A"), order("b.DAT", Anniversary, QDate(2026, 1, 18), "B")
    } << 14 << QStringList { "a.DAT 2027-01-04", "b.DAT 2027-01-18" };
    QTest::newRow("a birthday in 20 days, with a window of 14")
        << QList<Source> { order("1.24Smith.DAT", Birthday, QDate(2026, 1, 24)) } << 14 << QStringList {};
    QTest::newRow("the same in a window of 20")
        << QList<Source> { order("1.24Smith.DAT", Birthday, QDate(2026, 1, 24)) } << 20
        << QStringList { "1.24Smith.DAT 2027-01-24" };
    // The date in 2027 was one day before Today, and the next one, in January 2028, is far outside
    // the window.
    QTest::newRow("yesterday's is past")
        << QList<Source> { order("1.3Smith.DAT", Birthday, QDate(2026, 1, 3)) } << 14 << QStringList {};
    QTest::newRow("an anniversary two years ago with none last year")
        << QList<Source> { order("1.10Smith.DAT", Anniversary, QDate(2025, 1, 10)) } << 14
        << QStringList { "1.10Smith.DAT 2027-01-10" };
    // Both orders come round on 10 January 2027, and the newer one carries the single reminder.
    QTest::newRow("last year's stands for the one of two years ago") << QList<Source> {
        order("old.DAT", Anniversary, QDate(2025, 1, 10)), order("new.DAT", Anniversary, QDate(2026, 1, 10))
    } << 14 << QStringList { "new.DAT 2027-01-10" };
    // The second spelling also has two spaces between the names, so runs of spaces must not tell
    // senders apart either.
    QTest::newRow("the same sender and recipient, case and accents folded")
        << QList<Source> { order("old.DAT", Birthday, QDate(2025, 1, 9), "Zoë Müller", "Ann Lee"),
               order("new.DAT", Birthday, QDate(2026, 1, 9), "ZOE  MULLER", "ann lee") }
        << 14 << QStringList { "new.DAT 2027-01-09" };
    // Both fall on the same day, yet b.DAT comes first: neither the input order nor the file name
    // settles the tie.
    QTest::newRow("another recipient is another reminder")
        << QList<Source> { order("a.DAT", Birthday, QDate(2026, 1, 9), "Smith", "Mary Jones"),
               order("b.DAT", Birthday, QDate(2026, 1, 9), "Smith", "Bob Jones") }
        << 14 << QStringList { "b.DAT 2027-01-09", "a.DAT 2027-01-09" };
    // The order for 11 January 2027 is one day before the date that comes round. It has no
    // occasion, so sender and recipient alone are enough to drop the reminder.
    QTest::newRow("an order placed already this year") << QList<Source> {
        order("last.DAT", Birthday, QDate(2026, 1, 12)), order("this.DAT", QString(), QDate(2027, 1, 11))
    } << 14 << QStringList {};
    // From 12 December to 12 January is 31 days, one more than the 30 in which an order counts as
    // placed already.
    QTest::newRow("an order to the recipient 31 days before is another occasion") << QList<Source> {
        order("last.DAT", Birthday, QDate(2026, 1, 12)), order("other.DAT", QString(), QDate(2026, 12, 12))
    } << 14 << QStringList { "last.DAT 2027-01-12" };
    // The 2027 order brings no reminder of its own either, since its date next comes round in
    // 2028.
    QTest::newRow("the next year's order of another sender does not count")
        << QList<Source> { order("last.DAT", Birthday, QDate(2026, 1, 12)),
               order("this.DAT", Birthday, QDate(2027, 1, 11), "Someone Else") }
        << 14 << QStringList { "last.DAT 2027-01-12" };
    Source cancelled = order("1.8Smith.DAT", Birthday, QDate(2026, 1, 8));
    cancelled.cancelled = true;
    QTest::newRow("a cancelled one") << QList<Source> { cancelled } << 14 << QStringList {};
    // Cancelled orders must go before the newest is chosen; otherwise the 2026 order would
    // displace older.DAT and then drop out itself, leaving nothing.
    QTest::newRow("a cancelled one leaves the year before standing") << QList<Source> { cancelled,
        order("older.DAT", Birthday, QDate(2025, 1, 8)) } << 14 << QStringList { "older.DAT 2027-01-08" };
    QTest::newRow("a sympathy order")
        << QList<Source> { order("1.8Smith.DAT", Sympathy, QDate(2026, 1, 8)) } << 14 << QStringList {};
    Source wiredIn = order("1.8Smith.DAT", Birthday, QDate(2026, 1, 8));
    wiredIn.contactType = 2;
    // Another sender keeps this order from being matched with the wired-in one, so each contact
    // type is judged by itself.
    Source wiredOut = order("1.9Smith.DAT", Birthday, QDate(2026, 1, 9), "Other");
    wiredOut.contactType = 3;
    QTest::newRow("wired in is left out, wired out is ours")
        << QList<Source> { wiredIn, wiredOut } << 14 << QStringList { "1.9Smith.DAT 2027-01-09" };
    QTest::newRow("a date that is not a date")
        << QList<Source> { order("tues.DAT", Birthday, QDate()) } << 14 << QStringList {};
    // Both dates have just gone by on 4 January: 30 December 2026 and 2 January 2027. The window
    // looks forward only.
    QTest::newRow("across the new year") << QList<Source> { order("dec.DAT", Birthday, QDate(2025, 12, 30)),
        order("jan.DAT", Birthday, QDate(2026, 1, 2), "Other") }
                                         << 14 << QStringList {};
}

void tst_reminders::selection()
{
    QFETCH(QList<Source>, orders);
    QFETCH(int, days);
    QFETCH(QStringList, expected);
    QCOMPARE(listed(orders, days), expected);
}

void tst_reminders::comesRoundOnLeapDay_data()
{
    QTest::addColumn<QDate>("delivered");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("expected");
    QTest::newRow("Feb 29 in a year without one")
        << QDate(2024, 2, 29) << QDate(2027, 2, 20) << QDate(2027, 2, 28);
    QTest::newRow("Feb 29 in a leap year") << QDate(2024, 2, 29) << QDate(2028, 2, 20) << QDate(2028, 2, 29);
    QTest::newRow("Dec 31 seen from Dec 20")
        << QDate(2025, 12, 31) << QDate(2026, 12, 20) << QDate(2026, 12, 31);
    // The date must be taken from the following year: 2 January 2027 is five days ahead, while 2
    // January 2026 is long past.
    QTest::newRow("Jan 2 seen from Dec 28") << QDate(2026, 1, 2) << QDate(2026, 12, 28) << QDate(2027, 1, 2);
    // The delivery itself is two days ahead, but it is not its own anniversary; the first one is
    // 30 December 2027, so no date is expected.
    QTest::newRow("not this year again") << QDate(2026, 12, 30) << QDate(2026, 12, 28) << QDate();
}

void tst_reminders::comesRoundOnLeapDay()
{
    QFETCH(QDate, delivered);
    QFETCH(QDate, from);
    QFETCH(QDate, expected);
    // An empty result becomes a null QDate, so the table can write "does not come round" as
    // QDate().
    QCOMPARE(reminders::comesRound(delivered, from, reminders::DefaultDays).value_or(QDate()), expected);
}

void tst_reminders::called()
{
    // A call on Dec 28 for Jan 3 holds; last year's call for last year's date does not.
    Source o = order("1.10Smith.DAT", Birthday, QDate(2026, 1, 10));
    // The date that comes round is 10 January 2027. The call of 28 December 2026 is 13 days before
    // it, and the call of 2 January 2026 belonged to the date a year earlier.
    o.calls = { { QDate(2026, 1, 2), QStringLiteral("OLD") }, { QDate(2026, 12, 28), QStringLiteral("AB") } };
    QList<reminders::Reminder> r = reminders::select({ o }, {}, Today, reminders::DefaultDays);
    QCOMPARE(r.size(), 1);
    QVERIFY(r.first().called);
    QCOMPARE(r.first().called->initials, QStringLiteral("AB"));

    // With only the old call left the reminder is still listed, but without a call.
    o.calls = { { QDate(2026, 1, 2), QStringLiteral("OLD") } };
    r = reminders::select({ o }, {}, Today, reminders::DefaultDays);
    QCOMPARE(r.size(), 1);
    QVERIFY(!r.first().called);
}

void tst_reminders::texts()
{
    Source o = order("a.DAT", Birthday, QDate(2026, 1, 10));
    o.firstItem = QStringLiteral("Dozen red roses");
    // The count includes the first item, so 2 gives "+1 more" and 1 gives no suffix.
    o.itemCount = 2;
    QCOMPARE(reminders::itemsText(o), QStringLiteral("Dozen red roses +1 more"));
    o.itemCount = 1;
    QCOMPARE(reminders::itemsText(o), QStringLiteral("Dozen red roses"));
    // The locale decides the order of day and month, the separator and the leading zeros; the year
    // is left out in all three.
    const reminders::Call call { QDate(2027, 1, 4), QStringLiteral("AB") };
    QCOMPARE(reminders::calledText(call, QLocale(QLocale::English, QLocale::UnitedStates)),
        QStringLiteral("Called 1/4 AB"));
    QCOMPARE(reminders::calledText(call, QLocale(QLocale::German, QLocale::Germany)),
        QStringLiteral("Called 04.01 AB"));
    QCOMPARE(reminders::calledText(call, QLocale(QLocale::Swedish, QLocale::Sweden)),
        QStringLiteral("Called 01-04 AB"));
}

// Only dates and strings are tested here, so the run needs no GUI application and no display.
QTEST_GUILESS_MAIN(tst_reminders)
#include "tst_reminders.moc"
