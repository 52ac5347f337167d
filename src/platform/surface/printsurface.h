// The print statement, as every printout prints: a statement prints its items (text, a run of
// blanks, a move to a column, the zone separator) at the print position and then ends the line or
// leaves it open, in the surface's font and size. The printouts know a surface by this interface
// alone, which needs Qt Core only: the targets that measure and place the items stand in
// platform/surface (PrintTarget) and platform/print, and RecordingSurface keeps the statements as
// text for tests.
#pragma once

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
    // Paper (or a PDF), as opposed to the preview on screen.
    virtual bool isPrinter() const = 0;
};

// The statements printed on it, one text each: the items joined by " | ", a run of blanks as
// "<blanks n>", a move as "<column n>" or "<zone>", and " <open>" after a line left open; the font
// and size as last set.
class RecordingSurface final : public PrintSurface
{
public:
    explicit RecordingSurface(bool printer)
        : m_printer(printer)
    { }

    void print(std::initializer_list<PrintItem> items, LineEnd end = LineEnd::End) override;
    void setFont(const QString& face) override { m_font = face; }
    void setFontSize(double points) override { m_fontSize = points; }
    bool isPrinter() const override { return m_printer; }

    const QStringList& statements() const { return m_statements; }
    QString font() const { return m_font; }
    double fontSize() const { return m_fontSize; }

private:
    bool m_printer;
    QStringList m_statements;
    QString m_font;
    double m_fontSize = 0.0;
};

} // namespace platform
