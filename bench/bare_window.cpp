// The yardstick of the start-up benchmark: a bare Qt Widgets window with a label.
#include <QApplication>
#include <QLabel>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QLabel window(QStringLiteral("Pelorin"));
    window.setAlignment(Qt::AlignCenter);
    window.resize(1280, 720);
    window.show();
    return QApplication::exec();
}
