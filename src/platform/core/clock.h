// The clock and the date and time texts the program writes into the order form and the page
// header: the system's short date (month/day/year with a four-digit year under US settings),
// its time of day with seconds ("2:05:09 PM"), and "dd-mmm-yyyy" ("25-Jun-2026"). Tests fix the
// clock and the locale, so nothing here depends on the machine's settings during a test. It also
// reads dates and times back as clerks type them into those boxes.
#pragma once

#include <QDateTime>
#include <QLocale>

#include <functional>
#include <optional>

namespace platform::clock {

QDateTime now();
// Replaces the system clock; an empty function restores it.
void setNowSource(std::function<QDateTime()> source);

// The locale the program formats dates, times and numbers in (the system's unless set).
QLocale locale();
void setLocale(const QLocale& locale);

QString shortDateText(const QDate& date, const QLocale& locale);
// The format shortDateText writes in ("M/d/yyyy" under US settings), for a date box.
QString shortDateFormat(const QLocale& locale);
QString timeText(const QTime& time, const QLocale& locale);
QString ddMmmYyyyText(const QDate& date, const QLocale& locale);

// The three texts of the current moment in the program's locale; each call reads the clock.
QString dateNow();
QString timeNow();
QString ddMmmYyyyNow();

// A date as clerks type it: the form's own short date ("6/25/2026" under US settings, month and
// day in the locale's order), with or without leading zeros, a two-digit year ("6/25/26"),
// "2026-06-25", a month's name or its first three letters ("June 25, 2026", "Jun 25", "25 June
// 2026"); a date without a year takes the year of orderDate. None for anything else, and for a
// day the calendar does not have.
std::optional<QDate> readDate(const QString& text, const QDate& orderDate, const QLocale& locale);
std::optional<QDate> readDate(const QString& text, const QDate& orderDate);
// A time of day as the form writes it ("2:15:00 PM") and as clerks type it: "2:15 PM", "10:30
// AM", "14:15", "2pm", "2 p.m.", "noon", "midnight". None for anything else.
std::optional<QTime> readTime(const QString& text, const QLocale& locale);
std::optional<QTime> readTime(const QString& text);

} // namespace platform::clock
