#include "platform/controls/colours.h"

#include <QApplication>
#include <QWidget>

#include <cmath>

namespace platform {
namespace {

double luminance(const QColor& c)
{
    const auto channel
        = [](float v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    const QColor rgb = c.toRgb();
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) + 0.0722 * channel(rgb.blueF());
}

constexpr double Readable = 4.5;

QPalette::ColorRole textRoleOn(QPalette::ColorRole background)
{
    switch (background) {
    case QPalette::ToolTipBase:
        return QPalette::ToolTipText;
    case QPalette::Highlight:
        return QPalette::HighlightedText;
    case QPalette::Base:
        return QPalette::Text;
    case QPalette::Button:
        return QPalette::ButtonText;
    default:
        return QPalette::WindowText;
    }
}

// Two thirds of the way from the background to the text: dimmer than the text, and still
// readable on the background (the styles' own, half way, is not: 4.0:1 on white).
QColor placeholderOn(const QColor& background, const QColor& text)
{
    QColor placeholder;
    placeholder.setRgbF((background.redF() + 2 * text.redF()) / 3,
        (background.greenF() + 2 * text.greenF()) / 3, (background.blueF() + 2 * text.blueF()) / 3);
    return readableOn(background, placeholder);
}

constexpr QPalette::ColorGroup Shown[] = { QPalette::Active, QPalette::Inactive };

} // namespace

double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor readableOn(const QColor& background, const QColor& preferred)
{
    if (contrast(background, preferred) >= Readable)
        return preferred;
    return contrast(background, Qt::black) >= contrast(background, Qt::white) ? QColor(Qt::black)
                                                                              : QColor(Qt::white);
}

// Each palette set here holds only the roles it sets (an empty QPalette), taken against the
// scheme's own colours: every other role follows the desktop's colour scheme, also when it
// changes while the program runs, and a second call after such a change starts afresh.
void setBackground(QWidget* widget, QPalette::ColorRole role, const QColor& fixed)
{
    widget->setBackgroundRole(role);
    const QPalette scheme = QApplication::palette(widget);
    QPalette palette;
    if (fixed.isValid()) {
        for (const QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled })
            palette.setColor(group, role, fixed);
    }
    for (const QPalette::ColorGroup group : Shown) {
        const QColor background = fixed.isValid() ? fixed : scheme.color(group, role);
        const QColor text = readableOn(background, scheme.color(group, textRoleOn(role)));
        palette.setColor(group, textRoleOn(role), text);
        palette.setColor(group, QPalette::WindowText, text);
        palette.setColor(group, QPalette::PlaceholderText,
            placeholderOn(scheme.color(group, QPalette::Base), scheme.color(group, QPalette::Text)));
    }
    widget->setPalette(palette);
}

void setBoxBackground(QWidget* box, const QColor& background)
{
    const QPalette scheme = QApplication::palette(box);
    QPalette palette;
    for (const QPalette::ColorGroup group : Shown) {
        const QColor text = readableOn(background, scheme.color(group, QPalette::Text));
        palette.setColor(group, QPalette::Base, background);
        palette.setColor(group, QPalette::Text, text);
        palette.setColor(group, QPalette::PlaceholderText, placeholderOn(background, text));
    }
    box->setPalette(palette);
}

} // namespace platform
