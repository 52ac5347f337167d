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
        QCOMPARE(platform::clock::shortDateText(QDate(2026, 6, 25), l), date);
        QCOMPARE(platform::clock::timeText(QTime(14, 5, 9), l), time);
    }

    void ddMmmYyyy()
    {
        const QLocale us(QLocale::English, QLocale::UnitedStates);
        QCOMPARE(platform::clock::ddMmmYyyyText(QDate(2026, 6, 5), us), QStringLiteral("05-Jun-2026"));
    }

    // Dates as clerks type them into the delivery date box; an invalid QDate stands for "is not
    // a date". The order was taken on 6/20/2026 unless the row says otherwise.
    void readDate_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("orderDate");
        QTest::addColumn<QDate>("date");
        const QDate order(2026, 6, 20);
        const QDate june25(2026, 6, 25);
        QTest::newRow("the form's own") << "en_US"
                                        << "6/25/2026" << order << june25;
        QTest::newRow("leading zeros") << "en_US"
                                       << "06/25/2026" << order << june25;
        QTest::newRow("two-digit year") << "en_US"
                                        << "6/25/26" << order << june25;
        QTest::newRow("two-digit year across the century") << "en_US"
                                                           << "1/2/99" << order << QDate(1999, 1, 2);
        QTest::newRow("year first") << "en_US"
                                    << "2026-06-25" << order << june25;
        QTest::newRow("month's name") << "en_US"
                                      << "June 25, 2026" << order << june25;
        QTest::newRow("month's short name, no year") << "en_US"
                                                     << "Jun 25" << order << june25;
        QTest::newRow("no year takes the order's") << "en_US"
                                                   << "Jun 25" << QDate(2025, 12, 30) << QDate(2025, 6, 25);
        QTest::newRow("day before the month's name") << "en_US"
                                                     << "25 june 2026" << order << june25;
        QTest::newRow("month and day alone") << "en_US"
                                             << "6/25" << order << june25;
        QTest::newRow("blanks around") << "en_US"
                                       << "  6/25/2026 " << order << june25;
        QTest::newRow("British order of day and month") << "en_GB"
                                                        << "25/06/2026" << order << june25;
        QTest::newRow("German dots") << "de_DE"
                                     << "25.6.26" << order << june25;
        QTest::newRow("German month's name") << "de_DE"
                                             << "25. Juni 2026" << order << june25;
        QTest::newRow("no such day") << "en_US"
                                     << "2/30/2026" << order << QDate();
        QTest::newRow("thirteenth month") << "en_US"
                                          << "13/1/2026" << order << QDate();
        QTest::newRow("words") << "en_US"
                               << "tomorrow" << order << QDate();
        QTest::newRow("empty") << "en_US"
                               << "" << order << QDate();
        QTest::newRow("a time") << "en_US"
                                << "2:15 PM" << order << QDate();
        QTest::newRow("three-digit year") << "en_US"
                                          << "6/25/202" << order << QDate();
        QTest::newRow("too many parts") << "en_US"
                                        << "6/25/2026/1" << order << QDate();
        QTest::newRow("not a month") << "en_US"
                                     << "Jux 25" << order << QDate();
    }

    void readDate()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(QDate, orderDate);
        QFETCH(QDate, date);
        const std::optional<QDate> read = platform::clock::readDate(text, orderDate, QLocale(locale));
        QCOMPARE(read.value_or(QDate()), date);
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
        QTest::newRow("midnight") << "en_US"
                                  << "midnight" << QTime(0, 0);
        QTest::newRow("12 AM is midnight") << "en_US"
                                           << "12:05 AM" << QTime(0, 5);
        QTest::newRow("12 PM is noon") << "en_US"
                                       << "12:05 PM" << QTime(12, 5);
        QTest::newRow("Finnish dots") << "fi_FI"
                                      << "14.05.09" << QTime(14, 5, 9);
        QTest::newRow("hour alone") << "en_US"
                                    << "2" << QTime();
        QTest::newRow("13 PM") << "en_US"
                               << "13:00 PM" << QTime();
        QTest::newRow("minute out of range") << "en_US"
                                             << "2:75 PM" << QTime();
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
};

QTEST_APPLESS_MAIN(TestClockText)
#include "tst_clocktext.moc"
