// The order file read back into the order it was written from, through the rows of the order
// file in the table of fields. The rows before the sections take one line each, the card
// occasion's only when an occasion is chosen, so the start of the sections has two places, one
// line apart. From there a section runs up to its closing marker; but a value may equal a marker
// text (the writer keeps values as they are), so the reader does not stop at the first marker
// it meets: it takes every way of reading the file that the writer could have produced (both
// item lists as long as each other, the card text and the other description one line or more,
// the special instructions and the directions one line each) and accepts the file only when
// there is exactly one.
#include "orderfile/orderfile.h"

#include "orderfile/filetext.h"
#include "orderfile/orderfields.h"
#include "orderfile/shopwords.h"

#include <QList>

namespace orderfile {

QString textOf(QByteArrayView line)
{
    QString text(line.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (qsizetype i = 0; i < line.size(); ++i)
        out[i] = QChar(characterOf(uchar(line[i])));
    return text;
}

void appendUtf8(QByteArray& out, QByteArrayView line)
{
    const qsizetype start = out.size();
    // At most three bytes a character (the euro sign and the other characters from 0x80 to 0x9F).
    out.resize(start + 3 * line.size());
    char* at = out.data() + start;
    for (const char byte : line) {
        const char16_t c = characterOf(uchar(byte));
        if (c < 0x80) {
            *at++ = char(c);
        } else if (c < 0x800) {
            *at++ = char(0xC0 | (c >> 6));
            *at++ = char(0x80 | (c & 0x3F));
        } else {
            *at++ = char(0xE0 | (c >> 12));
            *at++ = char(0x80 | ((c >> 6) & 0x3F));
            *at++ = char(0x80 | (c & 0x3F));
        }
    }
    out.truncate(at - out.constData());
}

QByteArrayView Decoded::line(QString OrderSnapshot::*member) const
{
    for (const FieldLine& l : lines) {
        if (l.member == member)
            return l.line;
    }
    return {};
}

namespace {

using orderfields::Kind;

// A single-line text box holds no more characters than this (QLineEdit's limit); a longer line
// would be cut without a word.
constexpr qsizetype MaxBoxText = 32767;

QString quoted(const char* text)
{
    return QLatin1Char('"') + QLatin1String(text) + QLatin1Char('"');
}

// A line as the message shows it: its start, quoted, and what it is when that says more.
QString shown(QByteArrayView line)
{
    if (line.isEmpty())
        return QStringLiteral("an empty line");
    constexpr qsizetype Shown = 60;
    QString text = textOf(line.first(std::min(line.size(), Shown)));
    for (QChar& c : text) {
        if (c.unicode() == 0 || !c.isPrint())
            c = QLatin1Char('?');
    }
    if (line.size() > Shown)
        text += QStringLiteral("...");
    return QLatin1Char('"') + text + QLatin1Char('"');
}

bool isOccasion(QByteArrayView line)
{
    return shopwords::isOccasion(textOf(line));
}

// The file's lines, without their CR LF.
using Lines = QList<QByteArrayView>;

// Where the rows before the sections stand in the file.
struct HeaderLayout
{
    // The lines before the sections' start without the card occasion line.
    qsizetype lines = 0;
    // The index of the card occasion line, when there is one.
    qsizetype occasion = -1;
};

const HeaderLayout& headerLayout()
{
    static const HeaderLayout layout = [] {
        HeaderLayout l;
        for (const orderfields::Field* f : orderfields::fileFields()) {
            if (f->endMarker)
                break;
            if (f->kind == Kind::Occasion)
                l.occasion = l.lines;
            else
                ++l.lines;
        }
        Q_ASSERT(l.occasion >= 0);
        return l;
    }();
    return layout;
}

// A line's number as the messages give it, counted from 1.
QString lineNumber(qsizetype index)
{
    return QString::number(index + 1);
}

class Reader final
{
public:
    Reader(const QByteArray& bytes, Keep keep)
        : m_bytes(bytes)
        , m_keep(keep)
    { }

    Decoded read()
    {
        if (m_bytes.size() > MaxFileSize)
            return fail(0, QStringLiteral("an order file of at most 16 MiB"),
                QStringLiteral("a file of %1 bytes").arg(m_bytes.size()));
        if (!splitLines())
            return failed(m_error);
        if (m_lines.isEmpty())
            return fail(0, QStringLiteral("the lines of an order"), QStringLiteral("an empty file"));

        // The layouts the start of the sections allows; each is read whole.
        QList<OrderSnapshot> orders;
        QList<DecodeError> errors;
        QList<qsizetype> itemCounts;
        Decoded read;
        for (const bool withOccasion : { true, false }) {
            if (!layoutPossible(withOccasion))
                continue;
            OrderSnapshot order;
            m_fieldLines.clear();
            if (!readHeader(withOccasion, order) || !readSections(headerLines(withOccasion) + 1, order)) {
                errors.append(m_error);
                continue;
            }
            orders.append(order);
            itemCounts.append(m_items);
            read.lines = m_fieldLines;
            read.firstItem = m_firstItem;
        }
        if (orders.size() == 2) {
            const HeaderLayout& h = headerLayout();
            return fail(h.lines + 1,
                QStringLiteral("the line %1 once, at line %2 after a card occasion at line %3, or at "
                               "line %4 without one")
                    .arg(quoted(orderfields::SectionsStart), lineNumber(h.lines + 1), lineNumber(h.occasion),
                        lineNumber(h.lines)),
                QStringLiteral("it at line %1 and at line %2, with %3 at line %4: the file can be read "
                               "with and without a card occasion, as two different orders")
                    .arg(lineNumber(h.lines), lineNumber(h.lines + 1), shown(m_lines.at(h.occasion)),
                        lineNumber(h.occasion)));
        }
        if (orders.size() == 1) {
            read.order = orders.constFirst();
            read.itemCount = itemCounts.constFirst();
            return read;
        }
        if (!errors.isEmpty())
            return failed(errors.constFirst());
        return layoutError();
    }

private:
    static Decoded failed(const DecodeError& error)
    {
        Decoded d;
        d.error = error;
        return d;
    }

    Decoded fail(qsizetype line, const QString& expected, const QString& found)
    {
        setError(line, expected, found);
        return failed(m_error);
    }

    bool setError(qsizetype line, const QString& expected, const QString& found)
    {
        m_error = DecodeError { line, expected, found };
        return false;
    }

    // Every line ends with CR LF and holds bytes Windows-1252 defines, NUL aside.
    bool splitLines()
    {
        const char* const data = m_bytes.constData();
        const qsizetype size = m_bytes.size();
        qsizetype start = 0;
        for (qsizetype i = 0; i < size; ++i) {
            const uchar c = uchar(data[i]);
            if (c == '\r') {
                if (i + 1 < size && data[i + 1] == '\n') {
                    m_lines.append(QByteArrayView(data + start, i - start));
                    start = i + 2;
                    ++i;
                    continue;
                }
                return setError(m_lines.size() + 1, QStringLiteral("CR LF at the end of the line"),
                    i + 1 < size ? QStringLiteral("a carriage return (CR) without a line feed after it")
                                 : QStringLiteral("a carriage return (CR) as the file's last byte: the file "
                                                  "is cut short"));
            }
            if (c == '\n') {
                return setError(m_lines.size() + 1, QStringLiteral("CR LF at the end of the line"),
                    QStringLiteral(
                        "a line feed (LF) alone: the program ends every line with CR LF, so another "
                        "program has changed the file since (a text editor that saves lines "
                        "with LF alone does, or a copy made as text); the order in it may "
                        "differ from the one saved"));
            }
            if (!isTextByte(c)) {
                return setError(m_lines.size() + 1, QStringLiteral("text in Windows-1252"),
                    QStringLiteral("the byte 0x%1 at character %2, which Windows-1252 does not define as "
                                   "a character of text")
                        .arg(uint(c), 2, 16, QLatin1Char('0'))
                        .arg(i - start + 1));
            }
        }
        if (start != size) {
            return setError(m_lines.size() + 1, QStringLiteral("CR LF at the end of the last line"),
                QStringLiteral("the end of the file without it: the file is cut short"));
        }
        return true;
    }

    // The lines before the sections' start.
    static qsizetype headerLines(bool withOccasion) { return headerLayout().lines + (withOccasion ? 1 : 0); }

    bool lineIs(qsizetype index, const char* text) const
    {
        return index >= 0 && index < m_lines.size() && m_lines.at(index) == QByteArrayView(text);
    }

    bool layoutPossible(bool withOccasion) const
    {
        const qsizetype start = headerLines(withOccasion);
        if (!lineIs(start, orderfields::SectionsStart))
            return false;
        return !withOccasion || isOccasion(m_lines.at(headerLayout().occasion));
    }

    // Neither layout: the start of the sections is not where either puts it.
    Decoded layoutError()
    {
        const HeaderLayout& h = headerLayout();
        const QString marker = quoted(orderfields::SectionsStart);
        const QString without = lineNumber(h.lines);
        const QString with = lineNumber(h.lines + 1);
        const QString occasion = lineNumber(h.occasion);
        if (m_lines.size() < h.lines + 1) {
            return fail(m_lines.size() + 1,
                QStringLiteral("the line %1 at line %2 or %3").arg(marker, without, with),
                QStringLiteral("the end of the file after %1 lines: the file is cut short")
                    .arg(m_lines.size()));
        }
        if (lineIs(h.lines + 1, orderfields::SectionsStart)) {
            return fail(h.occasion + 1,
                QStringLiteral("the card occasion, %1 to %2, since the line %3 stands at line %4")
                    .arg(QLatin1String(shopwords::occasions().constFirst().option),
                        QLatin1String(shopwords::occasions().constLast().option), marker, with),
                shown(m_lines.at(h.occasion)));
        }
        if (m_lines.size() > h.lines + 1 && isOccasion(m_lines.at(h.occasion))) {
            return fail(h.lines + 2,
                QStringLiteral("the line %1, after the card occasion at line %2").arg(marker, occasion),
                shown(m_lines.at(h.lines + 1)));
        }
        return fail(h.lines + 1,
            QStringLiteral("the line %1 (or at line %2, after a card occasion at line %3)")
                .arg(marker, with, occasion),
            shown(m_lines.at(h.lines)));
    }

    // A text field's line: its text, or in a summary the line itself.
    void setText(const orderfields::Field& f, OrderSnapshot& o, QByteArrayView line)
    {
        if (m_keep == Keep::Summary)
            m_fieldLines.append(FieldLine { f.member.text, line });
        else
            o.*f.member.text = textOf(line);
    }

    bool boxText(qsizetype index, const orderfields::Field& f, OrderSnapshot& o)
    {
        const QByteArrayView line = m_lines.at(index);
        if (line.size() > MaxBoxText) {
            return setError(index + 1,
                QStringLiteral("the field \"%1\", at most %2 characters (as many as its box holds)")
                    .arg(QLatin1String(f.shownAs))
                    .arg(MaxBoxText),
                QStringLiteral("%1 characters").arg(line.size()));
        }
        setText(f, o, line);
        return true;
    }

    bool number(qsizetype index, const orderfields::Field& f, int low, int high, int& into)
    {
        const QByteArrayView line = m_lines.at(index);
        for (int value = low; value <= high; ++value) {
            if (isNumberLine(line, value)) {
                into = value;
                return true;
            }
        }
        const QString field = QLatin1String(f.shownAs);
        const QString expected = f.kind == Kind::CheckValue
            ? QStringLiteral("the field \"%1\", \" 0 \" (not ticked) or \" 1 \" (ticked)").arg(field)
            : QStringLiteral("the field \"%1\", a number from %2 to %3 written as the program writes it "
                             "(\" 2 \", \"-1 \")")
                  .arg(field)
                  .arg(low)
                  .arg(high);
        return setError(index + 1, expected, shown(line));
    }

    bool readHeader(bool withOccasion, OrderSnapshot& o)
    {
        qsizetype index = 0;
        for (const orderfields::Field* row : orderfields::fileFields()) {
            const orderfields::Field& f = *row;
            if (f.endMarker)
                break;
            switch (f.kind) {
            case Kind::Text:
            case Kind::ComboText:
            case Kind::Section:
                if (!boxText(index, f, o))
                    return false;
                break;
            case Kind::Caption:
                setText(f, o, m_lines.at(index));
                break;
            case Kind::ListIndex:
                if (!number(index, f, -1, int(shopwords::contactTypes().size()) - 1, o.*f.member.number))
                    return false;
                break;
            case Kind::CheckValue:
                if (!number(index, f, 0, 1, o.*f.member.number))
                    return false;
                break;
            case Kind::Occasion:
                if (!withOccasion)
                    continue;
                setText(f, o, m_lines.at(index));
                break;
            case Kind::List:
            case Kind::MultiLine:
                break;
            }
            ++index;
        }
        return true;
    }

    // The fields from the sections' start to the end, with their closing markers, in file order.
    static QList<const orderfields::Field*> sectionFields()
    {
        QList<const orderfields::Field*> out;
        for (const orderfields::Field* f : orderfields::fileFields()) {
            if (f->endMarker)
                out.append(f);
        }
        return out;
    }

    QString section(qsizetype from, qsizetype to) const
    {
        QString text;
        for (qsizetype i = from; i < to; ++i) {
            if (i > from)
                text += QLatin1Char('\n');
            text += textOf(m_lines.at(i));
        }
        return text;
    }

    QStringList entries(qsizetype from, qsizetype to) const
    {
        QStringList out;
        out.reserve(to - from);
        for (qsizetype i = from; i < to; ++i)
            out.append(textOf(m_lines.at(i)));
        return out;
    }

    // The sections from the line after their start (index first) to the end of the file. The two
    // lists, the two multi-line texts and the two single-line sections come in that order; the
    // single-line ones fix the last four lines, the lists' equal length fixes where they end, and
    // the card text ends at one of the card markers between them. A reading is a list end with a
    // card end after it; the readings are counted, not listed, and only as far as a second one, so
    // that a file of marker lines takes no more time or memory than any other file of its size.
    bool readSections(qsizetype first, OrderSnapshot& o)
    {
        const QList<const orderfields::Field*> s = sectionFields();
        Q_ASSERT(s.size() == 6 && s[0]->kind == Kind::List && s[1]->kind == Kind::List
            && s[2]->kind == Kind::MultiLine && s[3]->kind == Kind::MultiLine && s[4]->kind == Kind::Section
            && s[5]->kind == Kind::Section);
        const qsizetype last = m_lines.size() - 1;
        const qsizetype otherEnd = last - 4;
        // The list ends with a card end after them, the first two, and how many (up to two) card
        // ends follow the first of them.
        QList<qsizetype> listEnds;
        qsizetype cardEnds[2] = { -1, -1 };
        int cardsAfterFirst = 0;
        int readings = 0;
        if (otherEnd >= first + 4 && lineIs(last, s[5]->endMarker) && lineIs(last - 2, s[4]->endMarker)
            && lineIs(otherEnd, s[3]->endMarker)) {
            // The card ends from the back, so that the last one after any list end is known at once.
            qsizetype lastCardEnd = -1;
            for (qsizetype c = otherEnd - 2; c > first + 2 && lastCardEnd < 0; --c) {
                if (lineIs(c, s[2]->endMarker))
                    lastCardEnd = c;
            }
            for (qsizetype k = 0; first + 2 * k + 1 <= otherEnd - 4 && readings < 2; ++k) {
                const qsizetype pricesEnd = first + 2 * k + 1;
                if (pricesEnd + 2 > lastCardEnd)
                    break;
                if (!lineIs(first + k, s[0]->endMarker) || !lineIs(pricesEnd, s[1]->endMarker))
                    continue;
                listEnds.append(k);
                if (listEnds.size() > 1) {
                    ++readings;
                    continue;
                }
                for (qsizetype c = pricesEnd + 2; c <= otherEnd - 2 && cardsAfterFirst < 2; ++c) {
                    if (lineIs(c, s[2]->endMarker))
                        cardEnds[cardsAfterFirst++] = c;
                }
                readings += cardsAfterFirst;
            }
        }
        // No reading at all: the reading up to each first marker says where the file goes wrong.
        if (readings == 0) {
            if (readInOrder(first))
                setError(0, QStringLiteral("an order file"), QStringLiteral("a file that is not one"));
            return false;
        }
        if (readings > 1)
            return ambiguous(listEnds, cardEnds, first);

        const qsizetype items = listEnds.constFirst();
        const qsizetype pricesEnd = first + 2 * items + 1;
        m_items = items;
        // A summary makes no text of what it does not keep; the lines were checked all the same.
        if (m_keep == Keep::Summary) {
            m_firstItem = items > 0 ? m_lines.at(first) : QByteArrayView();
        } else {
            o.*s[0]->member.list = entries(first, first + items);
            o.*s[1]->member.list = entries(first + items + 1, pricesEnd);
            o.*s[2]->member.text = section(pricesEnd + 1, cardEnds[0]);
            o.*s[3]->member.text = section(cardEnds[0] + 1, otherEnd);
        }
        return boxText(last - 3, *s[4], o) && boxText(last - 1, *s[5], o);
    }

    // More than one way: where the markers stand that could each close the same section.
    bool ambiguous(const QList<qsizetype>& listEnds, const qsizetype (&cardEnds)[2], qsizetype first)
    {
        const QList<const orderfields::Field*> s = sectionFields();
        if (listEnds.size() > 1) {
            const qsizetype a = first + listEnds.at(0);
            const qsizetype b = first + listEnds.at(1);
            return setError(a + 1,
                QStringLiteral("the one line %1 that closes the item descriptions")
                    .arg(quoted(s[0]->endMarker)),
                QStringLiteral("it at lines %1 and %2, each with as many prices after it: an item equal to "
                               "a marker line makes the file readable as two different orders")
                    .arg(a + 1)
                    .arg(b + 1));
        }
        return setError(cardEnds[0] + 1,
            QStringLiteral("the one line %1 that closes the card text").arg(quoted(s[2]->endMarker)),
            QStringLiteral("it at lines %1 and %2: a line of the card text or of the other description "
                           "equal to that marker makes the file readable as two different orders")
                .arg(cardEnds[0] + 1)
                .arg(cardEnds[1] + 1));
    }

    // The sections read as a reader reading up to each first marker would, stricter still (a
    // later section's marker before the one awaited counts as a missing marker): where that
    // fails is what the clerk is told about.
    bool readInOrder(qsizetype first)
    {
        const QList<const orderfields::Field*> s = sectionFields();
        const qsizetype count = m_lines.size();
        const auto findMarker = [&](qsizetype from, qsizetype m, qsizetype& at) {
            for (qsizetype i = from; i < count; ++i) {
                if (lineIs(i, s[m]->endMarker)) {
                    at = i;
                    return true;
                }
                // A later section's marker before this one's: this one is missing.
                for (qsizetype later = m + 1; later < s.size(); ++later) {
                    if (lineIs(i, s[later]->endMarker)) {
                        return setError(i + 1,
                            QStringLiteral("the line %1 that closes the section \"%2\" before it")
                                .arg(quoted(s[m]->endMarker), QLatin1String(s[m]->shownAs)),
                            shown(m_lines.at(i)));
                    }
                }
            }
            return setError(count + 1,
                QStringLiteral("the line %1 that closes the section \"%2\"")
                    .arg(quoted(s[m]->endMarker), QLatin1String(s[m]->shownAs)),
                QStringLiteral("the end of the file after %1 lines: the file is cut short").arg(count));
        };

        qsizetype descriptionsEnd = 0, pricesEnd = 0;
        if (!findMarker(first, 0, descriptionsEnd) || !findMarker(descriptionsEnd + 1, 1, pricesEnd))
            return false;
        const qsizetype descriptions = descriptionsEnd - first;
        const qsizetype prices = pricesEnd - descriptionsEnd - 1;
        if (descriptions != prices) {
            return setError(pricesEnd + 1,
                QStringLiteral("as many prices as item descriptions (%1, lines %2 to %3), since each item "
                               "is added with its price")
                    .arg(descriptions)
                    .arg(first + 1)
                    .arg(descriptionsEnd),
                QStringLiteral("%1 prices before %2").arg(prices).arg(quoted(s[1]->endMarker)));
        }
        qsizetype at = pricesEnd;
        for (qsizetype m = 2; m < s.size(); ++m) {
            const bool singleLine = s[m]->kind == Kind::Section;
            if (at + 1 < count && lineIs(at + 1, s[m]->endMarker)) {
                return setError(at + 2,
                    QStringLiteral(
                        "a line of the section \"%1\" before its closing line (an empty text is one "
                        "empty line)")
                        .arg(QLatin1String(s[m]->shownAs)),
                    shown(m_lines.at(at + 1)));
            }
            qsizetype end = 0;
            if (singleLine) {
                end = at + 2;
                if (end >= count || !lineIs(end, s[m]->endMarker)) {
                    return setError(end + 1,
                        QStringLiteral("the line %1: the section \"%2\" is one line")
                            .arg(quoted(s[m]->endMarker), QLatin1String(s[m]->shownAs)),
                        end < count ? shown(m_lines.at(end))
                                    : QStringLiteral("the end of the file: the file is cut short"));
                }
            } else if (!findMarker(at + 1, m, end)) {
                return false;
            }
            at = end;
        }
        if (at != count - 1) {
            return setError(at + 2,
                QStringLiteral("the end of the file after the line %1").arg(quoted(s.last()->endMarker)),
                shown(m_lines.at(at + 1)));
        }
        return true;
    }

    const QByteArray& m_bytes;
    const Keep m_keep;
    qsizetype m_items = 0;
    Lines m_lines;
    // A summary's lines, of the layout being read.
    QVarLengthArray<FieldLine, 48> m_fieldLines;
    QByteArrayView m_firstItem;
    DecodeError m_error;
};

} // namespace

Decoded decode(const QByteArray& bytes, Keep keep)
{
    Decoded decoded = Reader(bytes, keep).read();
    // The file holds the contact type by its position alone; its text is what the form's list
    // shows there, so that an order read from its file prints as it does from the form.
    if (decoded.order) {
        const int position = decoded.order->cmbcontacttypeListIndex;
        decoded.order->cmbcontacttypeText
            = position < 0 ? shopwords::contactTypePlaceholder() : shopwords::contactType(position);
    }
    return decoded;
}

} // namespace orderfile
