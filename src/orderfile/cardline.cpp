#include "orderfile/cardline.h"

#include "orderfile/cardnumbers.h"
#include "orderfile/filetext.h"
#include "orderfile/orderfields.h"
#include "orderfile/orderfile.h"

#include <QRegularExpression>

namespace orderfile {
namespace {

// The card line's place in the file: its row among the file's rows, each a single line before it.
qsizetype cardLineIndex()
{
    const QList<const orderfields::Field*>& rows = orderfields::fileFields();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (qstrcmp(rows.at(i)->control, "txtPAYccnumber") == 0)
            return i;
    }
    return -1;
}

} // namespace

WholeCardNumbers wholeCardNumbers(const QString& cardField)
{
    WholeCardNumbers out;
    for (const QString& digits : cardFieldNumbers(cardField)) {
        out.lastFours.append(digits.right(4));
        out.allValid = out.allValid && passesLuhn(digits);
    }
    return out;
}

std::optional<MaskedCardFile> withCardLineMasked(const QByteArray& file)
{
    const Decoded read = decode(file);
    if (!read.order)
        return std::nullopt;
    const WholeCardNumbers numbers = wholeCardNumbers(read.order->txtPAYccnumber);
    if (numbers.isEmpty())
        return std::nullopt;
    // Every line before the card line is a single one (the sender's texts), so the card line is
    // the one after that many line ends.
    const qsizetype index = cardLineIndex();
    qsizetype start = 0;
    for (qsizetype i = 0; i < index; ++i)
        start = file.indexOf("\r\n", start) + 2;
    const qsizetype end = file.indexOf("\r\n", start);
    QString line;
    for (qsizetype i = start; i < end; ++i)
        line += QChar(characterOf(static_cast<unsigned char>(file.at(i))));
    if (line != read.order->txtPAYccnumber)
        return std::nullopt;
    // The rule masks digits alone, each by "*": one byte for one byte.
    const QString masked = maskedCardField(line);
    MaskedCardFile out { file, numbers.lastFours };
    for (qsizetype i = 0; i < masked.size(); ++i) {
        if (masked.at(i) != line.at(i))
            out.bytes[start + i] = '*';
    }
    return out;
}

bool isMaskedWith(const QString& cardField, const QString& lastFour)
{
    return maskedLastFour(cardField) == lastFour;
}

std::optional<QString> maskedLastFour(const QString& cardField)
{
    if (!wholeCardNumbers(cardField).isEmpty())
        return std::nullopt;
    // The first four digits that follow a run of "*": the last four the mask left of a number.
    QString shown;
    bool masked = false;
    for (const QChar c : cardField) {
        if (c == QLatin1Char('*')) {
            masked = true;
            shown.clear();
        } else if (masked && c.isDigit()) {
            shown += c;
            if (shown.size() == 4)
                return shown;
        }
    }
    return std::nullopt;
}

} // namespace orderfile
