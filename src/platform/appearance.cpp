#include "platform/appearance.h"

#include <QApplication>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>

namespace platform {
namespace {

// A text box frame is two ends and a middle that repeats: Fusion's rounded corners and the ends
// of its inner shadow lie within the outermost three pixels.
constexpr int FrameEnd = 4;

bool isFusion(const QStyle* style)
{
    return style && style->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0;
}

// A copied image gives the pixels the style would have drawn only when it lands on whole device
// pixels, unscaled, and is blended the way the style's own strokes are.
bool copiesExactly(const QPainter* painter)
{
    const QTransform transform = painter->deviceTransform();
    return transform.type() <= QTransform::TxTranslate && transform.dx() == qRound(transform.dx())
        && transform.dy() == qRound(transform.dy()) && painter->device()
        && painter->device()->devicePixelRatio() == 1.0 && painter->opacity() == 1.0
        && painter->compositionMode() == QPainter::CompositionMode_SourceOver;
}

// Everything the drawing may depend on: the element, the option's state and shape, and every
// colour of the palette.
QByteArray lookKey(QStyle::PrimitiveElement element, const QStyleOption& option, QSize size)
{
    QByteArray key;
    key.reserve(int(sizeof(quint32)) * (8 + 3 * QPalette::NColorRoles));
    const auto add
        = [&key](quint32 value) { key.append(reinterpret_cast<const char*>(&value), sizeof value); };
    add(element);
    add(quint32(option.state));
    add(option.direction);
    add(size.width());
    add(size.height());
    if (const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(&option)) {
        add(frame->lineWidth);
        add(frame->midLineWidth);
        add(quint32(frame->features));
        add(frame->frameShape);
    } else if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(&option)) {
        add(quint32(button->features));
    }
    for (const QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled })
        for (int role = 0; role < QPalette::NColorRoles; ++role)
            add(option.palette.color(group, QPalette::ColorRole(role)).rgba());
    add(option.palette.currentColorGroup());
    return key;
}

} // namespace

FormStyle::FormStyle(QStyle* fusion)
    : QProxyStyle(fusion)
{ }

void FormStyle::drawPrimitive(
    PrimitiveElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    const bool frame = element == PE_FrameLineEdit && qstyleoption_cast<const QStyleOptionFrame*>(option);
    const bool indicator = (element == PE_IndicatorRadioButton || element == PE_IndicatorCheckBox)
        && qstyleoption_cast<const QStyleOptionButton*>(option);
    if ((!frame && !indicator) || option->rect.isEmpty() || (frame && option->rect.width() <= 2 * FrameEnd)
        || !copiesExactly(painter)) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    const QRect r = option->rect;
    if (indicator) {
        painter->drawImage(r.topLeft(), drawn(element, *option, r.size(), widget));
        return;
    }
    // The two ends as drawn, and the middle column stretched between them (a column widened
    // without smoothing keeps its pixels).
    const QImage image = drawn(element, *option, QSize(2 * FrameEnd + 1, r.height()), widget);
    const bool smooth = painter->testRenderHint(QPainter::SmoothPixmapTransform);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter->drawImage(r.topLeft(), image, QRect(0, 0, FrameEnd, r.height()));
    painter->drawImage(QRect(r.left() + FrameEnd, r.top(), r.width() - 2 * FrameEnd, r.height()), image,
        QRect(FrameEnd, 0, 1, r.height()));
    painter->drawImage(
        QPoint(r.right() + 1 - FrameEnd, r.top()), image, QRect(FrameEnd + 1, 0, FrameEnd, r.height()));
    painter->setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}

QImage FormStyle::drawn(
    PrimitiveElement element, const QStyleOption& option, QSize size, const QWidget* widget) const
{
    const QByteArray key = lookKey(element, option, size);
    const auto found = m_drawn.constFind(key);
    if (found != m_drawn.cend())
        return *found;
    if (m_drawn.size() >= MaxLooks)
        m_drawn.clear();

    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    if (const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(&option)) {
        QStyleOptionFrame copy(*frame);
        copy.rect = image.rect();
        QProxyStyle::drawPrimitive(element, &copy, &painter, widget);
    } else {
        QStyleOptionButton copy(*qstyleoption_cast<const QStyleOptionButton*>(&option));
        copy.rect = image.rect();
        QProxyStyle::drawPrimitive(element, &copy, &painter, widget);
    }
    painter.end();
    m_drawn.insert(key, image);
    return image;
}

void setUpAppearance()
{
    QStyle* current = QApplication::style();
    if (!dynamic_cast<FormStyle*>(current) && isFusion(current))
        QApplication::setStyle(new FormStyle(QStyleFactory::create(QStringLiteral("Fusion"))));

    QFont font = QApplication::font();
    if (font.hintingPreference() != QFont::PreferFullHinting
        || font.styleStrategy() != QFont::PreferNoShaping) {
        font.setHintingPreference(QFont::PreferFullHinting);
        font.setStyleStrategy(QFont::PreferNoShaping);
        QApplication::setFont(font);
    }
}

} // namespace platform
