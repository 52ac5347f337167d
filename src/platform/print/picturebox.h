// The picture box of the preview window: a print target that holds on to everything printed on
// it. Runs are drawn once, when printed, into a surface-sized image that repaints the widget
// whenever it is uncovered or moved; what lies beyond the image's edges is not drawn. Beside
// the pixels it keeps a plain record of the printed runs (text, line, column, place), which
// tests read as lines of text. Places and sizes are set in twips.
#pragma once

#include "platform/surface/printtarget.h"

#include <QImage>
#include <QList>
#include <QWidget>

#include <memory>

class QPainter;

namespace platform {

struct PrintedRun
{
    QString text;
    // The line since the last Cls (0 is the top line) and the column the run starts in.
    int line = 0;
    int column = 1;
    // Its top left corner, in twips.
    double x = 0.0;
    double y = 0.0;
    // Placed by a move to a column or zone, rather than directly after what stands before it.
    bool moved = false;
};

class PictureBox final : public QWidget, public PrintTarget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PictureBox)

public:
    explicit PictureBox(QWidget* parent = nullptr);
    ~PictureBox() override;

    // Printed text takes its face from the print target; the widget's own font plays no part.
    using PrintTarget::setFont;

    double Width() const override;
    double Height() const override;
    bool isPrinter() const override { return false; }
    // Clears the surface to the background colour and the record; column 1 of the top line.
    void Cls() override;

    void moveTwips(double left, double top);
    void setTopTwips(double top);
    void setLeftTwips(double left);
    void resizeTwips(double width, double height);

    const QList<PrintedRun>& printedRuns() const { return m_runs; }
    // The surface as text: one entry per line up to the print position. A run placed by a move
    // stands at its column (padded with blanks, as in a fixed-width font), any other run directly
    // after what stands before it.
    QStringList printedLines() const;

protected:
    const QPaintDevice* metricsDevice() const override { return this; }
    void putText(const Run& run) override;
    void putLine(double x1, double y1, double x2, double y2, LineStyle style) override;
    void statementDone() override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int toPixelsX(double twips) const;
    int toPixelsY(double twips) const;
    void ensureImage();

    QImage m_image;
    // The painter of the statement being printed, open only while it draws.
    std::unique_ptr<QPainter> m_painter;
    // Where ink may stand (up to this many pixels from the top), and what awaits a repaint.
    int m_inkBottom = 0;
    QRect m_pending;
    QSizeF m_sizeTwips;
    QList<PrintedRun> m_runs;
};

} // namespace platform

Q_DECLARE_TYPEINFO(platform::PrintedRun, Q_RELOCATABLE_TYPE);
