/*
 * Checks the texts that the clock functions write for a date or a time in a given locale, and what
 * they read back from typed text. Most tests are table driven: Qt Test runs the slot ending in
 * _data first, then the slot of the same name once for each row. The last test instead writes
 * times in the locales Qt knows and reads each text back with the same locale. The locale is
 * passed in on every call, so the results don't hang on the locale of the machine.
 */
#include "platform/core/clock.h"

#include <QtTest>

// The date and time texts of the order form in the locales a shop may run under: the short date
// always with the full year, the time with seconds and without a time zone; and the reading of
// dates and times as clerks type them.
class TestClockText final : public QObject
{
    Q_OBJECT

private slots:
    void texts_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");
        QTest::newRow("US English: two-digit year widened, AM/PM") << "en_US"
                                                                   << "6/25/2026"
                                                                   << "2:05:09 PM";
        QTest::newRow("German: two-digit year widened, 24 hours") << "de_DE"
                                                                  << "25.06.2026"
                                                                  << "14:05:09";
        QTest::newRow("British: full year kept") << "en_GB"
                                                 << "25/06/2026"
                                                 << "14:05:09";
        // A literal streamed into a QString column is read as UTF-8, so the Korean text arrives
        // whole. The expected text ends at the seconds, with no blank left where the zone stood.
        QTest::newRow("Korean: year first, zone at the end") << "ko_KR"
                                                             << "2026. 6. 25."
                                                             << "오후 2시 5분 9초";
        QTest::newRow("Chinese: zone before the time") << "zh_CN"
                                                       << "2026/6/25"
                                                       << "14:05:09";
        QTest::newRow("Finnish: dots in the time") << "fi_FI"
                                                   << "25.6.2026"
                                                   << "14.05.09";
    }

    void texts()
    {
        QFETCH(QString, locale);
        QFETCH(QString, date);
        QFETCH(QString, time);
        const QLocale l(locale);
        // 25 can only be a day, so a swap of day and month would show. The one-digit month, minute
        // and second show the padding: 6 stays "6" in en_US but becomes "06" in de_DE.
        QCOMPARE(platform::clock::shortDateText(QDate(2026, 6, 25), l), date);
        QCOMPARE(platform::clock::timeText(QTime(14, 5, 9), l), time);
    }

    void ddMmmYyyy()
    {
        const QLocale us(QLocale::English, QLocale::UnitedStates);
        // The day is below 10 to show that it is padded: 5 gives "05".
        QCOMPARE(platform::clock::ddMmmYyyyText(QDate(2026, 6, 5), us), QStringLiteral("05-Jun-2026"));
    }

    // Delivery dates as clerks type them, read against an order of 6/25/2026 (or one of late
    // December); an invalid date means "not a date", to be printed as typed.
    void readDate_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("orderDate");
        QTest::addColumn<QDate>("read");
        const QDate june25(2026, 6, 25);
        const QDate june26(2026, 6, 26);
        // The null date serves two ends: as the expected result it means "not a date", and as the
        // order date in the last row it means that the order has none.
        const QDate none;
        // clang-format off
        QTest::newRow("the form's own format") << "en_US" << "6/26/2026" << june25 << june26;
        QTest::newRow("two-digit year") << "en_US" << "6/26/26" << june25 << june26;
        QTest::newRow("leading zeros") << "en_US" << "06/26/2026" << june25 << june26;
        QTest::newRow("ISO") << "en_US" << "2026-06-26" << june25 << june26;
        QTest::newRow("dashes") << "en_US" << "6-26-2026" << june25 << june26;
        QTest::newRow("month name, comma, year") << "en_US" << "June 26, 2026" << june25 << june26;
        QTest::newRow("short month, any case") << "en_US" << "jun 26 2026" << june25 << june26;
        QTest::newRow("day before month name") << "en_US" << "26 June 2026" << june25 << june26;
        QTest::newRow("short month, no year: the order's") << "en_US" << "Jun 26" << june25 << june26;
        QTest::newRow("numbers, no year") << "en_US" << "6/26" << june25 << june26;
        // With the order's own year this would be 2 January 2026, almost a year before the order.
        // The next year gives a date five days after it.
        QTest::newRow("no year, after New Year") << "en_US" << "Jan 2" << QDate(2026, 12, 28) << QDate(2027, 1, 2);
        // A date equal to the order's counts as not yet past, so it stays in 2026 and doesn't move
        // on to 2027.
        QTest::newRow("the order's own day, no year") << "en_US" << "Jun 25" << june25 << june25;
        // 99 could be 1999 or 2099. Seen from 2026 these lie about 27 and 73 years away, so 1999
        // is taken, even though it is before the order.
        QTest::newRow("two-digit year nearest the order's") << "en_US" << "1/2/99" << june25 << QDate(1999, 1, 2);
        QTest::newRow("its own weekday in front") << "en_US" << "Friday 6/26/2026" << june25 << june26;
        // 26 June 2026 is a Friday. A weekday that contradicts the date makes the whole text no
        // date, rather than being skipped.
        QTest::newRow("another weekday in front") << "en_US" << "Monday 6/26/2026" << june25 << none;
        QTest::newRow("blanks around") << "en_US" << "  6/26/2026 " << june25 << june26;
        QTest::newRow("British: day first") << "en_GB" << "26/06/2026" << june25 << june26;
        // The locale alone fixes the order of day and month: 26 can't be a month, and the reading
        // doesn't fall back to month first.
        QTest::newRow("British: US order is no date") << "en_GB" << "6/26/2026" << june25 << none;
        QTest::newRow("German: dots") << "de_DE" << "26.6.26" << june25 << june26;
        QTest::newRow("German month name") << "de_DE" << "26. Juni 2026" << june25 << june26;
        // The day isn't carried over into March.
        QTest::newRow("no such day") << "en_US" << "2/30/2026" << june25 << none;
        QTest::newRow("month 13") << "en_US" << "13/1/2026" << june25 << none;
        QTest::newRow("three-digit year") << "en_US" << "6/26/202" << june25 << none;
        QTest::newRow("a word") << "en_US" << "ASAP" << june25 << none;
        // The whole text must be a date. Were the front part accepted, the words "after 5" would
        // be lost, while a text that is no date is printed as typed.
        QTest::newRow("a date and more") << "en_US" << "6/26/2026 after 5" << june25 << none;
        QTest::newRow("a time") << "en_US" << "2:00 PM" << june25 << none;
        QTest::newRow("empty") << "en_US" << "" << june25 << none;
        // The expected year comes from the system clock, so the row holds in whatever year it
        // runs.
        QTest::newRow("no order date: this year") << "en_US" << "Jun 26" << none << QDate(QDate::currentDate().year(), 6, 26);
        // clang-format on
    }

    void readDate()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(QDate, orderDate);
        QFETCH(QDate, read);
        const std::optional<QDate> date = platform::clock::readDate(text, orderDate, QLocale(locale));
        // An empty optional becomes the null date here, so that rows for "not a date" can be
        // compared like the others.
        QCOMPARE(date.value_or(QDate()), read);
    }

    void weekdayDate()
    {
        const QLocale us(QLocale::English, QLocale::UnitedStates);
        // The weekday is in the locale's language and the date in its short form with the full
        // year. The same English text is read back in the row "its own weekday in front".
        QCOMPARE(
            platform::clock::weekdayDateText(QDate(2026, 6, 26), us), QStringLiteral("Friday 6/26/2026"));
        QCOMPARE(platform::clock::weekdayDateText(QDate(2026, 6, 26), QLocale(QStringLiteral("de_DE"))),
            QStringLiteral("Freitag 26.06.2026"));
    }

    // Times as the form writes them and as clerks type them; an invalid QTime is "not a time".
    void readTime_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QTime>("time");
        QTest::newRow("the form's own") << "en_US"
                                        << "2:15:00 PM" << QTime(14, 15);
        QTest::newRow("no seconds") << "en_US"
                                    << "2:15 PM" << QTime(14, 15);
        QTest::newRow("morning") << "en_US"
                                 << "10:30 AM" << QTime(10, 30);
        // An hour above 12 without AM or PM is taken as it stands, even in a locale that writes AM
        // and PM.
        QTest::newRow("twenty-four hours") << "en_US"
                                           << "14:15" << QTime(14, 15);
        QTest::newRow("hour and pm, no blank") << "en_US"
                                               << "2pm" << QTime(14, 0);
        QTest::newRow("dotted p.m.") << "en_US"
                                     << "2 p.m." << QTime(14, 0);
        QTest::newRow("noon") << "en_US"
                              << "noon" << QTime(12, 0);
        QTest::newRow("Noon, capital") << "en_US"
                                       << "Noon" << QTime(12, 0);
        // QTime(0, 0) is a valid time, unlike the null QTime() that the rejected texts expect, so
        // the two can't be mixed up in the comparison.
        QTest::newRow("midnight") << "en_US"
                                  << "midnight" << QTime(0, 0);
        // With AM the hour 12 counts as 0, giving 00:05. With PM, in the next row, it stays 12.
        QTest::newRow("12 AM is midnight") << "en_US"
                                           << "12:05 AM" << QTime(0, 5);
        QTest::newRow("12 PM is noon") << "en_US"
                                       << "12:05 PM" << QTime(12, 5);
        QTest::newRow("Finnish dots") << "fi_FI"
                                      << "14.05.09" << QTime(14, 5, 9);
        // A bare number has neither minutes nor AM or PM to mark it as a time, whereas "2pm" above
        // is read.
        QTest::newRow("hour alone") << "en_US"
                                    << "2" << QTime();
        // 13:00 fits a 24-hour clock, but together with PM the text contradicts itself and is
        // refused.
        QTest::newRow("13 PM") << "en_US"
                               << "13:00 PM" << QTime();
        // The 75 minutes aren't carried over to make 3:15.
        QTest::newRow("minute out of range") << "en_US"
                                             << "2:75 PM" << QTime();
        // Minutes need two digits: "2:5" could stand for 2:05 as well as 2:50.
        QTest::newRow("one-digit minute") << "en_US"
                                          << "2:5 PM" << QTime();
        QTest::newRow("words") << "en_US"
                               << "after lunch" << QTime();
        QTest::newRow("empty") << "en_US"
                               << "" << QTime();
        QTest::newRow("a date") << "en_US"
                                << "6/25/2026" << QTime();
    }

    void readTime()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(QTime, time);
        const std::optional<QTime> read = platform::clock::readTime(text, QLocale(locale));
        QCOMPARE(read.value_or(QTime()), time);
    }

    // A time the form writes in its own locale, whatever the locale, reads back as that time:
    // the order index reads the order time the form wrote ("00 h 00 min 30 s", "12:00:30 VM.").
    // Locales whose times an order file cannot hold (other digits than 0 to 9) are left out.
    void timesWrittenReadBack()
    {
        // Failures are gathered and reported together at the end, so one run names each locale and
        // text that didn't read back.
        QStringList unread;
        // The times cover the hour after midnight, which a 12-hour clock writes as 12, a one-digit
        // hour with zero seconds, an afternoon hour, and the last second of the day.
        const QList<QTime> times { QTime(0, 0, 30), QTime(9, 5, 0), QTime(14, 5, 9), QTime(23, 59, 59) };
        for (const QLocale& locale :
            QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory)) {
            for (const QTime& time : times) {
                const QString text = platform::clock::timeText(time, locale);
                // The check is made on each text, not on each locale, and drops one with a
                // character beyond Latin-1. That takes in words as well as digits, such as the
                // Korean text in the first table.
                if (std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() > 0xff; }))
                    continue;
                // An empty optional is unequal to every time, so a text that isn't read at all
                // counts as a failure just like one read wrongly.
                if (platform::clock::readTime(text, locale) != time)
                    unread.append(QStringLiteral("%1 \"%2\"").arg(locale.name(), text));
            }
        }
        QVERIFY2(unread.isEmpty(), qPrintable(unread.join(QStringLiteral(", "))));
    }
};

// Runs without an application object. The moc include below is needed because the Q_OBJECT class
// is defined in a source file and not in a header.
QTEST_APPLESS_MAIN(TestClockText)
#include "tst_clocktext.moc"
