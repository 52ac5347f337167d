#include "platform/window.h"

#include <QScreen>
#include <QWidget>

namespace platform {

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
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

void showWindow(QWidget* window, bool& centred)
{
    window->show();
    if (!centred) {
        centred = true;
        centreOnScreen(window);
    }
    window->raise();
    window->activateWindow();
}

} // namespace platform
