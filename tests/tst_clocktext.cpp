#include "platform/core/clock.h"

#include <QtTest>

// The date and time texts of the order form in the locales a shop may run under: the short date
// always with the full year, the time with seconds and without a time zone.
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
};

QTEST_APPLESS_MAIN(TestClockText)
#include "tst_clocktext.moc"
