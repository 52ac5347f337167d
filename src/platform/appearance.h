// How the program's windows are drawn: Qt's own style, with two changes that keep the order form
// quick to draw. Fusion strokes a text box's rounded frame and the round and square indicators of
// option buttons and check boxes with antialiased pens, pixel by pixel, and those strokes were the
// dearest part of the order form's first paint (over forty of them). FormStyle draws each such
// element once per look (colours, state, size) into an image and copies the image after that. The
// text is hinted by the font's own instructions rather than by FreeType's automatic hinter, which
// studies the whole font before the first letter is drawn, and text in scripts that need no shaping
// (the Latin letters of an order) is set letter by letter, without the font's kerning, rather than
// through the shaping engine.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QProxyStyle>

namespace platform {

class FormStyle final : public QProxyStyle
{
public:
    explicit FormStyle(QStyle* fusion);

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
        const QWidget* widget) const override;

    // The looks drawn so far; at most MaxLooks are kept.
    int drawnLooks() const { return static_cast<int>(m_drawn.size()); }
    static constexpr int MaxLooks = 64;

private:
    QImage drawn(
        PrimitiveElement element, const QStyleOption& option, QSize size, const QWidget* widget) const;

    mutable QHash<QByteArray, QImage> m_drawn;
};

// Puts FormStyle over Fusion when Fusion is the application's style (a style the user chose is left
// alone) and sets the text hinting and shaping. Call once the application object exists; calling again
// changes nothing.
void setUpAppearance();

} // namespace platform
