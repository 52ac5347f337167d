/*
 * Recomputes where Qt's widgets put a line of text, so that tests can measure it without painting.
 * contentRect() picks the calculation for the kind of control; textRect() places a text of the
 * font's size in that room, and misfit() compares the two. inkRect() builds on both to tell where
 * the control's present text shows. All results are in the control's own coordinates, in pixels.
 */
#include "support/textroom.h"

#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>

namespace textroom {
namespace {

// QLineEdit keeps this much room between its contents rectangle and its text on either side.
constexpr int LineEditMargin = 2;
// The caption of a bordered frame starts this far in from its left edge (platform::FrameBox).
constexpr int CaptionIndent = 10;

// Fills the style option by hand as QLineEdit does for itself, because its own function for that
// is protected. The style takes off the frame, then the text margins and the fixed margin go:
// contents 100 pixels wide without text margins leave 96.
QRect lineEditRoom(const QLineEdit* box)
{
    QStyleOptionFrame option;
    option.initFrom(box);
    option.rect = box->rect();
    option.lineWidth
        = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    option.features = QStyleOptionFrame::None;
    const QRect contents = box->style()->subElementRect(QStyle::SE_LineEditContents, &option, box);
    return contents.marginsRemoved(box->textMargins()).adjusted(LineEditMargin, 0, -LineEditMargin, 0);
}

QRect labelRoom(const QLabel* label)
{
    QRect room = label->contentsRect().adjusted(
        label->margin(), label->margin(), -label->margin(), -label->margin());
    // A label with a frame and no indent of its own keeps half an x clear of the frame on the side
    // it is aligned to.
    int indent = label->indent();
    // A negative indent means none was set. The margin is already off the room, so it is
    // subtracted here: an x 8 pixels wide and a margin of 1 give 4 - 1 = 3.
    if (indent < 0 && label->frameWidth() > 0)
        indent = label->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 - label->margin();
    if (indent > 0) {
        // visualAlignment() swaps left and right in a right-to-left layout, so the indent comes
        // off the side the text really starts from. A centred direction loses nothing.
        const Qt::Alignment align = QStyle::visualAlignment(label->layoutDirection(), label->alignment());
        if (align & Qt::AlignLeft)
            room.setLeft(room.left() + indent);
        if (align & Qt::AlignRight)
            room.setRight(room.right() - indent);
        if (align & Qt::AlignTop)
            room.setTop(room.top() + indent);
        if (align & Qt::AlignBottom)
            room.setBottom(room.bottom() - indent);
    }
    return room;
}

// The style needs to know the kind of button: for option buttons and check boxes it takes off the
// indicator, and for an autoDefault push button it may keep room for the default mark.
QRect buttonRoom(const QAbstractButton* button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.iconSize = button->iconSize();
    QStyle::SubElement element = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QRadioButton*>(button)) {
        element = QStyle::SE_RadioButtonContents;
    } else if (qobject_cast<const QCheckBox*>(button)) {
        element = QStyle::SE_CheckBoxContents;
    } else if (auto* push = qobject_cast<const QPushButton*>(button); push && push->autoDefault()) {
        option.features |= QStyleOptionButton::AutoDefaultButton;
    }
    return button->style()->subElementRect(element, &option, button);
}

// The room ends at the topmost direct child, hidden ones included. A frame 200 wide whose highest
// child is at y 18 gives a caption room of 180 x 18 starting at x 10; without children the room is
// as high as the frame.
QRect captionRoom(const QGroupBox* frame)
{
    int top = frame->height();
    for (const QWidget* child : frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        top = std::min(top, child->y());
    return QRect(CaptionIndent, 0, frame->width() - 2 * CaptionIndent, top);
}

// Labels and text boxes carry their own alignment. The others follow how they are drawn: push
// buttons centred, frame captions at the top left, option buttons and check boxes beside their
// indicator.
Qt::Alignment alignment(const QWidget* control)
{
    if (auto* label = qobject_cast<const QLabel*>(control))
        return label->alignment();
    if (auto* box = qobject_cast<const QLineEdit*>(control))
        return box->alignment();
    if (qobject_cast<const QPushButton*>(control))
        return Qt::AlignCenter;
    if (qobject_cast<const QGroupBox*>(control))
        return Qt::AlignLeft | Qt::AlignTop;
    return Qt::AlignLeft | Qt::AlignVCenter;
}

} // namespace

QRect contentRect(const QWidget* control)
{
    if (auto* box = qobject_cast<const QLineEdit*>(control))
        return lineEditRoom(box);
    if (auto* label = qobject_cast<const QLabel*>(control))
        return labelRoom(label);
    if (auto* button = qobject_cast<const QAbstractButton*>(control))
        return buttonRoom(button);
    if (auto* frame = qobject_cast<const QGroupBox*>(control))
        return captionRoom(frame);
    // Ends the test program, so a new kind of control needs a branch here and, unless it is left
    // aligned and centred vertically, one in alignment(). A combo box is measured through its line
    // edit.
    qFatal("no text room known for %s", control->metaObject()->className());
}

QRect textRect(const QWidget* control, const QString& text)
{
    const QFontMetrics metrics = control->fontMetrics();
    QSize size(metrics.horizontalAdvance(text), metrics.height());
    // A text box scrolls its text sideways unless the cursor after it fits too.
    if (qobject_cast<const QLineEdit*>(control))
        size.rwidth() += 1;
    // alignedRect() does not clip, so a text wider than the room sticks out of it.
    return QStyle::alignedRect(control->layoutDirection(), alignment(control), size, contentRect(control));
}

QRect inkRect(const QWidget* control)
{
    // The combo box has to be editable, as its line edit is what gets measured. The result is
    // moved from the line edit's coordinates into those of the combo box.
    if (auto* combo = qobject_cast<const QComboBox*>(control))
        return inkRect(combo->lineEdit()).translated(combo->lineEdit()->pos());
    if (auto* view = qobject_cast<const QAbstractScrollArea*>(control))
        return view->viewport()->geometry();
    // The line of a text box, across its whole width.
    if (auto* box = qobject_cast<const QLineEdit*>(control)) {
        const QRect room = contentRect(box);
        // With the full width of the room as its size, the rectangle needs just the vertical part
        // of the alignment.
        return QStyle::alignedRect(box->layoutDirection(), box->alignment() & Qt::AlignVertical_Mask,
            QSize(room.width(), box->fontMetrics().height()), room);
    }
    QString text;
    if (auto* label = qobject_cast<const QLabel*>(control))
        text = label->text();
    else if (auto* button = qobject_cast<const QAbstractButton*>(control))
        text = button->text();
    else if (auto* frame = qobject_cast<const QGroupBox*>(control))
        text = frame->title();
    if (text.isEmpty())
        return QRect();
    const QRect line = textRect(control, text);
    // tightBoundingRect() counts from the baseline, so its top is usually negative. With the
    // line's top at 5 and an ascent of 12 the baseline is at 17, and ink that starts at -9 lands
    // at 8.
    return control->fontMetrics().tightBoundingRect(text).translated(
        line.left(), line.top() + control->fontMetrics().ascent());
}

// A text 92 x 16 in a room of 80 x 14 gives "12 px too wide, 2 px too tall". Both sizes come from
// the same functions that place the text, so a text box's cursor pixel counts here as well.
QString misfit(const QWidget* control, const QString& text)
{
    const QRect room = contentRect(control);
    const QRect taken = textRect(control, text);
    QStringList cut;
    if (taken.width() > room.width())
        cut.append(QStringLiteral("%1 px too wide").arg(taken.width() - room.width()));
    if (taken.height() > room.height())
        cut.append(QStringLiteral("%1 px too tall").arg(taken.height() - room.height()));
    return cut.join(QStringLiteral(", "));
}

} // namespace textroom
