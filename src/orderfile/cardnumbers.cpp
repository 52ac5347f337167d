#include "orderfile/cardnumbers.h"

#include <QList>
#include <QStringList>

#include <algorithm>

namespace orderfile {
namespace {

constexpr qsizetype ShortestNumber = 13;
constexpr qsizetype LongestNumber = 19;
constexpr qsizetype NumberWithoutCheck = 16;
constexpr qsizetype ShownDigits = 4;
constexpr qsizetype JoiningSeparators = 3;

bool isSeparator(QChar c)
{
    return !c.isLetter() && !c.isDigit();
}

// The runs of digit groups in the text, each as the positions of its digits; with joining set,
// groups that stand apart by up to that many separators are one run.
QList<QList<qsizetype>> runsOf(const QString& text, qsizetype joining)
{
    QList<QList<qsizetype>> runs;
    qsizetype i = 0;
    while (i < text.size()) {
        if (!text.at(i).isDigit()) {
            ++i;
            continue;
        }
        QList<qsizetype> run;
        while (i < text.size() && text.at(i).isDigit()) {
            run.append(i++);
            qsizetype after = i;
            while (after < text.size() && after - i < joining && isSeparator(text.at(after)))
                ++after;
            if (after > i && after < text.size() && text.at(after).isDigit())
                i = after;
        }
        runs.append(run);
    }
    return runs;
}

QString digitsOf(const QString& text, const QList<qsizetype>& run, qsizetype from, qsizetype count)
{
    QString digits;
    for (qsizetype d = from; d < from + count; ++d)
        digits += text.at(run.at(d));
    return digits;
}

} // namespace

bool passesLuhn(QStringView digits)
{
    int sum = 0;
    bool twice = false;
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        int d = digits.at(i).digitValue();
        if (d < 0)
            return false;
        if (twice) {
            d *= 2;
            if (d > 9)
                d -= 9;
        }
        sum += d;
        twice = !twice;
    }
    return !digits.isEmpty() && sum % 10 == 0;
}

namespace {

// The card field's runs of 13 digits or more, each with the length of its card number.
struct FieldNumber
{
    QList<qsizetype> run;
    qsizetype length = 0;
};

QList<FieldNumber> fieldNumbersOf(const QString& text)
{
    const bool numberOnly = std::all_of(text.cbegin(), text.cend(), [](QChar c) { return !c.isLetter(); });
    QList<FieldNumber> out;
    for (const QList<qsizetype>& run : runsOf(text, numberOnly ? text.size() : JoiningSeparators)) {
        const qsizetype n = run.size();
        if (n < ShortestNumber)
            continue;
        qsizetype number = n;
        if (n > LongestNumber) {
            number = NumberWithoutCheck;
            for (qsizetype length = LongestNumber; length >= ShortestNumber; --length) {
                if (passesLuhn(digitsOf(text, run, 0, length))) {
                    number = length;
                    break;
                }
            }
        }
        out.append({ run, number });
    }
    return out;
}

} // namespace

QString maskedCardField(const QString& text)
{
    QString masked = text;
    for (const FieldNumber& f : fieldNumbersOf(text)) {
        // The whole run is masked (an expiry date after the number too), but for the number's last four.
        for (qsizetype d = 0; d < f.run.size(); ++d) {
            if (d < f.length - ShownDigits || d >= f.length)
                masked[f.run.at(d)] = QLatin1Char('*');
        }
    }
    return masked;
}

QStringList cardFieldNumbers(const QString& text)
{
    QStringList out;
    for (const FieldNumber& f : fieldNumbersOf(text))
        out.append(digitsOf(text, f.run, 0, f.length));
    return out;
}

QString maskedCardNumbers(const QString& text)
{
    // Every window that passes is masked, so that a number found inside a longer one (a phone
    // before it in the same run) still shows no more than its last four.
    QString masked = text;
    for (const QList<qsizetype>& run : runsOf(text, JoiningSeparators)) {
        for (qsizetype from = 0; from + ShortestNumber <= run.size(); ++from) {
            const qsizetype longest = std::min(LongestNumber, run.size() - from);
            for (qsizetype length = ShortestNumber; length <= longest; ++length) {
                if (passesLuhn(digitsOf(text, run, from, length))) {
                    for (qsizetype d = from; d < from + length - ShownDigits; ++d)
                        masked[run.at(d)] = QLatin1Char('*');
                }
            }
        }
    }
    return masked;
}

} // namespace orderfile
