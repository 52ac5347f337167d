// The line-oriented print surface measured in its font, in place of the old Print statement with
// its picture box and printer objects: the print statements of PrintSurface placed on the
// surface. Places are in twips (1/1440 inch) from the top left corner of the surface; columns and
// print zones are measured in the current font: a column is the font's average character width,
// a zone 14 columns. Two targets implement it: the picture box of the preview (PictureBox) and the
// system printer (PrinterTarget).
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QString>

#include "platform/surface/printsurface.h"

#include <array>
#include <optional>

class QPaintDevice;

namespace platform {

// The family a printout's face is drawn in. "Verdana", the printouts' face, is not on Debian, and
// what fontconfig puts in its place depends on what else is installed (Liberation Mono on a fresh
// machine, Nimbus Sans once cups-pdf is): it is drawn in DejaVu Sans (fonts-dejavu-core, which the
// package depends on) on every machine, whether a Verdana is installed or not. Of the sans serif
// fonts Debian has, its advance widths come closest to Verdana's: in units of a 2048-unit em its
// digits are 1303 wide, Verdana's 1302; Liberation Sans and Nimbus Sans (Arial's widths) set them
// at 1139, 13 % narrower, Liberation Mono every character at 1229. Any other face is drawn as
// named.
QString printFamily(const QString& face);

class PrintTarget : public PrintSurface
{
public:
    static constexpr int ZoneColumns = 14;

    PrintTarget();
    ~PrintTarget() override;

    // One print statement; an empty one is a line end alone. A line break inside a text (CR LF,
    // LF or CR, as a multi-line box holds them) ends the line there.
    void print(std::initializer_list<PrintItem> items, LineEnd end = LineEnd::End) override;

    // The face as the printout names it; drawn in printFamily(face).
    QString Font() const { return m_face; }
    void setFont(const QString& face) override;
    double FontSize() const { return m_font.pointSizeF(); }
    void setFontSize(double points) override;
    bool FontBold() const { return m_font.bold(); }
    void setFontBold(bool bold) override;

    double CurrentX() const override { return m_x; }
    double CurrentY() const override { return m_y; }
    // A new line there: the line it lands on counts as the one below the lines above it.
    void setCurrentX(double x) override;
    void setCurrentY(double y) override;
    double TextWidth(const QString& text) override;
    double TextHeight() override { return lineHeight(); }
    void Line(double x1, double y1, double x2, double y2, LineStyle style = LineStyle::Solid) override;

    // Cls belongs to the picture, NewPage and EndDoc to the printer; on the other kind of target
    // they do nothing.
    virtual void Cls() { }
    void NewPage() override { }
    virtual void EndDoc() { }

    // The width of one column and the height of one line in the current font, in twips.
    double columnWidth() { return metrics().columnWidth; }
    double lineHeight() { return metrics().lineHeight; }

protected:
    struct Run
    {
        const QString& text;
        // The top left corner in twips, the line (0 is the top line) and the column.
        double x, y;
        int line, column;
        // Placed by a move to a column or zone rather than directly after what stands before.
        bool moved;
    };

    // The device the target measures its font on.
    virtual const QPaintDevice* metricsDevice() const = 0;
    // Puts one run of text on the surface; its text is never empty.
    virtual void putText(const Run& run) = 0;
    // Draws a line between two places in twips.
    virtual void putLine(double x1, double y1, double x2, double y2, LineStyle style) = 0;
    // Called once a statement has put all its runs.
    virtual void statementDone() { }
    // Called before anything goes on a line that starts at or below the bottom of the surface. A
    // target of pages starts the next one there; the line then goes on below what that page
    // starts with, at the column it stood in. The picture runs on past its bottom.
    virtual void lineBelowBottom() { }

    const QFont& currentFont() const { return m_font; }
    // The current font's ascent in twips, for targets that draw text from its baseline.
    double ascent() { return metrics().ascent; }
    // Column 1 of the top line.
    void resetPosition();
    int currentLine() const { return m_line; }
    // Whether the current line holds anything yet (text, blanks or a move).
    bool lineOpen() const { return m_x > 0.0 || m_lineHasText; }

private:
    static constexpr char16_t LatinChars = 256;
    static constexpr qint32 Unmeasured = -1;
    static constexpr qint32 LineBreak = -2;

    struct Metrics
    {
        QFontMetricsF metrics;
        double twipsPerPixelX;
        double columnWidth;
        double lineHeight;
        double ascent;
        // Advances of the Latin-1 characters in 1/64 pixel, the unit Qt's font engines measure
        // in, so that a run's width is an exact whole-number sum. Each is measured when first
        // used; until then it is Unmeasured, and the line breaks CR and LF are LineBreak.
        std::array<qint32, LatinChars> advance;
    };

    Metrics& metrics()
    {
        if (!m_metrics)
            measureFont();
        return *m_metrics;
    }
    void measureFont();
    qint32 advance(char16_t u);
    void printText(const QString& text);
    void printBlanks(int n);
    void putRun(const QString& text, double width);
    void breakBelowBottom();
    void endLine();
    void moveToColumn(int n);
    void moveToNextZone();

    QFont m_font;
    QString m_face;
    std::optional<Metrics> m_metrics;
    double m_x = 0.0;
    double m_y = 0.0;
    int m_line = 0;
    bool m_lineHasText = false;
    bool m_moved = false;
};

} // namespace platform
