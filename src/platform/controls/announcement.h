// What the clerk is told in a status line, also said to a screen reader. Qt 6.4 has no
// announcement event, and its AT-SPI bridge drops QAccessible::Alert; what reaches a screen
// reader is an object of the alert role being shown, which AT-SPI carries as the "showing" state
// turning on. An Announcement is such an object: a tiny widget of the alert role in the status
// bar, named by the message and holding it as its one label, shown anew with every message.
#pragma once

#include <QWidget>

class QLabel;

namespace platform {

class Announcement final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Announcement)

public:
    explicit Announcement(QWidget* parent);

    // Says the text: the alert is hidden and shown again holding it.
    void say(const QString& text);
    QString text() const;

private:
    QLabel* m_label;
};

} // namespace platform
