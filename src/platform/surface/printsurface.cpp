#include "platform/surface/printsurface.h"

namespace platform {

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
}

} // namespace platform
