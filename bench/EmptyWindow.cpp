// The least a Qt Widgets program does to show a window of the editor's size.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    window.setFixedSize(519, 370);
    window.show();
    return QApplication::exec();
}
