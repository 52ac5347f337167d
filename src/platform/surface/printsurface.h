// The print statement, as every printout prints: a statement prints its items (text, a run of
// blanks, a move to a column, the zone separator) at the print position and then ends the line or
// leaves it open, in the surface's font, size and weight. A printout that lays out a sheet of its
// own moves the print position itself (CurrentX, CurrentY), measures its texts in the current font
// (TextWidth, TextHeight) to wrap them, draws lines and starts the next sheet (NewPage); places
// are in twips from the top left corner of the surface. The printouts know a surface by this interface
// alone, which needs Qt Core only: the targets that measure and place the items stand in
// platform/surface (PrintTarget) and platform/print, and RecordingSurface keeps the statements as
// text for tests.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <initializer_list>

namespace platform {

// One item of a print statement. A text item refers to its text rather than copying it (an
// order printout prints thousands of them), so items live only within the statement that
// names them, and cannot be copied.
class PrintItem
{
public:
    enum class Kind { Text, Blanks, Column, Zone };

    // Text converts implicitly, so a statement reads {date, blanks(6), time}.
    PrintItem(const QString& text)
        : m_kind(Kind::Text)
        , m_text(&text)
    { }
    PrintItem(const PrintItem&) = delete;
    PrintItem& operator=(const PrintItem&) = delete;

    Kind kind() const { return m_kind; }
    const QString& text() const { return *m_text; }
    int count() const { return m_count; }

    friend PrintItem blanks(int n);
    friend PrintItem column(int n);
    friend PrintItem zone();

private:
    PrintItem(Kind kind, int count)
        : m_kind(kind)
        , m_count(count)
    { }

    Kind m_kind;
    int m_count = 0;
    const QString* m_text = nullptr;
};

// A run of n blanks.
PrintItem blanks(int n);
// A move to column n (column 1 is the left edge): on the current line, or on the next one when
// the position already stands past the start of column n.
PrintItem column(int n);
// A move on to the start of the next print zone.
PrintItem zone();

enum class LineEnd { End, Open };
enum class LineStyle { Solid, Dashed };

class PrintSurface
{
public:
    PrintSurface() = default;
    PrintSurface(const PrintSurface&) = delete;
    PrintSurface& operator=(const PrintSurface&) = delete;
    virtual ~PrintSurface();

    // One print statement; an empty one is a line end alone. A line break inside a text (CR LF,
    // LF or CR, as a multi-line box holds them) ends the line there.
    virtual void print(std::initializer_list<PrintItem> items, LineEnd end = LineEnd::End) = 0;
    virtual void setFont(const QString& face) = 0;
    virtual void setFontSize(double points) = 0;
    virtual void setFontBold(bool bold) = 0;
    // Paper (or a PDF), as opposed to the preview on screen.
    virtual bool isPrinter() const = 0;

    // The surface's size in twips: on paper the printable area of the page.
    virtual double Width() const = 0;
    virtual double Height() const = 0;
    virtual double CurrentX() const = 0;
    virtual double CurrentY() const = 0;
    // Moves the print position; what is printed next starts there, as if moved to its column.
    virtual void setCurrentX(double x) = 0;
    virtual void setCurrentY(double y) = 0;
    // The width of a text of one line, and the height of a line, in the current font, in twips.
    virtual double TextWidth(const QString& text) = 0;
    virtual double TextHeight() = 0;
    // A line from (x1, y1) to (x2, y2), as thin as the printer draws.
    virtual void Line(double x1, double y1, double x2, double y2, LineStyle style = LineStyle::Solid) = 0;
    // Paper goes on to its next sheet, at the top left corner; the picture does nothing.
    virtual void NewPage() = 0;
};

// The statements printed on it, one text each: the items joined by " | ", a run of blanks as
// "<blanks n>", a move as "<column n>" or "<zone>", and " <open>" after a line left open; the font
// and size as last set. Beside them it keeps where each statement stood, and the lines drawn, on a
// surface of the size given (Letter's printable area unless told) in a plain font of its own: a
// character is half the font size wide and a line 1.2 times as high (10 points: 100 and 240 twips),
// bold or not, so that a layout's wrapping and places can be worked out by hand.
class RecordingSurface final : public PrintSurface
{
public:
    struct Placed
    {
        QString statement;
        // The sheet (from 1) and the print position the statement started at, in twips.
        int page = 1;
        double x = 0.0, y = 0.0;
        double fontSize = 0.0;
        bool bold = false;
    };
    struct DrawnLine
    {
        int page = 1;
        double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
        LineStyle style = LineStyle::Solid;
    };

    explicit RecordingSurface(bool printer, double width = 11520.0, double height = 15120.0)
        : m_printer(printer)
        , m_width(width)
        , m_height(height)
    { }

    void print(std::initializer_list<PrintItem> items, LineEnd end = LineEnd::End) override;
    void setFont(const QString& face) override { m_font = face; }
    void setFontSize(double points) override { m_fontSize = points; }
    void setFontBold(bool bold) override { m_bold = bold; }
    bool isPrinter() const override { return m_printer; }

    double Width() const override { return m_width; }
    double Height() const override { return m_height; }
    double CurrentX() const override { return m_x; }
    double CurrentY() const override { return m_y; }
    void setCurrentX(double x) override { m_x = x; }
    void setCurrentY(double y) override { m_y = y; }
    double TextWidth(const QString& text) override;
    double TextHeight() override;
    void Line(double x1, double y1, double x2, double y2, LineStyle style = LineStyle::Solid) override;
    void NewPage() override;

    const QStringList& statements() const { return m_statements; }
    const QList<Placed>& placed() const { return m_placed; }
    const QList<DrawnLine>& lines() const { return m_lines; }
    int pages() const { return m_page; }
    QString font() const { return m_font; }
    double fontSize() const { return m_fontSize; }

private:
    // The size in points a text is measured in: the font's, or 10 while none is set.
    double points() const { return m_fontSize > 0.0 ? m_fontSize : 10.0; }

    bool m_printer;
    double m_width, m_height;
    QStringList m_statements;
    QList<Placed> m_placed;
    QList<DrawnLine> m_lines;
    QString m_font;
    double m_fontSize = 0.0;
    bool m_bold = false;
    double m_x = 0.0, m_y = 0.0;
    int m_page = 1;
};

} // namespace platform
