// Reading a date as clerks type it. The text is cut into numbers and words at blanks and the
// usual separators, and the few shapes a date takes are recognised from them; nothing here runs
// at start-up.
#include "platform/core/clock.h"

#include <QList>

namespace platform::clock {
namespace {
struct Token
{
    QString text;
    bool number = false;
};

bool isDateSeparator(QChar c)
{
    return c.isSpace() || c == QLatin1Char('/') || c == QLatin1Char('-') || c == QLatin1Char('.')
        || c == QLatin1Char(',');
}

// The numbers and words of the text; nothing when it holds anything else.
std::optional<QList<Token>> tokens(const QString& text)
{
    QList<Token> out;
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text.at(i);
        if (isDateSeparator(c)) {
            ++i;
            continue;
        }
        const bool digit = c.isDigit();
        if (!digit && !c.isLetter())
            return std::nullopt;
        qsizetype end = i;
        while (end < text.size() && (digit ? text.at(end).isDigit() : text.at(end).isLetter()))
            ++end;
        out.append(Token { text.mid(i, end - i), digit });
        i = end;
    }
    return out;
}

// The month a word names, in the locale's language or in English, in full or shortened; 0 for
// none.
int monthOf(const QString& word, const QLocale& locale)
{
    for (const QLocale& l : { locale, QLocale::c() }) {
        for (int m = 1; m <= 12; ++m) {
            if (word.compare(l.monthName(m, QLocale::LongFormat), Qt::CaseInsensitive) == 0
                || word.compare(l.monthName(m, QLocale::ShortFormat), Qt::CaseInsensitive) == 0
                || word.compare(l.standaloneMonthName(m, QLocale::ShortFormat), Qt::CaseInsensitive) == 0)
                return m;
        }
    }
    return 0;
}

// The weekday a word names, as monthOf; 0 for none.
int weekdayOf(const QString& word, const QLocale& locale)
{
    for (const QLocale& l : { locale, QLocale::c() }) {
        for (int d = 1; d <= 7; ++d) {
            if (word.compare(l.dayName(d, QLocale::LongFormat), Qt::CaseInsensitive) == 0
                || word.compare(l.dayName(d, QLocale::ShortFormat), Qt::CaseInsensitive) == 0)
                return d;
        }
    }
    return 0;
}

// A year as typed: four digits as they stand, two digits the year of that ending nearest the
// reference year.
std::optional<int> yearOf(const Token& t, int reference)
{
    if (!t.number || (t.text.size() != 2 && t.text.size() != 4))
        return std::nullopt;
    int year = t.text.toInt();
    if (t.text.size() == 4)
        return year;
    year += reference / 100 * 100;
    if (year > reference + 50)
        year -= 100;
    else if (year < reference - 50)
        year += 100;
    return year;
}

std::optional<int> dayOrMonthOf(const Token& t)
{
    if (!t.number || t.text.size() > 2)
        return std::nullopt;
    return t.text.toInt();
}

// Whether the locale's short date names the month before the day, as in the US.
bool monthFirst(const QLocale& locale)
{
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    const qsizetype month = format.indexOf(QLatin1Char('M'));
    const qsizetype day = format.indexOf(QLatin1Char('d'));
    return month >= 0 && day >= 0 && month < day;
}

std::optional<QDate> validDate(int year, int month, int day)
{
    const QDate date(year, month, day);
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

// A date typed without its year: in the order's year, unless that lies before the order.
std::optional<QDate> withoutYear(int month, int day, const QDate& orderDate)
{
    const int year = orderDate.isValid() ? orderDate.year() : now().date().year();
    std::optional<QDate> date = validDate(year, month, day);
    if (orderDate.isValid() && (!date || *date < orderDate))
        date = validDate(year + 1, month, day);
    return date;
}
} // namespace

std::optional<QDate> readDate(const QString& text, const QDate& orderDate, const QLocale& locale)
{
    std::optional<QList<Token>> found = tokens(text);
    if (!found || found->isEmpty())
        return std::nullopt;
    QList<Token>& t = *found;
    int weekday = 0;
    if (!t.first().number && t.size() > 1) {
        weekday = weekdayOf(t.first().text, locale);
        if (weekday != 0)
            t.removeFirst();
    }
    const int reference = orderDate.isValid() ? orderDate.year() : now().date().year();

    std::optional<QDate> date;
    const auto number = [&](qsizetype i) { return i < t.size() && t.at(i).number; };
    const auto word = [&](qsizetype i) { return i < t.size() && !t.at(i).number; };
    if (t.size() == 3 && number(0) && number(1) && number(2)) {
        if (t.at(0).text.size() == 4) {
            const auto m = dayOrMonthOf(t.at(1));
            const auto d = dayOrMonthOf(t.at(2));
            if (m && d)
                date = validDate(t.at(0).text.toInt(), *m, *d);
        } else {
            const auto a = dayOrMonthOf(t.at(0));
            const auto b = dayOrMonthOf(t.at(1));
            const auto y = yearOf(t.at(2), reference);
            if (a && b && y)
                date = monthFirst(locale) ? validDate(*y, *a, *b) : validDate(*y, *b, *a);
        }
    } else if (t.size() == 2 && number(0) && number(1)) {
        const auto a = dayOrMonthOf(t.at(0));
        const auto b = dayOrMonthOf(t.at(1));
        if (a && b)
            date = monthFirst(locale) ? withoutYear(*a, *b, orderDate) : withoutYear(*b, *a, orderDate);
    } else if ((t.size() == 2 || t.size() == 3) && (word(0) || word(1))) {
        // "June 26, 2026", "Jun 26", "26 June 2026", "26 Jun".
        const qsizetype monthAt = word(0) ? 0 : 1;
        const int month = monthOf(t.at(monthAt).text, locale);
        const auto day = dayOrMonthOf(t.at(1 - monthAt));
        if (month != 0 && day) {
            if (t.size() == 2) {
                date = withoutYear(month, *day, orderDate);
            } else if (const auto y = yearOf(t.at(2), reference)) {
                date = validDate(*y, month, *day);
            }
        }
    }
    if (date && weekday != 0 && date->dayOfWeek() != weekday)
        return std::nullopt;
    return date;
}

std::optional<QDate> readDate(const QString& text, const QDate& orderDate)
{
    return readDate(text, orderDate, locale());
}

QString weekdayDateText(const QDate& date, const QLocale& locale)
{
    return locale.dayName(date.dayOfWeek(), QLocale::LongFormat) + QLatin1Char(' ')
        + shortDateText(date, locale);
}

QString weekdayDateText(const QDate& date)
{
    return weekdayDateText(date, locale());
}

} // namespace platform::clock
