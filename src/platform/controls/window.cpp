#include "platform/controls/window.h"

#include <QApplication>
#include <QEvent>
#include <QLayout>
#include <QMainWindow>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace platform {

namespace {

// Moves the client area's controls into a scroll area that fills the client area, one scroll
// bar wider than the controls, and keeps the focused control in view. A main window's client
// area is its central widget, which moves into the scroll area whole, below the menu bar.
QScrollArea* scrollControls(QWidget* window)
{
    // A widget moved to another parent takes its part of the tab order along, to the end; the
    // order is taken down first and set again afterwards.
    QList<QWidget*> tabOrder;
    for (QWidget* w = window->nextInFocusChain(); w != window; w = w->nextInFocusChain()) {
        if (w->focusPolicy() & Qt::TabFocus)
            tabOrder.append(w);
    }

    auto* main = qobject_cast<QMainWindow*>(window);
    QWidget* controls = nullptr;
    if (main) {
        controls = main->takeCentralWidget();
    } else {
        controls = new QWidget;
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
    }

    auto* area = new QScrollArea(window);
    area->setFrameShape(QFrame::NoFrame);
    // It holds the controls; the focus goes to them, not to it.
    area->setFocusPolicy(Qt::NoFocus);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    area->setWidget(controls);
    controls->show();
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        QWidget::setTabOrder(tabOrder.at(i - 1), tabOrder.at(i));
    window->setFixedWidth(controls->width() + area->verticalScrollBar()->sizeHint().width());
    if (main)
        main->setCentralWidget(area);
    area->show();
    // Tab, and any other move of the focus, brings the focused control into view.
    QObject::connect(qApp, &QApplication::focusChanged, area, [area](QWidget*, QWidget* now) {
        if (!now || !area->widget()->isAncestorOf(now))
            return;
        // ensureWidgetVisible() brings only a box's text cursor into view; the whole control
        // must show.
        area->ensureWidgetVisible(now);
        const QRect control(now->mapTo(area->widget(), QPoint(0, 0)), now->size());
        area->ensureVisible(
            control.center().x(), control.center().y(), control.width() / 2 + 1, control.height() / 2 + 1);
    });
    return area;
}

// A window whose layout fixes its size sizes itself; one whose controls stand at fixed places
// (in a main window, in its central widget below the menu bar) and that is taller than the room
// its screen leaves for it, frame and all, is cut down to that room, its controls scrolling
// inside it.
void fitOnScreen(QWidget* window)
{
    const QScreen* screen = window->screen();
    auto* main = qobject_cast<QMainWindow*>(window);
    if (!screen
        || (window->layout() && (!main || window->layout()->sizeConstraint() == QLayout::SetFixedSize)))
        return;
    const int frameHeight = window->frameGeometry().height() - window->height();
    const int room = screen->availableGeometry().height() - frameHeight;
    if (window->height() <= room)
        return;
    auto* area = window->findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly);
    if (!area)
        area = scrollControls(window);
    window->setFixedHeight(room);
    if (!main)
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
