#include "modules/orderfile.h"

#include <QStringEncoder>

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

// ASCII and U+00A0 to U+00FF have the same byte in Windows-1252 as their code, so almost every
// order is converted without the ICU encoder; the rest, U+0080 to U+009F among them (where
// Windows-1252 keeps the euro sign and the curly quotes), goes through it.
constexpr bool sameByte(char16_t c)
{
    return c < 0x80 || (c >= 0xA0 && c <= 0xFF);
}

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

// Builds the whole file in one buffer; once a character cannot be encoded it stops adding.
class FileBuilder final
{
public:
    explicit FileBuilder(qsizetype expectedSize) { m_bytes.reserve(expectedSize); }

    void textLine(QStringView value, Field field)
    {
        append(value, field);
        endLine();
    }

    // The free-text boxes give their line breaks as "\n"; each becomes a line end of the file.
    void multiLineText(QStringView value, Field field)
    {
        qsizetype from = 0;
        for (qsizetype at = value.indexOf(QLatin1Char('\n')); at >= 0;
             at = value.indexOf(QLatin1Char('\n'), from)) {
            textLine(value.mid(from, at - from), field);
            from = at + 1;
        }
        textLine(value.mid(from), field);
    }

    void numberLine(qint16 value)
    {
        if (value >= 0)
            m_bytes.append(' ');
        m_bytes.append(QByteArray::number(value));
        m_bytes.append(' ');
        endLine();
    }

    void markerLine(const char* marker)
    {
        m_bytes.append(marker);
        endLine();
    }

    void listLines(const QStringList& entries, const char* name)
    {
        const qsizetype count = entries.size();
        for (qsizetype i = 0; i < count && !m_unencodable; ++i)
            textLine(entries.at(i), Field { name, i + 1 });
    }

    Encoded finish()
    {
        if (m_unencodable)
            return Encoded { QByteArray(), m_unencodable };
        return Encoded { std::move(m_bytes), std::nullopt };
    }

private:
    void endLine() { m_bytes.append("\r\n", 2); }

    void append(QStringView value, Field field)
    {
        if (m_unencodable)
            return;
        const qsizetype start = m_bytes.size();
        const qsizetype n = value.size();
        m_bytes.resize(start + n);
        char* out = m_bytes.data() + start;
        const char16_t* in = value.utf16();
        bool allSame = true;
        for (qsizetype i = 0; i < n; ++i) {
            out[i] = static_cast<char>(in[i]);
            allSame &= sameByte(in[i]);
        }
        if (!allSame) {
            m_bytes.truncate(start);
            appendEncoded(value, field);
        }
    }

    void appendEncoded(QStringView value, Field field)
    {
        // Stateless: each value is converted to its end, so a lone surrogate at the end of one is
        // an error there instead of being held back and joined with the next value.
        if (!m_encoder)
            m_encoder.emplace("windows-1252", QStringConverter::Flag::Stateless);
        const QByteArray bytes = m_encoder->isValid() ? QByteArray(m_encoder->encode(value)) : QByteArray();
        if (!m_encoder->isValid() || m_encoder->hasError()) {
            m_unencodable = Unencodable { fieldName(field), firstUnencodable(value) };
            return;
        }
        m_bytes.append(bytes);
    }

    QByteArray m_bytes;
    std::optional<QStringEncoder> m_encoder;
    std::optional<Unencodable> m_unencodable;
};

qsizetype listSize(const QStringList& entries)
{
    qsizetype size = 0;
    for (const QString& entry : entries)
        size += entry.size() + 2;
    return size;
}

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

Encoded encode(const OrderSnapshot& o)
{
    // The lists exactly, the rest roughly; the buffer still grows for very long single-line texts.
    const qsizetype fixedPart = 1024 + o.txtCARCard.size() * 2 + o.txtCAROther.size() * 2
        + o.txtDELSpecial.size() + o.txtDELDirections.size();
    FileBuilder file(fixedPart + listSize(o.List1) + listSize(o.List2));

    file.textLine(o.txtSENDate, { "Date" });
    file.textLine(o.txtSENTime, { "Time" });
    file.textLine(o.txtSENCustomer, { "Customer" });
    file.textLine(o.txtSENAddress, { "Customer address" });
    file.textLine(o.txtSENCity, { "Customer city" });
    file.textLine(o.txtSENState, { "Customer state/province" });
    file.textLine(o.txtSENZip, { "Customer zip" });
    file.textLine(o.txtSENHomePH, { "Customer home phone" });
    file.textLine(o.txtSENWorkPH, { "Customer work phone" });
    file.textLine(o.txtPAYccnumber, { "Card Number/ House Account/ Check Number" });
    file.textLine(o.txtPAYexpdate, { "EXP. Date" });
    file.textLine(o.cmbPAYWireText, { "Wire type" });
    file.textLine(o.txtPAYFloristName, { "Florist Name" });
    file.textLine(o.txtPAYFloristCity, { "Florist City" });
    file.textLine(o.txtPAYFloristPH, { "Florist Phone" });
    file.textLine(o.txtPAYPersonSpoke, { "Person Spoken to" });
    file.textLine(o.txtPAYFloristNumber, { "Florist Number" });
    file.numberLine(static_cast<qint16>(o.cmbcontacttypeListIndex));
    if (!o.occasion.isEmpty())
        file.textLine(o.occasion, { "Card occasion" });
    file.textLine(o.txtDELDevliverto, { "Deliver to" });
    file.textLine(o.txtDELAddress, { "Delivery address" });
    file.textLine(o.txtDELCity, { "Delivery city" });
    file.textLine(o.txtDELState, { "Delivery state/province" });
    file.textLine(o.txtDELZip, { "Delivery zip" });
    file.textLine(o.txtDELHomePH, { "Delivery home phone" });
    file.textLine(o.txtDELWorkPH, { "Delivery work phone" });
    file.textLine(o.txtDELDTime, { "Delivery Time" });
    file.textLine(o.txtDELDDate, { "Delivery Date" });
    file.numberLine(static_cast<qint16>(o.chkADDDiscountValue));
    file.textLine(o.txtADDDiscount, { "Discount amount" });
    file.textLine(o.txtADDdeliverycharge, { "Delivery charge" });
    file.textLine(o.txtADDRelaycharge, { "Wire charge" });
    file.textLine(o.lblADDSubtotalresultCaption, { "Subtotal" });
    file.numberLine(static_cast<qint16>(o.chkADDtaxfreeValue));
    file.textLine(o.lblADDTaxresultCaption, { "Tax" });
    file.textLine(o.txtADDTotal, { "Total" });

    file.markerLine(" ***STARTING MULTI LISTING***");
    file.listLines(o.List1, "Item description");
    file.markerLine("***END LIST1***");
    file.listLines(o.List2, "Item price");
    file.markerLine("***END LIST2***");
    file.multiLineText(o.txtCARCard, { "Encloser Card" });
    file.markerLine("***END CARD***");
    file.multiLineText(o.txtCAROther, { "Other description" });
    file.markerLine("***END OTHER DESCRIPTION***");
    file.textLine(o.txtDELSpecial, { "Special Instructions" });
    file.markerLine("***END SPECIAL***");
    file.textLine(o.txtDELDirections, { "Directions" });
    file.markerLine("***END DIRECTIONS***");
    return file.finish();
}

} // namespace orderfile
