#include "forms/formrefs.h"
#include "platform/earlystart.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char* argv[])
{
    // No display name: Qt would append it to every window title.
    QApplication::setApplicationName(QStringLiteral("Stemledger"));
    QApplication app(argc, argv);
    const platform::EarlyStart earlyStart;

    QIcon icon;
    icon.addFile(QStringLiteral(":/icons/stemledger-16.png"));
    icon.addFile(QStringLiteral(":/icons/stemledger-32.png"));
    QApplication::setWindowIcon(icon);

    if (forms::frmmain* form = frmmain.get())
        form->Show();
    return QApplication::exec();
}
