#include "platform/window.h"

#include <QFile>
#include <QImageReader>
#include <QPixmap>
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

QIcon pngIcon(const QStringList& resources)
{
    QIcon icon;
    for (const QString& resource : resources) {
        // A reader made from a file name opens the file only when it may guess the format.
        QFile file(resource);
        file.open(QIODevice::ReadOnly);
        QImageReader reader(&file, "png");
        reader.setAutoDetectImageFormat(false);
        icon.addPixmap(QPixmap::fromImage(reader.read()));
    }
    return icon;
}

} // namespace platform
