/*
 * Turns the items of a print statement into runs of text, each with its place in twips, and passes
 * them to the derived class's putText(). The position carries over from one statement to the next
 * unless the line is ended. Widths come from font metrics that are built on first use and dropped
 * when the font changes.
 */
#include "platform/printtarget.h"

#include <QPaintDevice>

#include <cmath>

namespace platform {
namespace {
// Floating-point sums of advances must not push a position that stands on a column's start
// past it.
constexpr double Slack = 1e-6;
} // namespace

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

PrintTarget::PrintTarget()
{
    // Runs are placed by the sum of their characters' advances; kerning would make a drawn run
    // differ from that sum.
    m_font.setKerning(false);
    m_font.setStyleStrategy(QFont::PreferNoShaping);
}

PrintTarget::~PrintTarget() = default;

void PrintTarget::print(std::initializer_list<PrintItem> items, LineEnd end)
{
    for (const PrintItem& item : items) {
        switch (item.kind()) {
        case PrintItem::Kind::Text: {
            const QString& text = item.text();
            qsizetype start = 0;
            for (qsizetype i = 0; i < text.size(); ++i) {
                const QChar c = text.at(i);
                if (c != QLatin1Char('\n') && c != QLatin1Char('\r'))
                    continue;
                // Text is cut at its line breaks, and "\r\n" counts as one: "ab\r\ncd" gives "ab",
                // a new line, then "cd". Empty pieces are ignored by putRun().
                putRun(text.mid(start, i - start));
                endLine();
                if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                    ++i;
                start = i + 1;
            }
            putRun(start == 0 ? text : text.mid(start));
            break;
        }
        case PrintItem::Kind::Blanks:
            if (item.count() > 0)
                putRun(QString(item.count(), QLatin1Char(' ')));
            break;
        case PrintItem::Kind::Column:
            moveToColumn(item.count());
            break;
        case PrintItem::Kind::Zone:
            moveToNextZone();
            break;
        }
    }
    if (end == LineEnd::End)
        endLine();
    statementDone();
}

void PrintTarget::setFont(const QString& face)
{
    m_font.setFamily(face);
    m_metrics.reset();
}

void PrintTarget::setFontSize(double points)
{
    if (points <= 0.0)
        return;
    m_font.setPointSizeF(points);
    m_metrics.reset();
}

double PrintTarget::columnWidth()
{
    return metrics().columnWidth;
}

double PrintTarget::lineHeight()
{
    return metrics().lineHeight;
}

double PrintTarget::ascent()
{
    return metrics().ascent;
}

void PrintTarget::resetPosition()
{
    m_x = 0.0;
    m_y = 0.0;
    m_line = 0;
    m_lineHasText = false;
    m_moved = false;
}

PrintTarget::Metrics& PrintTarget::metrics()
{
    if (!m_metrics) {
        const QPaintDevice* device = metricsDevice();
        QFontMetricsF fm(m_font, device);
        const double tx = 1440.0 / device->logicalDpiX();
        const double ty = 1440.0 / device->logicalDpiY();
        m_metrics.emplace(
            Metrics { fm, tx, ty, fm.averageCharWidth() * tx, fm.lineSpacing() * ty, fm.ascent() * ty, {} });
        // Negative means not measured yet; zero could be a real advance.
        m_metrics->advance.fill(-1.0);
    }
    return *m_metrics;
}

double PrintTarget::textWidth(const QString& text)
{
    Metrics& m = metrics();
    double width = 0.0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // One character beyond the table sends the whole text to the font metrics, and the sum so
        // far is dropped.
        if (u >= m.advance.size())
            return m.metrics.horizontalAdvance(text) * m.twipsPerPixelX;
        double& advance = m.advance[u];
        if (advance < 0.0)
            advance = m.metrics.horizontalAdvance(c) * m.twipsPerPixelX;
        width += advance;
    }
    return width;
}

void PrintTarget::putRun(const QString& text)
{
    if (text.isEmpty())
        return;
    // The run gets the position before its own width is added, and is told whether a column or
    // zone move came just before it.
    putText(Run{text, m_x, m_y, m_line, columnAt(m_x), m_moved});
    m_x += textWidth(text);
    m_lineHasText = true;
    m_moved = false;
}

void PrintTarget::endLine()
{
    m_y += lineHeight();
    m_x = 0.0;
    ++m_line;
    m_lineHasText = false;
    m_moved = false;
}

void PrintTarget::moveToColumn(int n)
{
    // Columns count from 1, and anything lower is taken as 1. With columns 100 twips wide, column
    // 5 starts at 400: from 450 it is reached on the next line, from 400 on this one.
    const double x = (std::max(n, 1) - 1) * columnWidth();
    if (m_x > x + Slack)
        endLine();
    m_x = x;
    m_moved = true;
}

void PrintTarget::moveToNextZone()
{
    const double zoneWidth = ZoneColumns * columnWidth();
    // A position on a zone's start still moves on: with zones of 1400 twips, 0 goes to 1400 and
    // 1400 to 2800. Slack makes a sum just short of 1400 count as 1400.
    m_x = (std::floor((m_x + Slack) / zoneWidth) + 1.0) * zoneWidth;
    m_moved = true;
}

int PrintTarget::columnAt(double x)
{
    return static_cast<int>(std::floor((x + Slack) / columnWidth())) + 1;
}

} // namespace platform
