/*
 * Marks widgets with dynamic properties, which an accessibility factory reads when Qt asks for a
 * widget's interface. The two naming functions install that factory and set the mark. Qt keeps the
 * interface it gets, so a widget needs its mark before the first request.
 */
#include "platform/controls/accessiblenames.h"

#include <QAccessibleWidget>
#include <QLabel>
#include <QVariant>

namespace platform {
namespace {

const char* const GroupProperty = "stemledgerGroup";
const char* const CaptionProperty = "stemledgerCaption";

class ValueInterface final : public QAccessibleWidget
{
public:
    explicit ValueInterface(QLabel* label)
        : QAccessibleWidget(label, QAccessible::StaticText)
    { }
    QString text(QAccessible::Text t) const override
    {
        const auto* label = static_cast<const QLabel*>(widget());
        // Composed at each request, so it follows the label: "Subtotal" and "45" give "Subtotal
        // 45", and an empty label leaves no trailing blank.
        if (t == QAccessible::Name)
            return (label->property(CaptionProperty).toString() + QLatin1Char(' ') + label->text()).trimmed();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* factory(const QString&, QObject* object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    auto* w = static_cast<QWidget*>(object);
    if (w->property(GroupProperty).toBool())
        return new QAccessibleWidget(w, QAccessible::Grouping);
    if (auto* label = qobject_cast<QLabel*>(w); label && label->property(CaptionProperty).isValid())
        return new ValueInterface(label);
    // Null leaves the widget to the other factories and Qt's own interfaces.
    return nullptr;
}

void installFactory()
{
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace

void nameAsGroup(QWidget* frame, const QString& name)
{
    installFactory();
    frame->setProperty(GroupProperty, true);
    frame->setAccessibleName(name);
}

void nameByCaption(QLabel* value, const QString& caption)
{
    installFactory();
    value->setProperty(CaptionProperty, caption);
}

} // namespace platform
