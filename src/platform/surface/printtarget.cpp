#include "platform/surface/printtarget.h"

#include <QFontDatabase>
#include <QPaintDevice>

#include <algorithm>
#include <cmath>

namespace platform {
namespace {
// Floating-point sums of advances must not push a position that stands on a column's start
// past it.
constexpr double Slack = 1e-6;

// The short runs of blanks that print statements use, made once.
constexpr int BlankRuns = 17;
const QString& blankRun(int n)
{
    static const std::array<QString, BlankRuns> runs = [] {
        std::array<QString, BlankRuns> r;
        for (int i = 0; i < BlankRuns; ++i)
            r[i] = QString(i, QLatin1Char(' '));
        return r;
    }();
    return runs[n];
}
} // namespace

QString printFamily(const QString& face)
{
    if (face.compare(QLatin1String("Verdana"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("DejaVu Sans");
    return face;
}

PrintTarget::PrintTarget()
    // A page starts in the desktop's own font: the program's font is chosen to fit the controls of
    // its windows, not for paper.
    : m_font(QFontDatabase::systemFont(QFontDatabase::GeneralFont))
{
    // Runs are placed by the sum of their characters' advances: no kerning, no ligatures.
    m_font.setKerning(false);
    m_font.setStyleStrategy(QFont::PreferNoShaping);
    m_face = m_font.family();
}

PrintTarget::~PrintTarget() = default;

void PrintTarget::print(std::initializer_list<PrintItem> items, LineEnd end)
{
    for (const PrintItem& item : items) {
        switch (item.kind()) {
        case PrintItem::Kind::Text:
            printText(item.text());
            break;
        case PrintItem::Kind::Blanks:
            printBlanks(item.count());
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
    if (face == m_face)
        return;
    m_face = face;
    m_font.setFamily(printFamily(face));
    m_metrics.reset();
}

void PrintTarget::setFontSize(double points)
{
    if (points <= 0.0 || points == m_font.pointSizeF())
        return;
    m_font.setPointSizeF(points);
    m_metrics.reset();
}

void PrintTarget::setFontBold(bool bold)
{
    if (bold == m_font.bold())
        return;
    m_font.setBold(bold);
    m_metrics.reset();
}

void PrintTarget::setCurrentX(double x)
{
    m_x = std::max(x, 0.0);
    m_moved = true;
}

void PrintTarget::setCurrentY(double y)
{
    m_y = std::max(y, 0.0);
    m_line = static_cast<int>((m_y + Slack) / lineHeight());
    m_lineHasText = false;
}

double PrintTarget::TextWidth(const QString& text)
{
    // Measured as a run is placed: the sum of its characters' advances.
    Metrics& m = metrics();
    qint64 sum = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= LatinChars || advance(u) < 0)
            return m.metrics.horizontalAdvance(text) * m.twipsPerPixelX;
        sum += advance(u);
    }
    return sum / 64.0 * m.twipsPerPixelX;
}

void PrintTarget::Line(double x1, double y1, double x2, double y2, LineStyle style)
{
    putLine(x1, y1, x2, y2, style);
}

void PrintTarget::resetPosition()
{
    m_x = 0.0;
    m_y = 0.0;
    m_line = 0;
    m_lineHasText = false;
    m_moved = false;
}

void PrintTarget::measureFont()
{
    const QPaintDevice* device = metricsDevice();
    QFontMetricsF fm(m_font, device);
    const double tx = 1440.0 / device->logicalDpiX();
    const double ty = 1440.0 / device->logicalDpiY();
    m_metrics.emplace(
        Metrics { fm, tx, fm.averageCharWidth() * tx, fm.lineSpacing() * ty, fm.ascent() * ty, {} });
    m_metrics->advance.fill(Unmeasured);
    m_metrics->advance[u'\n'] = LineBreak;
    m_metrics->advance[u'\r'] = LineBreak;
}

qint32 PrintTarget::advance(char16_t u)
{
    Metrics& m = *m_metrics;
    if (m.advance[u] == Unmeasured)
        m.advance[u] = qRound(m.metrics.horizontalAdvance(QChar(u)) * 64.0);
    return m.advance[u];
}

void PrintTarget::printBlanks(int n)
{
    if (n <= 0)
        return;
    metrics();
    const double width = n * advance(u' ') / 64.0 * m_metrics->twipsPerPixelX;
    putRun(n < int(BlankRuns) ? blankRun(n) : QString(n, QLatin1Char(' ')), width);
}

// One pass over the text measures it and finds its line breaks; this is where a long printout
// spends its time. The running sum stays out of the segment printer so that it can live in a
// register: kept in memory, each character waits on the store of the one before.
void PrintTarget::printText(const QString& text)
{
    Metrics& m = metrics();
    const qint32* const table = m.advance.data();
    // constData(), unlike utf16(), never copies a literal's text.
    const auto* const begin = reinterpret_cast<const char16_t*>(text.constData());
    const auto* const end = begin + text.size();
    const char16_t* start = begin;
    const char16_t* p = begin;
    qint64 sum = 0;
    bool exact = true;
    const auto putSegment = [&](const char16_t* to, qint64 advances, bool exactAdvances) {
        if (start == begin && to == end) {
            putRun(text,
                exactAdvances ? advances / 64.0 * m.twipsPerPixelX
                              : m.metrics.horizontalAdvance(text) * m.twipsPerPixelX);
            return;
        }
        const QString segment = text.mid(start - begin, to - start);
        putRun(segment,
            exactAdvances ? advances / 64.0 * m.twipsPerPixelX
                          : m.metrics.horizontalAdvance(segment) * m.twipsPerPixelX);
    };
    for (;;) {
        // Measured Latin-1 characters, nearly all there are.
        while (p != end && *p < LatinChars && table[*p] >= 0)
            sum += table[*p++];
        if (p == end)
            break;
        const char16_t u = *p;
        if (u >= LatinChars) {
            exact = false;
            ++p;
        } else if (table[u] == Unmeasured) {
            advance(u);
        } else {
            putSegment(p, sum, exact);
            endLine();
            if (u == u'\r' && p + 1 != end && p[1] == u'\n')
                ++p;
            start = ++p;
            sum = 0;
            exact = true;
        }
    }
    putSegment(end, sum, exact);
}

void PrintTarget::putRun(const QString& text, double width)
{
    if (text.isEmpty())
        return;
    breakBelowBottom();
    const Metrics& m = *m_metrics;
    const int column = static_cast<int>((m_x + Slack) / m.columnWidth) + 1;
    putText(Run { text, m_x, m_y, m_line, column, m_moved });
    m_x += width;
    m_lineHasText = true;
    m_moved = false;
}

void PrintTarget::breakBelowBottom()
{
    if (m_y < Height())
        return;
    const double x = m_x;
    const bool moved = m_moved;
    lineBelowBottom();
    m_x = x;
    m_moved = moved;
}

void PrintTarget::endLine()
{
    breakBelowBottom();
    m_y += lineHeight();
    m_x = 0.0;
    ++m_line;
    m_lineHasText = false;
    m_moved = false;
}

void PrintTarget::moveToColumn(int n)
{
    const double x = (std::max(n, 1) - 1) * columnWidth();
    if (m_x > x + Slack)
        endLine();
    m_x = x;
    m_moved = true;
}

void PrintTarget::moveToNextZone()
{
    const double zoneWidth = ZoneColumns * columnWidth();
    m_x = (std::floor((m_x + Slack) / zoneWidth) + 1.0) * zoneWidth;
    m_moved = true;
}

} // namespace platform
