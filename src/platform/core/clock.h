// The clock and the date and time texts the program writes into the order form and the page
// header: the system's short date (month/day/year with a four-digit year under US settings),
// its time of day with seconds ("2:05:09 PM"), and "dd-mmm-yyyy" ("25-Jun-2026"); and the reading
// of a date and a time as clerks type them into the boxes; the printouts show a date with its
// weekday. Tests fix the clock and the locale, so nothing here depends on the machine's settings
// during a test.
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

// The date a clerk typed, such as a delivery date: the form's own short date and the usual other
// ways, with or without leading zeros ("6/26/2026", "6/26/26", "06/26/2026", "2026-06-26",
// "June 26, 2026", "26 Jun 2026"), numbers in the locale's order of day and month. A two-digit
// year is the one nearest the order date's; a date without a year ("Jun 26", "6/26") is in the
// order date's year, or in the next one when that would put it before the order date. A weekday
// in front is allowed when it is the date's own. Anything else is not a date: nothing.
std::optional<QDate> readDate(const QString& text, const QDate& orderDate, const QLocale& locale);
std::optional<QDate> readDate(const QString& text, const QDate& orderDate);
// The date with its weekday in front, the date in the form's short format: "Friday 6/26/2026".
QString weekdayDateText(const QDate& date, const QLocale& locale);
QString weekdayDateText(const QDate& date);

// The three texts of the current moment in the program's locale; each call reads the clock.
QString dateNow();
QString timeNow();
QString ddMmmYyyyNow();

// A time of day as the form writes it ("2:15:00 PM") and as clerks type it: "2:15 PM", "10:30
// AM", "14:15", "2pm", "2 p.m.", "noon", "midnight". None for anything else.
std::optional<QTime> readTime(const QString& text, const QLocale& locale);
std::optional<QTime> readTime(const QString& text);

} // namespace platform::clock
