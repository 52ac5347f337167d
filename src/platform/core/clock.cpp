#include "platform/core/clock.h"

namespace platform::clock {
namespace {
// The date and time formats are edited by hand: a regular expression would cost the start-up
// more than all the rest of the form's defaults.
bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Each run of exactly two 'y' (a two-digit year) becomes four.
QString withFullYear(const QString& format)
{
    QString out;
    for (qsizetype i = 0; i < format.size();) {
        qsizetype end = i;
        while (end < format.size() && format.at(end) == QLatin1Char('y'))
            ++end;
        if (end == i) {
            out.append(format.at(i++));
            continue;
        }
        out.append(end - i == 2 ? QStringLiteral("yyyy") : format.mid(i, end - i));
        i = end;
    }
    return out;
}

// Drops the time zone fields (words of 't') with the blanks before them.
QString withoutZone(const QString& format)
{
    QString out;
    for (qsizetype i = 0; i < format.size();) {
        qsizetype end = i;
        while (end < format.size() && format.at(end) == QLatin1Char('t'))
            ++end;
        const bool zone = end > i && (i == 0 || !isWordChar(format.at(i - 1)))
            && (end == format.size() || !isWordChar(format.at(end)));
        if (zone) {
            while (!out.isEmpty() && out.back().isSpace())
                out.chop(1);
            i = end;
        } else if (end > i) {
            out.append(format.mid(i, end - i));
            i = end;
        } else {
            out.append(format.at(i++));
        }
    }
    return out.trimmed();
}

std::function<QDateTime()>& nowSource()
{
    static std::function<QDateTime()> source;
    return source;
}

std::optional<QLocale>& localeOverride()
{
    static std::optional<QLocale> l;
    return l;
}
} // namespace

QDateTime now()
{
    return nowSource() ? nowSource()() : QDateTime::currentDateTime();
}

void setNowSource(std::function<QDateTime()> source)
{
    nowSource() = std::move(source);
}

QLocale locale()
{
    if (localeOverride())
        return *localeOverride();
    // With no locale chosen at all (the C locale), the shop's own US formats apply.
    const QLocale system = QLocale::system();
    if (system.language() == QLocale::C)
        return QLocale(QLocale::English, QLocale::UnitedStates);
    return system;
}

void setLocale(const QLocale& l)
{
    localeOverride() = l;
}

QString shortDateText(const QDate& date, const QLocale& locale)
{
    // The short format of current locale data has a two-digit year ("M/d/yy"); the order form
    // has always shown the full year.
    return locale.toString(date, withFullYear(locale.dateFormat(QLocale::ShortFormat)));
}

QString timeText(const QTime& time, const QLocale& locale)
{
    // The long time format, without the time zone it ends with in current locale data.
    QString text = locale.toString(time, withoutZone(locale.timeFormat(QLocale::LongFormat)));
    // Some locales put a narrow no-break space before AM/PM; the order file cannot hold it.
    text.replace(QChar(0x202F), QLatin1Char(' '));
    return text;
}

QString ddMmmYyyyText(const QDate& date, const QLocale& locale)
{
    return locale.toString(date, QStringLiteral("dd-MMM-yyyy"));
}

QString dateNow()
{
    return shortDateText(now().date(), locale());
}

QString timeNow()
{
    return timeText(now().time(), locale());
}

QString ddMmmYyyyNow()
{
    return ddMmmYyyyText(now().date(), locale());
}

} // namespace platform::clock
