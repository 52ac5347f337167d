#include "platform/clock.h"

#include <QRegularExpression>

namespace platform::clock {
namespace {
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
    QString format = locale.dateFormat(QLocale::ShortFormat);
    static const QRegularExpression twoDigitYear(QStringLiteral("(?<!y)yy(?!y)"));
    format.replace(twoDigitYear, QStringLiteral("yyyy"));
    return locale.toString(date, format);
}

QString timeText(const QTime& time, const QLocale& locale)
{
    // The long time format, without the time zone it ends with in current locale data.
    QString format = locale.timeFormat(QLocale::LongFormat);
    static const QRegularExpression zone(QStringLiteral("\\s*\\bt+\\b"));
    format.replace(zone, QString());
    QString text = locale.toString(time, format.trimmed());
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
