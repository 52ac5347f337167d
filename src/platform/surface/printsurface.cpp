/*
 * Records each print statement as one text together with the place it started at. Printing items
 * does not move the position across; a line end returns it to the left edge and one line down.
 */
#include "platform/surface/printsurface.h"

namespace platform {

// PrintItem cannot be copied, so the item is returned as a temporary that C++17 builds in place.
PrintItem blanks(int n)
{
    return PrintItem(PrintItem::Kind::Blanks, n);
}

PrintItem column(int n)
{
    return PrintItem(PrintItem::Kind::Column, n);
}

PrintItem zone()
{
    return PrintItem(PrintItem::Kind::Zone, 0);
}

PrintSurface::~PrintSurface() = default;

void RecordingSurface::print(std::initializer_list<PrintItem> items, LineEnd end)
{
    QStringList parts;
    for (const PrintItem& item : items) {
        switch (item.kind()) {
        case PrintItem::Kind::Text:
            parts.append(item.text());
            break;
        case PrintItem::Kind::Blanks:
            parts.append(QStringLiteral("<blanks %1>").arg(item.count()));
            break;
        case PrintItem::Kind::Column:
            parts.append(QStringLiteral("<column %1>").arg(item.count()));
            break;
        case PrintItem::Kind::Zone:
            parts.append(QStringLiteral("<zone>"));
            break;
        }
    }
    QString statement = parts.join(QStringLiteral(" | "));
    if (end == LineEnd::Open)
        statement += QStringLiteral(" <open>");
    m_statements.append(statement);
    // Stored before the position moves. At 10 points, a statement ended at y = 0 puts the next one
    // at y = 240; an open one leaves it at 0.
    m_placed.append(Placed { statement, m_page, m_x, m_y, m_fontSize, m_bold });
    if (end == LineEnd::End) {
        m_x = 0.0;
        m_y += TextHeight();
    }
}

double RecordingSurface::TextWidth(const QString& text)
{
    // A point is 20 twips, so half the size is points * 10: five characters at 12 points measure
    // 600.
    return text.size() * points() * 10.0;
}

double RecordingSurface::TextHeight()
{
    return points() * 24.0;
}

void RecordingSurface::Line(double x1, double y1, double x2, double y2, LineStyle style)
{
    m_lines.append(DrawnLine { m_page, x1, y1, x2, y2, style });
}

void RecordingSurface::NewPage()
{
    ++m_page;
    m_x = 0.0;
    m_y = 0.0;
}

} // namespace platform
