#include "modules/ticket.h"

#include "modules/orderkinds.h"
#include "orderfile/orderfile.h"
#include "orderfile/ordersnapshot.h"
#include "orderfile/shopwords.h"
#include "platform/core/clock.h"
#include "platform/surface/printsurface.h"

#include <QList>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <initializer_list>

namespace {
const QString Face = QStringLiteral("Verdana");
constexpr double BodySize = 10.0;
constexpr double HeadingSize = 12.0;
constexpr double ContactSize = 16.0;
constexpr double CardSize = 14.0;
// Room inside each third, above and below its lines (a tenth of an inch), and between a caption
// and its value or an item and its price.
constexpr double Inset = 144.0;
constexpr double Gap = 120.0;

struct Style
{
    double size = BodySize;
    bool bold = false;
};

// One run of text of a part's line, at its place from the part's left edge.
struct Piece
{
    QString text;
    double x = 0.0;
    Style style;
};

struct Row
{
    QList<Piece> pieces;
    double height = 0.0;
};

struct Part
{
    QString heading;
    QList<Row> rows;
};

void use(platform::PrintSurface& surface, const Style& style)
{
    surface.setFontSize(style.size);
    surface.setFontBold(style.bold);
}

// A row as high as the line of its largest font.
Row makeRow(platform::PrintSurface& surface, QList<Piece> pieces)
{
    Row row { std::move(pieces), 0.0 };
    for (const Piece& piece : row.pieces) {
        use(surface, piece.style);
        row.height = std::max(row.height, surface.TextHeight());
    }
    return row;
}

// A line longer than the width, cut where the last character that fits stands.
QStringList cutWord(platform::PrintSurface& surface, const QString& word, double width)
{
    QStringList out;
    QString line;
    for (const QChar c : word) {
        if (!line.isEmpty() && surface.TextWidth(line + c) > width) {
            out.append(line);
            line.clear();
        }
        line += c;
    }
    out.append(line);
    return out;
}

// The text's lines as they fit the width in the surface's current font: its own line breaks
// kept, each line broken between words, and a word wider than the width cut.
QStringList wrap(platform::PrintSurface& surface, const QString& text, double width)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    QStringList out;
    for (const QString& paragraph : text.split(lineBreak)) {
        QString line;
        for (const QString& word : paragraph.split(blanks, Qt::SkipEmptyParts)) {
            const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            if (surface.TextWidth(longer) <= width) {
                line = longer;
                continue;
            }
            if (!line.isEmpty())
                out.append(line);
            QStringList cut = cutWord(surface, word, width);
            line = cut.takeLast();
            out.append(cut);
        }
        out.append(line);
    }
    return out;
}

// A part's lines as they are laid out: captions on the left, their values in a column beside
// them that lines up through the part, everything inside the part's width.
class PartLayout
{
public:
    PartLayout(platform::PrintSurface& surface, double width, std::initializer_list<const char*> captions)
        : m_surface(surface)
        , m_width(width)
    {
        use(surface, Style {});
        for (const char* caption : captions)
            m_valueX = std::max(m_valueX, surface.TextWidth(QLatin1String(caption)));
        m_valueX = std::min(m_valueX + Gap, width / 2);
    }

    // A caption and its value, left out when the value is empty.
    void field(const QString& caption, const QString& value)
    {
        if (!value.trimmed().isEmpty())
            alwaysField(caption, value);
    }

    void alwaysField(const QString& caption, const QString& value)
    {
        use(m_surface, Style {});
        QStringList lines = wrap(m_surface, value.trimmed(), m_width - m_valueX);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            Row row;
            if (i == 0 && !caption.isEmpty())
                row.pieces.append(Piece { caption, 0.0, Style {} });
            row.pieces.append(Piece { lines.at(i), m_valueX, Style {} });
            add(row);
        }
    }

    // Fields side by side, "Caption: value", as many on a line as fit the width; the empty ones
    // left out.
    void flow(std::initializer_list<std::pair<const char*, QString>> fields)
    {
        const double gap = 3 * Gap;
        QList<Piece> row;
        double x = 0.0;
        for (const auto& [caption, value] : fields) {
            if (value.trimmed().isEmpty())
                continue;
            use(m_surface, Style {});
            const QString text = QLatin1String(caption) + QLatin1Char(' ') + value.trimmed();
            const double width = m_surface.TextWidth(text);
            if (!row.isEmpty() && x + gap + width > m_width) {
                add(Row { row, 0.0 });
                row.clear();
            }
            if (width > m_width) {
                field(QLatin1String(caption), value);
                continue;
            }
            x = row.isEmpty() ? 0.0 : x + gap;
            row.append(Piece { text, x, Style {} });
            x += width;
        }
        if (!row.isEmpty())
            add(Row { row, 0.0 });
    }

    // An item in the value column, its price at the right edge, both wrapped in their columns.
    void item(const QString& caption, const QString& description, const QString& price, double priceWidth)
    {
        use(m_surface, Style {});
        const QStringList what
            = wrap(m_surface, description.trimmed(), m_width - m_valueX - priceWidth - Gap);
        const QStringList cost = wrap(m_surface, price.trimmed(), priceWidth);
        for (qsizetype i = 0; i < std::max(what.size(), cost.size()); ++i) {
            Row row;
            if (i == 0 && !caption.isEmpty())
                row.pieces.append(Piece { caption, 0.0, Style {} });
            row.pieces.append(Piece { what.value(i), m_valueX, Style {} });
            const QString p = cost.value(i);
            row.pieces.append(Piece { p, m_width - m_surface.TextWidth(p), Style {} });
            add(row);
        }
    }

    // A text over the whole width, in its own style, from the left edge or centred.
    void text(const QString& text, const Style& style, bool centred = false)
    {
        use(m_surface, style);
        for (const QString& line : wrap(m_surface, text, m_width)) {
            const double x = centred ? std::max(0.0, (m_width - m_surface.TextWidth(line)) / 2) : 0.0;
            add(Row { { Piece { line, x, style } }, 0.0 });
        }
    }

    void blank() { add(Row { { Piece { QString(), 0.0, Style {} } }, 0.0 }); }

    QList<Row> rows() const { return m_rows; }

private:
    void add(const Row& row) { m_rows.append(makeRow(m_surface, row.pieces)); }

    platform::PrintSurface& m_surface;
    double m_width;
    double m_valueX = 0.0;
    QList<Row> m_rows;
};

// The text of a combo box, unless it still shows what the box says when nothing is chosen.
QString chosenText(int listIndex, const QString& text, const QString& noEntry)
{
    return listIndex < 0 && text == noEntry ? QString() : text.trimmed();
}

QString joined(std::initializer_list<QString> parts, const QString& separator)
{
    QStringList present;
    for (const QString& p : parts) {
        if (!p.trimmed().isEmpty())
            present.append(p.trimmed());
    }
    return present.join(separator);
}

// The delivery date with its weekday when it reads as a date, as typed otherwise, and the time.
QString deliveryText(const OrderSnapshot& order, const QDate& day)
{
    const QDate orderDay = platform::clock::readDate(order.txtSENDate, day).value_or(day);
    const std::optional<QDate> date = platform::clock::readDate(order.txtDELDDate, orderDay);
    const QString dateText = date ? platform::clock::weekdayDateText(*date) : order.txtDELDDate.trimmed();
    return joined({ dateText, order.txtDELDTime }, QStringLiteral(", "));
}

bool isPickup(const OrderSnapshot& order)
{
    return orderkinds::isPickup(order.txtDELAddress);
}

Part workTicket(platform::PrintSurface& surface, const OrderSnapshot& order, const QDate& day,
    const QString& orderName, double width)
{
    PartLayout part(surface, width,
        { "For:", "Delivery:", "Pickup:", "Occasion:", "Items:", "Card:", "Special instructions:" });
    const bool pickup = isPickup(order);
    part.flow({ { "Order:", orderName },
        { "Order date:", joined({ order.txtSENDate, order.txtSENTime }, QStringLiteral(" ")) } });
    const QString contact = chosenText(
        order.cmbcontacttypeListIndex, order.cmbcontacttypeText, shopwords::contactTypePlaceholder());
    // A pickup says so beside how the order came in, where the designer looks first.
    const QString kind
        = joined({ contact.toUpper(), pickup ? QStringLiteral("PICKUP") : QString() }, QStringLiteral("   "));
    if (!kind.isEmpty())
        part.text(kind, Style { ContactSize, true });
    if (shopwords::isWireOrder(order.cmbcontacttypeListIndex)) {
        part.flow({ { "Wire:",
                        chosenText(order.cmbPAYWireListIndex, order.cmbPAYWireText,
                            shopwords::wireTypePlaceholder()) },
            { "Florist:", order.txtPAYFloristName }, { "City:", order.txtPAYFloristCity },
            { "Phone:", order.txtPAYFloristPH }, { "Number:", order.txtPAYFloristNumber },
            { "Spoke to:", order.txtPAYPersonSpoke } });
    }
    part.field(QStringLiteral("For:"), order.txtDELDevliverto);
    part.field(pickup ? QStringLiteral("Pickup:") : QStringLiteral("Delivery:"), deliveryText(order, day));
    part.field(QStringLiteral("Occasion:"), ticketOccasion(order));

    use(surface, Style {});
    double priceWidth = 0.0;
    for (const QString& price : order.List2)
        priceWidth = std::max(priceWidth, surface.TextWidth(price.trimmed()));
    priceWidth = std::min(priceWidth, width / 4);
    for (qsizetype i = 0; i < order.List1.size(); ++i)
        part.item(i == 0 ? QStringLiteral("Items:") : QString(), order.List1.at(i), order.List2.value(i),
            priceWidth);
    // The order's sums under the items, as the form holds them, as many on a line as fit: the
    // discount only while its box is ticked.
    part.flow({ { "Subtotal:", order.lblADDSubtotalresultCaption },
        { "Discount:", order.chkADDDiscountValue != 0 ? order.txtADDDiscount : QString() },
        { "Delivery charge:", order.txtADDdeliverycharge }, { "Wire charge:", order.txtADDRelaycharge },
        { "Tax:", order.lblADDTaxresultCaption }, { "Total:", order.txtADDTotal } });
    part.field(QStringLiteral("Card:"), order.txtCARCard);
    part.field(QStringLiteral("Special instructions:"), order.txtDELSpecial);
    part.flow({ { "Sender:", order.txtSENCustomer }, { "Phone:", order.txtSENHomePH },
        { "Work phone:", order.txtSENWorkPH } });
    return { QStringLiteral("Work ticket"), part.rows() };
}

// The shop's line heads the slip the driver or the customer takes along.
void shopHeading(PartLayout& part, const QString& shop)
{
    if (!shop.isEmpty())
        part.text(shop, Style { BodySize, true });
}

Part pickupSlip(platform::PrintSurface& surface, const OrderSnapshot& order, const QDate& day,
    const QString& orderName, const QString& shop, double width)
{
    PartLayout part(surface, width,
        { "Order:", "Pickup by:", "Phone:", "Work phone:", "Pickup:", "Special instructions:", "From:" });
    shopHeading(part, shop);
    part.field(QStringLiteral("Order:"), orderName);
    const bool named = !order.txtDELDevliverto.trimmed().isEmpty();
    part.field(QStringLiteral("Pickup by:"), named ? order.txtDELDevliverto : order.txtSENCustomer);
    part.field(QStringLiteral("Phone:"), order.txtDELHomePH);
    part.field(QStringLiteral("Work phone:"), order.txtDELWorkPH);
    part.alwaysField(QStringLiteral("Pickup:"), deliveryText(order, day));
    part.field(QStringLiteral("Special instructions:"), order.txtDELSpecial);
    if (named)
        part.field(QStringLiteral("From:"), order.txtSENCustomer);
    part.blank();
    part.text(QStringLiteral("Received by ____________"), Style {});
    return { QStringLiteral("Pickup"), part.rows() };
}

Part deliverySlip(platform::PrintSurface& surface, const OrderSnapshot& order, const QDate& day,
    const QString& orderName, const QString& shop, double width)
{
    if (isPickup(order))
        return pickupSlip(surface, order, day, orderName, shop, width);
    PartLayout part(surface, width,
        { "Order:", "Deliver to:", "Phone:", "Work phone:", "Delivery:", "Directions:",
            "Special instructions:", "From:" });
    shopHeading(part, shop);
    part.field(QStringLiteral("Order:"), orderName);
    // The name, the address and the place below each other, as on an envelope.
    // The state alone (the form's "WV" stands there from the start) is no place.
    const QString place = orderkinds::placeLine(order.txtDELCity, order.txtDELState, order.txtDELZip);
    QString caption = QStringLiteral("Deliver to:");
    for (const QString& line : { order.txtDELDevliverto, order.txtDELAddress, place }) {
        if (!line.trimmed().isEmpty()) {
            part.field(caption, line);
            caption.clear();
        }
    }
    part.field(QStringLiteral("Phone:"), order.txtDELHomePH);
    part.field(QStringLiteral("Work phone:"), order.txtDELWorkPH);
    part.alwaysField(QStringLiteral("Delivery:"), deliveryText(order, day));
    part.field(QStringLiteral("Directions:"), order.txtDELDirections);
    part.field(QStringLiteral("Special instructions:"), order.txtDELSpecial);
    part.field(QStringLiteral("From:"), order.txtSENCustomer);
    part.blank();
    part.text(QStringLiteral("Received by ____________"), Style {});
    return { QStringLiteral("Delivery slip"), part.rows() };
}

Part enclosureCard(platform::PrintSurface& surface, const OrderSnapshot& order, double width)
{
    PartLayout part(surface, width, {});
    const QString occasion = ticketOccasion(order);
    if (!occasion.isEmpty())
        part.text(occasion, Style { BodySize, true }, true);
    QString card = order.txtCARCard;
    // Blank lines after the last words are not part of the card's layout.
    while (!card.isEmpty() && card.back().isSpace())
        card.chop(1);
    if (!card.isEmpty())
        part.text(card, Style { CardSize, false }, true);
    return { QStringLiteral("Enclosure card"), part.rows() };
}

double printRow(platform::PrintSurface& surface, const Row& row, double y)
{
    for (const Piece& piece : row.pieces) {
        if (piece.text.isEmpty())
            continue;
        use(surface, piece.style);
        surface.setCurrentX(piece.x);
        surface.setCurrentY(y);
        surface.print({ piece.text });
    }
    return y + row.height;
}
} // namespace

QString ticketOccasion(const OrderSnapshot& order)
{
    if (order.occasion == shopwords::otherOccasion())
        return order.txtCAROther.trimmed();
    return shopwords::occasionCaption(order.occasion);
}

namespace {
QString nameOf(const OrderSnapshot& order, const QDate& day, const QString& orderName)
{
    return orderName.isEmpty() ? orderfile::fileName(day, order.txtSENCustomer) : orderName;
}
} // namespace

void printTicket(platform::PrintSurface& surface, const OrderSnapshot& typed, const QDate& day,
    const QString& orderName, const QString& shop)
{
    const OrderSnapshot order = orderOn(surface, typed);
    surface.setFont(Face);
    const double width = surface.Width();
    const double third = surface.Height() / 3;
    // The file is named after the customer, and so may hold a number typed there.
    const QString name = textOn(surface, nameOf(typed, day, orderName));
    const std::array<Part, 3> parts = { workTicket(surface, order, day, name, width),
        deliverySlip(surface, order, day, name, shop, width), enclosureCard(surface, order, width) };
    use(surface, Style {});
    const double continuedHeight = surface.TextHeight();
    const QString continued = QStringLiteral("(continued on the next sheet)");

    // Part i's next rows in the third at slot, under its heading; true when rows are left over.
    std::array<qsizetype, 3> next = { 0, 0, 0 };
    const auto printPart = [&](int i, int slot) {
        const QList<Row>& rows = parts.at(i).rows;
        const double bottom = (slot + 1) * third - Inset;
        double y = slot * third + Inset;
        const Row heading
            = makeRow(surface, { Piece { parts.at(i).heading, 0.0, Style { HeadingSize, true } } });
        y = printRow(surface, heading, y) + heading.height / 4;

        // The rows that fit; when not all of them do, those that leave room for the note.
        qsizetype end = next.at(i);
        double filled = y;
        while (end < rows.size() && filled + rows.at(end).height <= bottom)
            filled += rows.at(end++).height;
        if (end < rows.size()) {
            while (end > next.at(i) && filled + continuedHeight > bottom)
                filled -= rows.at(--end).height;
            // A row taller than the whole part still goes on its sheet, so that the ticket ends.
            end = std::max(end, next.at(i) + 1);
        }
        for (qsizetype r = next.at(i); r < end; ++r)
            y = printRow(surface, rows.at(r), y);
        next[i] = end;
        if (end == rows.size())
            return false;
        printRow(surface, makeRow(surface, { Piece { continued, 0.0, Style {} } }), y);
        return true;
    };
    const auto cutLines = [&] {
        for (int cut = 1; cut <= 2; ++cut)
            surface.Line(0.0, cut * third, width, cut * third, platform::LineStyle::Dashed);
    };

    cutLines();
    std::array<bool, 3> goesOn {};
    for (int i = 0; i < 3; ++i)
        goesOn[i] = printPart(i, i);
    // What did not fit goes on at the top of a sheet of its own, part by part.
    for (int i = 0; i < 3; ++i) {
        while (goesOn.at(i)) {
            surface.NewPage();
            cutLines();
            goesOn[i] = printPart(i, 0);
        }
    }
}

Printout ticketPrintout(
    const OrderSnapshot& order, const QDate& day, const QString& orderName, const QString& shop)
{
    const QString file = nameOf(order, day, orderName);
    QString stem = file;
    stem.chop(4);
    return { file + QStringLiteral(" ticket"), stem + QStringLiteral("-ticket.pdf"),
        QStringLiteral("The ticket was not printed"), QStringLiteral("The ticket was saved as a PDF file:"),
        QStringLiteral("Ticket"), [order, day, file, shop](platform::PrintSurface& surface) {
            printTicket(surface, order, day, file, shop);
        } };
}

Printout ticketsPrintout(
    const QList<NamedOrder>& orders, const QDate& day, const QString& jobName, const QString& shop)
{
    return { jobName, QString(), QStringLiteral("The tickets were not printed"),
        QStringLiteral("The tickets were saved as a PDF file:"), QStringLiteral("Tickets"),
        [orders, day, shop](platform::PrintSurface& surface) {
            for (qsizetype i = 0; i < orders.size(); ++i) {
                if (i > 0)
                    surface.NewPage();
                printTicket(surface, orders.at(i).order, day, orders.at(i).fileName, shop);
            }
        } };
}
