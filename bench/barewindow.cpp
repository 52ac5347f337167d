// The yardstick of the start-up probes: a bare window of the order form's size, shown the
// plainest way Qt allows.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(568, 705);
    window.show();
    return QApplication::exec();
}
