/*
 * Turns places in twips into pixels and paints printed runs into an image, from which a paint
 * event copies just the area asked for. Whatever draws calls ensureImage first, which fits the
 * image to the widget's size and pixel ratio. Within one statement putText shares a painter and
 * gathers the area to repaint; statementDone must follow to close the painter and pass that area
 * on. Cls wipes no further down than ink may stand.
 */
#include "platform/print/picturebox.h"

#include <QPaintEvent>
#include <QPainter>

#include <cmath>

namespace platform {

PictureBox::PictureBox(QWidget* parent)
    : QWidget(parent)
{
    // The widget paints every pixel from the image.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

PictureBox::~PictureBox() = default;

int PictureBox::toPixelsX(double twips) const
{
    // There are 1440 twips to the inch: at 96 dots per inch 240 twips give 16 pixels, and 1000
    // give 66.67, rounded to 67.
    return static_cast<int>(std::lround(twips * logicalDpiX() / 1440.0));
}

int PictureBox::toPixelsY(double twips) const
{
    return static_cast<int>(std::lround(twips * logicalDpiY() / 1440.0));
}

double PictureBox::Width() const
{
    return m_sizeTwips.width();
}

double PictureBox::Height() const
{
    return m_sizeTwips.height();
}

void PictureBox::moveTwips(double left, double top)
{
    move(toPixelsX(left), toPixelsY(top));
}

void PictureBox::setTopTwips(double top)
{
    move(x(), toPixelsY(top));
}

void PictureBox::setLeftTwips(double left)
{
    move(toPixelsX(left), y());
}

void PictureBox::resizeTwips(double width, double height)
{
    // Set before the resize, so that resizeEvent finds matching pixels and keeps the exact twips:
    // at 96 dots per inch 1000 twips are 67 pixels, which would turn back into 1005.
    m_sizeTwips = QSizeF(width, height);
    resize(toPixelsX(width), toPixelsY(height));
}

void PictureBox::resizeEvent(QResizeEvent* event)
{
    // A size given in pixels (by the form's layout) has no twips of its own.
    if (event->size() != QSize(toPixelsX(m_sizeTwips.width()), toPixelsY(m_sizeTwips.height())))
        m_sizeTwips = QSizeF(
            event->size().width() * 1440.0 / logicalDpiX(), event->size().height() * 1440.0 / logicalDpiY());
    QWidget::resizeEvent(event);
}

void PictureBox::ensureImage()
{
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (m_image.size() == pixels && m_image.devicePixelRatio() == ratio)
        return;
    QImage image(pixels, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    // Point sizes turn into the same pixels on the image as on the screen.
    image.setDotsPerMeterX(std::lround(logicalDpiX() / 0.0254));
    image.setDotsPerMeterY(std::lround(logicalDpiY() / 0.0254));
    image.fill(palette().color(backgroundRole()));
    // Ink keeps its place on the new image; what a smaller surface cuts off is lost, and growing
    // again brings back only background.
    if (!m_image.isNull() && m_inkBottom > 0) {
        QPainter p(&image);
        p.drawImage(QPointF(0, 0), m_image);
    }
    m_image = image;
    m_inkBottom = std::min(m_inkBottom, height());
}

void PictureBox::Cls()
{
    // An open painter must be closed before ensureImage may replace the image it draws on.
    m_painter.reset();
    ensureImage();
    if (m_inkBottom > 0) {
        const QRect inked(0, 0, width(), m_inkBottom);
        QPainter p(&m_image);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillRect(inked, palette().color(backgroundRole()));
        update(inked);
    }
    m_inkBottom = 0;
    m_runs.clear();
    resetPosition();
}

void PictureBox::putText(const Run& run)
{
    // Recorded before the test for the edge, so that printedLines also reports runs that are not
    // drawn.
    m_runs.append(PrintedRun { run.text, run.line, run.column, run.x, run.y, run.moved });
    // Drawing a run that lies outside the surface costs nearly as much as a visible one, and
    // so does asking the widget for its resolution; a long printout runs far past the edge.
    if (run.y >= m_sizeTwips.height() || run.x >= m_sizeTwips.width())
        return;
    const double top = run.y * logicalDpiY() / 1440.0;
    const double left = run.x * logicalDpiX() / 1440.0;
    ensureImage();
    if (!m_painter) {
        m_painter = std::make_unique<QPainter>(&m_image);
        m_painter->setFont(currentFont());
        m_painter->setPen(palette().color(foregroundRole()));
    }
    const double pixelsPerTwip = logicalDpiY() / 1440.0;
    // drawText takes the baseline, hence the ascent added to the top.
    m_painter->drawText(QPointF(left, top + ascent() * pixelsPerTwip), run.text);
    const int lineTop = static_cast<int>(std::floor(top));
    const int lineBottom = static_cast<int>(std::ceil(top + lineHeight() * pixelsPerTwip)) + 1;
    const int runLeft = static_cast<int>(std::floor(left));
    m_pending |= QRect(runLeft, lineTop, width() - runLeft, lineBottom - lineTop);
    m_inkBottom = std::min(height(), std::max(m_inkBottom, lineBottom));
}

void PictureBox::putLine(double x1, double y1, double x2, double y2, LineStyle style)
{
    ensureImage();
    const QPointF from(x1 * logicalDpiX() / 1440.0, y1 * logicalDpiY() / 1440.0);
    const QPointF to(x2 * logicalDpiX() / 1440.0, y2 * logicalDpiY() / 1440.0);
    {
        QPainter p(&m_image);
        p.setPen(QPen(
            palette().color(foregroundRole()), 0, style == LineStyle::Dashed ? Qt::DashLine : Qt::SolidLine));
        p.drawLine(from, to);
    }
    // Normalized because a line may run leftwards or upwards; the margin covers the pen and keeps
    // a level or upright line's rectangle from being empty.
    const QRect drawn = QRectF(from, to).normalized().toAlignedRect().adjusted(-1, -1, 2, 2);
    m_inkBottom = std::min(height(), std::max(m_inkBottom, drawn.bottom() + 1));
    update(drawn);
}

void PictureBox::statementDone()
{
    m_painter.reset();
    if (!m_pending.isEmpty()) {
        update(m_pending);
        m_pending = QRect();
    }
}

void PictureBox::paintEvent(QPaintEvent* event)
{
    ensureImage();
    QPainter p(this);
    const QRect r = event->rect();
    const qreal ratio = m_image.devicePixelRatio();
    // The target is in widget units, the source in image pixels: at a ratio of 2 a rectangle at
    // (10, 10) is read from (20, 20).
    p.drawImage(QRectF(r), m_image, QRectF(QPointF(r.topLeft()) * ratio, QSizeF(r.size()) * ratio));
}

QStringList PictureBox::printedLines() const
{
    QStringList lines;
    const int count = currentLine() + (lineOpen() ? 1 : 0);
    for (int i = 0; i < count; ++i)
        lines.append(QString());
    for (const PrintedRun& run : m_runs) {
        while (lines.size() <= run.line)
            lines.append(QString());
        QString& line = lines[run.line];
        // Columns count from 1: a run moved to column 10 on a line of 4 characters gets 5 blanks
        // first.
        if (run.moved && line.size() < run.column - 1)
            line.append(QString(run.column - 1 - line.size(), QLatin1Char(' ')));
        line.append(run.text);
    }
    return lines;
}

} // namespace platform
