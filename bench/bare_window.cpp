// The yardstick of the start-up measure: a bare Qt Widgets window with the
// given title, started the same way as the program.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("Bare"));
    window.resize(688, 463);
    window.show();
    return app.exec();
}
