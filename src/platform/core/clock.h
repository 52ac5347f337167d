// The clock and the date and time texts the program writes into the order form and the page
// header: the system's short date (month/day/year with a four-digit year under US settings),
// its time of day with seconds ("2:05:09 PM"), and "dd-mmm-yyyy" ("25-Jun-2026"). Tests fix the
// clock and the locale, so nothing here depends on the machine's settings during a test.
#pragma once

#include <QDateTime>
#include <QLocale>

#include <functional>

namespace platform::clock {

QDateTime now();
// Replaces the system clock; an empty function restores it.
void setNowSource(std::function<QDateTime()> source);

// The locale the program formats dates, times and numbers in (the system's unless set).
QLocale locale();
void setLocale(const QLocale& locale);

QString shortDateText(const QDate& date, const QLocale& locale);
QString timeText(const QTime& time, const QLocale& locale);
QString ddMmmYyyyText(const QDate& date, const QLocale& locale);

// The three texts of the current moment in the program's locale; each call reads the clock.
QString dateNow();
QString timeNow();
QString ddMmmYyyyNow();

} // namespace platform::clock
