#include "orderfile/orderfile.h"

#include "orderfile/filetext.h"
#include "orderfile/orderfields.h"

#include <algorithm>
#include <cstring>

namespace orderfile {
namespace {

// A field as the clerk knows it: its caption, or what it holds where two captions are the same;
// list entries are counted from 1 as they stand in the list.
struct Field
{
    const char* name;
    qsizetype entry = 0;
};

QString fieldName(Field field)
{
    QString name = QString::fromLatin1(field.name);
    if (field.entry > 0)
        name += QLatin1Char(' ') + QString::number(field.entry);
    return name;
}

// The file from the first line to the last, for a sink that measures it and one that writes it.
// A sink has text(value, field) for a value and its line end, number(value) and marker(text).
template <class Sink> void layOut(const OrderSnapshot& o, Sink& sink)
{
    // The free-text boxes give their line breaks as "\n"; each becomes a line end of the file.
    const auto multiLine = [&sink](QStringView value, Field field) {
        qsizetype from = 0;
        for (qsizetype at = value.indexOf(u'\n'); at >= 0; at = value.indexOf(u'\n', from)) {
            sink.text(value.mid(from, at - from), field);
            from = at + 1;
        }
        sink.text(value.mid(from), field);
    };
    const auto list = [&sink](const QStringList& entries, const char* name) {
        const qsizetype count = entries.size();
        for (qsizetype i = 0; i < count; ++i)
            sink.text(entries.at(i), Field { name, i + 1 });
    };

    bool inSections = false;
    for (const orderfields::Field* row : orderfields::fileFields()) {
        const orderfields::Field& f = *row;
        if (f.endMarker && !inSections) {
            sink.marker(orderfields::SectionsStart);
            inSections = true;
        }
        switch (f.kind) {
        case orderfields::Kind::Text:
        case orderfields::Kind::Caption:
        case orderfields::Kind::ComboText:
        case orderfields::Kind::Section:
            sink.text(o.*f.member.text, { f.shownAs });
            break;
        case orderfields::Kind::ListIndex:
        case orderfields::Kind::CheckValue:
            sink.number(static_cast<qint16>(o.*f.member.number));
            break;
        case orderfields::Kind::Occasion:
            if (!(o.*f.member.text).isEmpty())
                sink.text(o.*f.member.text, { f.shownAs });
            break;
        case orderfields::Kind::List:
            list(o.*f.member.list, f.shownAs);
            break;
        case orderfields::Kind::MultiLine:
            multiLine(o.*f.member.text, { f.shownAs });
            break;
        }
        if (f.endMarker)
            sink.marker(f.endMarker);
    }
}

// Every character Windows-1252 can hold is one UTF-16 unit and one byte, so the file's size is
// known before it is encoded.
class Measure final
{
public:
    void text(QStringView value, Field) { m_size += value.size() + 2; }
    void number(qint16 value) { m_size += numberLine(value).size() + 2; }
    void marker(const char* text) { m_size += qsizetype(std::strlen(text)) + 2; }
    qsizetype size() const { return m_size; }

private:
    qsizetype m_size = 0;
};

// The byte, or -1 for a unit that has none. A surrogate has none even as one half of a pair:
// Windows-1252 holds no character beyond the BMP. NUL has a byte, but no place in a text file:
// the programs that read order files would take it for the end of the line's text.
int windows1252Byte(char16_t unit)
{
    if (unit == 0)
        return -1;
    if (unit < 0x80)
        return unit;
    if (unit >= 0xA0 && unit <= 0xFF)
        return unit;
    for (int i = 0; i < 32; ++i) {
        if (charactersFrom80To9F[size_t(i)] == unit)
            return 0x80 + i;
    }
    return -1;
}

// The clerk sees a character beyond the BMP as one, so it is named by its whole code point; a
// surrogate without its partner is named by its own code.
char32_t codePointAt(QStringView value, qsizetype i)
{
    if (value[i].isHighSurrogate() && i + 1 < value.size() && value[i + 1].isLowSurrogate())
        return QChar::surrogateToUcs4(value[i], value[i + 1]);
    return value[i].unicode();
}

// Writes the measured file into one buffer; once a character cannot be encoded it stops.
class Write final
{
public:
    explicit Write(qsizetype size)
        : m_bytes(size, Qt::Uninitialized)
        , m_next(m_bytes.data())
    { }

    void text(QStringView value, Field field)
    {
        if (m_unencodable)
            return;
        // Through a local pointer: a byte written through m_next could be m_next itself to the
        // compiler, which would then store and reload it for every character.
        char* const out = m_next;
        const char16_t* const in = value.utf16();
        const qsizetype n = value.size();
        // Most text is ASCII, which is its own byte: it is copied first in a loop with no early end,
        // and looked up character by character only when something else is among it. Measured with
        // bench_orderfile, a save of 100,000 items takes 11.7 ms this way and 13.3 ms with the lookup
        // for every character (the durable floor: 7.2 ms).
        char16_t all = 0;
        for (qsizetype i = 0; i < n; ++i) {
            all |= in[i];
            out[i] = char(in[i]);
        }
        if (all >= 0x80 || std::find(in, in + n, u'\0') != in + n) {
            for (qsizetype i = 0; i < n; ++i) {
                const int byte = windows1252Byte(in[i]);
                if (byte < 0) {
                    m_unencodable = Unencodable { fieldName(field), codePointAt(value, i) };
                    return;
                }
                out[i] = char(byte);
            }
        }
        m_next += n;
        endLine();
    }

    void number(qint16 value) { append(numberLine(value)); }
    void marker(const char* text) { append(QByteArray::fromRawData(text, qsizetype(std::strlen(text)))); }

    Encoded finish()
    {
        if (m_unencodable)
            return Encoded { QByteArray(), m_unencodable };
        return Encoded { std::move(m_bytes), std::nullopt };
    }

private:
    void append(const QByteArray& line)
    {
        if (m_unencodable)
            return;
        std::memcpy(m_next, line.constData(), size_t(line.size()));
        m_next += line.size();
        endLine();
    }

    void endLine()
    {
        *m_next++ = '\r';
        *m_next++ = '\n';
    }

    QByteArray m_bytes;
    char* m_next;
    std::optional<Unencodable> m_unencodable;
};

} // namespace

QString fileName(const QDate& today, const QString& customer)
{
    return QString::number(today.month()) + QLatin1Char('.') + QString::number(today.day()) + customer
        + QLatin1String(".DAT");
}

std::optional<QChar> forbiddenNameCharacter(const QString& customer)
{
    for (const QChar c : customer) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.isNull())
            return c;
    }
    return std::nullopt;
}

Encoded encode(const OrderSnapshot& order)
{
    Measure measure;
    layOut(order, measure);
    Write write(measure.size());
    layOut(order, write);
    return write.finish();
}

} // namespace orderfile
