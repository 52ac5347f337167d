// The second yardstick of the start-up probes: a window of the order form's size holding one
// label and one line edit, so that, like the form, it loads a font and lays out and draws text.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(568, 705);
    auto* label = new QLabel(QStringLiteral("Customer name"), &window);
    label->setGeometry(8, 8, 120, 21);
    auto* edit = new QLineEdit(&window);
    edit->setGeometry(136, 8, 200, 21);
    window.show();
    return QApplication::exec();
}
