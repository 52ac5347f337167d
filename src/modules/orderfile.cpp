#include "modules/orderfile.h"

#include <QStringEncoder>

#include <cstdint>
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

QByteArray numberText(qint16 value)
{
    // Zero and positive values stand between two blanks, negative ones after their sign.
    return value >= 0 ? ' ' + QByteArray::number(value) + ' ' : QByteArray::number(value) + ' ';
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

    sink.text(o.txtSENDate, { "Date" });
    sink.text(o.txtSENTime, { "Time" });
    sink.text(o.txtSENCustomer, { "Customer" });
    sink.text(o.txtSENAddress, { "Customer address" });
    sink.text(o.txtSENCity, { "Customer city" });
    sink.text(o.txtSENState, { "Customer state/province" });
    sink.text(o.txtSENZip, { "Customer zip" });
    sink.text(o.txtSENHomePH, { "Customer home phone" });
    sink.text(o.txtSENWorkPH, { "Customer work phone" });
    sink.text(o.txtPAYccnumber, { "Card Number/ House Account/ Check Number" });
    sink.text(o.txtPAYexpdate, { "EXP. Date" });
    sink.text(o.cmbPAYWireText, { "Wire type" });
    sink.text(o.txtPAYFloristName, { "Florist Name" });
    sink.text(o.txtPAYFloristCity, { "Florist City" });
    sink.text(o.txtPAYFloristPH, { "Florist Phone" });
    sink.text(o.txtPAYPersonSpoke, { "Person Spoken to" });
    sink.text(o.txtPAYFloristNumber, { "Florist Number" });
    sink.number(static_cast<qint16>(o.cmbcontacttypeListIndex));
    if (!o.occasion.isEmpty())
        sink.text(o.occasion, { "Card occasion" });
    sink.text(o.txtDELDevliverto, { "Deliver to" });
    sink.text(o.txtDELAddress, { "Delivery address" });
    sink.text(o.txtDELCity, { "Delivery city" });
    sink.text(o.txtDELState, { "Delivery state/province" });
    sink.text(o.txtDELZip, { "Delivery zip" });
    sink.text(o.txtDELHomePH, { "Delivery home phone" });
    sink.text(o.txtDELWorkPH, { "Delivery work phone" });
    sink.text(o.txtDELDTime, { "Delivery Time" });
    sink.text(o.txtDELDDate, { "Delivery Date" });
    sink.number(static_cast<qint16>(o.chkADDDiscountValue));
    sink.text(o.txtADDDiscount, { "Discount amount" });
    sink.text(o.txtADDdeliverycharge, { "Delivery charge" });
    sink.text(o.txtADDRelaycharge, { "Wire charge" });
    sink.text(o.lblADDSubtotalresultCaption, { "Subtotal" });
    sink.number(static_cast<qint16>(o.chkADDtaxfreeValue));
    sink.text(o.lblADDTaxresultCaption, { "Tax" });
    sink.text(o.txtADDTotal, { "Total" });

    sink.marker(" ***STARTING MULTI LISTING***");
    list(o.List1, "Item description");
    sink.marker("***END LIST1***");
    list(o.List2, "Item price");
    sink.marker("***END LIST2***");
    multiLine(o.txtCARCard, { "Encloser Card" });
    sink.marker("***END CARD***");
    multiLine(o.txtCAROther, { "Other description" });
    sink.marker("***END OTHER DESCRIPTION***");
    sink.text(o.txtDELSpecial, { "Special Instructions" });
    sink.marker("***END SPECIAL***");
    sink.text(o.txtDELDirections, { "Directions" });
    sink.marker("***END DIRECTIONS***");
}

// Every character Windows-1252 can hold is one UTF-16 unit and one byte, so the file's size is
// known before it is encoded.
class Measure final
{
public:
    void text(QStringView value, Field) { m_size += value.size() + 2; }
    void number(qint16 value) { m_size += numberText(value).size() + 2; }
    void marker(const char* text) { m_size += qsizetype(std::strlen(text)) + 2; }
    qsizetype size() const { return m_size; }

private:
    qsizetype m_size = 0;
};

// ASCII and U+00A0 to U+00FF have the same byte in Windows-1252 as their code; the rest, U+0080
// to U+009F among them (where Windows-1252 keeps the euro sign and the curly quotes), needs the
// ICU encoder.
constexpr bool sameByte(char16_t c)
{
    return c < 0x80 || (c >= 0xA0 && c <= 0xFF);
}

// The compiler's vector types (GCC and Clang) put a block in one register on any processor.
using Units8 = std::uint16_t __attribute__((vector_size(16)));
using Bytes8 = std::uint8_t __attribute__((vector_size(8)));
using Mask8 = std::int16_t __attribute__((vector_size(16)));
using Units4 = std::uint16_t __attribute__((vector_size(8)));
using Bytes4 = std::uint8_t __attribute__((vector_size(4)));
using Mask4 = std::int16_t __attribute__((vector_size(8)));

// For n of at least one block: copies blocks of units as bytes, the last block of the value
// overlapping the one before, and says whether every unit had its own code as its byte.
template <class Units, class Bytes, class Mask> bool copyBlocks(char* out, const char16_t* in, qsizetype n)
{
    constexpr qsizetype lanes = sizeof(Bytes);
    Mask other {};
    const auto copy = [&](qsizetype at) {
        Units units;
        std::memcpy(&units, in + at, sizeof units);
        const Bytes bytes = __builtin_convertvector(units, Bytes);
        std::memcpy(out + at, &bytes, sizeof bytes);
        other |= (units >= 0x80) & (units - 0xA0 > 0x5F);
    };
    for (qsizetype i = 0; i + lanes < n; i += lanes)
        copy(i);
    copy(n - lanes);
    std::uint64_t words[(sizeof other + 7) / 8] = {};
    std::memcpy(words, &other, sizeof other);
    std::uint64_t any = 0;
    for (const std::uint64_t word : words)
        any |= word;
    return any == 0;
}

// Copies the units as bytes and says whether each of them had its own code as its byte. Blocks of
// units go at once, so that a whole order of plain text is encoded at memory speed.
bool copySameBytes(char* out, const char16_t* in, qsizetype n)
{
    if (n >= 8)
        return copyBlocks<Units8, Bytes8, Mask8>(out, in, n);
    if (n >= 4)
        return copyBlocks<Units4, Bytes4, Mask4>(out, in, n);
    bool same = true;
    for (qsizetype i = 0; i < n; ++i) {
        out[i] = static_cast<char>(in[i]);
        same &= sameByte(in[i]);
    }
    return same;
}

// Only when the file cannot be written: which character of the value it is, as a whole code point.
char32_t firstUnencodable(QStringView value)
{
    const qsizetype n = value.size();
    for (qsizetype i = 0; i < n; ++i) {
        const qsizetype width
            = value[i].isHighSurrogate() && i + 1 < n && value[i + 1].isLowSurrogate() ? 2 : 1;
        const QStringView one = value.mid(i, width);
        if (!sameByte(one.front().unicode())) {
            QStringEncoder encoder("windows-1252", QStringConverter::Flag::Stateless);
            const QByteArray bytes = encoder.encode(one);
            if (!encoder.isValid() || encoder.hasError())
                return width == 2 ? QChar::surrogateToUcs4(one[0], one[1]) : one[0].unicode();
        }
        i += width - 1;
    }
    return 0;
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
        if (!copySameBytes(m_next, value.utf16(), value.size()) && !encodeWithIcu(value)) {
            m_unencodable = Unencodable { fieldName(field), firstUnencodable(value) };
            return;
        }
        m_next += value.size();
        endLine();
    }

    void number(qint16 value) { append(numberText(value)); }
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

    bool encodeWithIcu(QStringView value)
    {
        // Stateless: each value is converted to its end, so a lone surrogate at the end of one is
        // an error there instead of being held back and joined with the next value.
        if (!m_encoder)
            m_encoder.emplace("windows-1252", QStringConverter::Flag::Stateless);
        if (!m_encoder->isValid())
            return false;
        const QByteArray bytes = m_encoder->encode(value);
        if (m_encoder->hasError() || bytes.size() != value.size())
            return false;
        std::memcpy(m_next, bytes.constData(), size_t(bytes.size()));
        return true;
    }

    QByteArray m_bytes;
    char* m_next;
    std::optional<QStringEncoder> m_encoder;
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
