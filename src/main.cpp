#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pelorin"));
    QApplication::setOrganizationName(QStringLiteral("Pelorin"));

    QWidget window;
    window.setWindowTitle(QStringLiteral("Pelorin"));
    window.setMinimumSize(800, 600);
    window.resize(1280, 720);
    window.show();
    return QApplication::exec();
}
