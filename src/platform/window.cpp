#include "platform/window.h"

#include <QApplication>
#include <QEvent>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace platform {

namespace {

// Moves the window's controls into a scroll area that fills the window, one scroll bar wider than
// the controls, and keeps the focused control in view.
QScrollArea* scrollControls(QWidget* window)
{
    // A widget moved to another parent takes its part of the tab order along, to the end; the
    // order is taken down first and set again afterwards.
    QList<QWidget*> tabOrder;
    for (QWidget* w = window->nextInFocusChain(); w != window; w = w->nextInFocusChain()) {
        if (w->focusPolicy() & Qt::TabFocus)
            tabOrder.append(w);
    }

    auto* controls = new QWidget;
    controls->setFixedSize(window->size());
    controls->setBackgroundRole(window->backgroundRole());
    controls->setAutoFillBackground(window->autoFillBackground());
    const auto children = window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* child : children) {
        // A widget that changes its parent is hidden; one that was shown is shown again.
        const bool shown = !child->isHidden();
        child->setParent(controls);
        child->setVisible(shown);
    }
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        QWidget::setTabOrder(tabOrder.at(i - 1), tabOrder.at(i));

    auto* area = new QScrollArea(window);
    area->setFrameShape(QFrame::NoFrame);
    // It holds the controls; the focus goes to them, not to it.
    area->setFocusPolicy(Qt::NoFocus);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    area->setWidget(controls);
    window->setFixedWidth(controls->width() + area->verticalScrollBar()->sizeHint().width());
    area->show();
    // Tab, and any other move of the focus, brings the focused control into view.
    QObject::connect(qApp, &QApplication::focusChanged, area, [area](QWidget*, QWidget* now) {
        if (now && area->widget()->isAncestorOf(now))
            area->ensureWidgetVisible(now);
    });
    return area;
}

// A window with a layout sizes itself; one whose controls stand at fixed places and that is
// taller than the room its screen leaves for it, frame and all, is cut down to that room, its
// controls scrolling inside it.
void fitOnScreen(QWidget* window)
{
    const QScreen* screen = window->screen();
    if (!screen || window->layout())
        return;
    const int frameHeight = window->frameGeometry().height() - window->height();
    const int room = screen->availableGeometry().height() - frameHeight;
    if (window->height() <= room)
        return;
    auto* area = window->findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly);
    if (!area)
        area = scrollControls(window);
    window->setFixedHeight(room);
    area->setGeometry(window->rect());
}

// A window manager frames a window only once it is shown, and Qt may learn the frame's size
// later still: the window is fitted and centred again, with its frame, when it first shows on
// the screen.
class PlaceWhenShown final : public QObject
{
public:
    explicit PlaceWhenShown(QWidget* window)
        : QObject(window)
        , m_window(window)
    {
        window->windowHandle()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && m_window->windowHandle()->isExposed()) {
            watched->removeEventFilter(this);
            fitOnScreen(m_window);
            centreOnScreen(m_window);
            deleteLater();
        }
        return false;
    }

private:
    QWidget* m_window;
};

} // namespace

void makeFixedSizeWindow(QWidget* window, QSize clientSize)
{
    window->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
        | Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint);
    window->setFixedSize(clientSize);
}

void centreOnScreen(QWidget* window)
{
    const QScreen* screen = window->screen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    QRect frame = window->frameGeometry();
    frame.moveCenter(available.center());
    window->move(std::max(frame.left(), available.left()), std::max(frame.top(), available.top()));
}

void showWindow(QWidget* window, bool& centred)
{
    window->show();
    if (!centred) {
        centred = true;
        fitOnScreen(window);
        centreOnScreen(window);
        new PlaceWhenShown(window);
    }
    window->raise();
    window->activateWindow();
}

} // namespace platform
