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
    return locale.toString(date, shortDateFormat(locale));
}

QString shortDateFormat(const QLocale& locale)
{
    return withFullYear(locale.dateFormat(QLocale::ShortFormat));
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

namespace platform::clock {
namespace {

// A text cut into runs of digits and runs of letters; every other character separates them.
struct Token
{
    QString text;
    bool number = false;
};

QList<Token> tokens(const QString& text)
{
    QList<Token> out;
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text.at(i);
        if (!c.isLetterOrNumber()) {
            ++i;
            continue;
        }
        const bool number = c.isDigit();
        qsizetype end = i;
        while (end < text.size() && text.at(end).isLetterOrNumber() && text.at(end).isDigit() == number)
            ++end;
        out.append({ text.mid(i, end - i), number });
        i = end;
    }
    return out;
}

} // namespace

std::optional<QTime> readTime(const QString& text, const QLocale& locale)
{
    // The form's own time text in its locale ("00 h 00 min 30 s", "12:00:30 VM.") reads back as
    // written, whatever its words.
    for (const QLocale::FormatType type : { QLocale::LongFormat, QLocale::ShortFormat }) {
        QString format = withoutZone(locale.timeFormat(type));
        format.replace(QChar(0x202F), QLatin1Char(' '));
        const QTime exact = locale.toTime(text.trimmed(), format);
        if (exact.isValid())
            return exact;
    }
    const QString simple = text.trimmed().toLower();
    if (simple == QLatin1String("noon"))
        return QTime(12, 0);
    if (simple == QLatin1String("midnight"))
        return QTime(0, 0);
    int half = 0; // 1 before noon, 2 after
    // The locale's own name of the half of the day, of more than one word ("e pasdites").
    QString core = simple;
    while (!core.isEmpty() && !core.back().isLetterOrNumber())
        core.chop(1);
    for (const auto& [name, which] : { std::pair(locale.amText(), 1), std::pair(locale.pmText(), 2) }) {
        QString word = name.trimmed().toLower();
        while (!word.isEmpty() && !word.back().isLetterOrNumber())
            word.chop(1);
        if (word.contains(QLatin1Char(' ')) && core.endsWith(word) && core.size() > word.size()) {
            half = which;
            core.chop(word.size());
            break;
        }
    }
    QList<Token> t = tokens(half == 0 ? simple : core);
    // "p.m." is two words, "p" and "m".
    if (t.size() >= 2 && !t.last().number && t.last().text == QLatin1String("m")
        && !t.at(t.size() - 2).number) {
        t[t.size() - 2].text += QLatin1Char('m');
        t.removeLast();
    }
    if (half == 0 && !t.isEmpty() && !t.last().number) {
        const QString word = t.last().text;
        const auto is = [&word](const QString& name) {
            return !name.isEmpty() && word.compare(name.trimmed(), Qt::CaseInsensitive) == 0;
        };
        if (word == QLatin1String("am") || is(locale.amText()))
            half = 1;
        else if (word == QLatin1String("pm") || is(locale.pmText()))
            half = 2;
        else
            return std::nullopt;
        t.removeLast();
    }
    if (t.isEmpty() || t.size() > 3)
        return std::nullopt;
    for (const Token& part : t) {
        if (!part.number || part.text.size() > 2)
            return std::nullopt;
    }
    // Hours alone need the half of the day ("2pm"); minutes and seconds are two digits each.
    if (t.size() == 1 && half == 0)
        return std::nullopt;
    for (qsizetype i = 1; i < t.size(); ++i) {
        if (t.at(i).text.size() != 2)
            return std::nullopt;
    }
    // The parts are separated by ':' (or '.'), never by blanks alone: "2 15" is no time.
    int hour = t.at(0).text.toInt();
    const int minute = t.size() > 1 ? t.at(1).text.toInt() : 0;
    const int second = t.size() > 2 ? t.at(2).text.toInt() : 0;
    if (half != 0) {
        if (hour < 1 || hour > 12)
            return std::nullopt;
        hour = hour % 12 + (half == 2 ? 12 : 0);
    }
    const QTime time(hour, minute, second);
    if (!time.isValid())
        return std::nullopt;
    return time;
}

std::optional<QTime> readTime(const QString& text)
{
    return readTime(text, locale());
}

} // namespace platform::clock
