/*
 * Gets a message to assistive software by hiding a tiny widget, changing its label and showing it
 * again. The factory gives that widget the alert role, with the label's text as its name.
 */
#include "platform/controls/announcement.h"

#include <QAccessibleWidget>
#include <QLabel>

namespace platform {
namespace {

class AlertInterface final : public QAccessibleWidget
{
public:
    explicit AlertInterface(Announcement* alert)
        : QAccessibleWidget(alert, QAccessible::AlertMessage)
    { }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return static_cast<Announcement*>(widget())->text();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* alertFactory(const QString& className, QObject* object)
{
    // Compared as a string with the namespace, so renaming the class or namespace would lose the
    // alert role without a compile error.
    if (className == QLatin1String("platform::Announcement") && object && object->isWidgetType())
        return new AlertInterface(static_cast<Announcement*>(object));
    return nullptr;
}

} // namespace

Announcement::Announcement(QWidget* parent)
    : QWidget(parent)
    , m_label(new QLabel(this))
{
    static const bool installed = [] {
        QAccessible::installFactory(alertFactory);
        return true;
    }();
    Q_UNUSED(installed);
    setObjectName(QStringLiteral("alertStatus"));
    // Seen by assistive software, not on the screen: the status line shows the text itself.
    setGeometry(0, 0, 1, 1);
    setFocusPolicy(Qt::NoFocus);
    m_label->setGeometry(0, 0, 1, 1);
    QPalette unseen = m_label->palette();
    unseen.setColor(QPalette::WindowText, Qt::transparent);
    m_label->setPalette(unseen);
    // Hidden explicitly, so that showing the parent does not show an alert with nothing to say.
    hide();
}

void Announcement::say(const QString& text)
{
    // Hiding first makes the later show() a real change, even when the same text is said twice.
    hide();
    m_label->setText(text);
    if (!text.isEmpty())
        show();
}

QString Announcement::text() const
{
    return m_label->text();
}

} // namespace platform
