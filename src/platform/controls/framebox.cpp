/*
 * Paints the whole group box itself, border first and caption over it, without calling QGroupBox's
 * own painting.
 */
#include "platform/controls/framebox.h"

#include <QPainter>
#include <QStyle>
#include <qdrawutil.h>

namespace platform {

FrameBox::FrameBox(QWidget* parent)
    : QGroupBox(parent)
{ }

void FrameBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int captionHeight = fontMetrics().height();
    // The border runs through the middle of the caption, as on any captioned frame.
    const int top = title().isEmpty() ? 0 : captionHeight / 2;
    qDrawShadeRect(&painter, rect().adjusted(0, top, 0, 0), palette(), true, 1, 0);
    if (title().isEmpty())
        return;
    // The 4 spare pixels surround the centred text: a title measuring 50 gets a gap 54 wide.
    const QRect caption(8, 0, fontMetrics().horizontalAdvance(title()) + 4, captionHeight);
    // Wipes out the border behind the caption, which would otherwise run through the letters.
    painter.fillRect(caption, palette().brush(backgroundRole()));
    style()->drawItemText(&painter, caption, Qt::AlignCenter | Qt::TextShowMnemonic, palette(), isEnabled(),
        title(), QPalette::WindowText);
}

} // namespace platform
