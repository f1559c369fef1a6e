// The Tarnel question editor: starts the application and runs its one window.
#include <QApplication>
#include <QTimer>

#include "Application.h"
#include "Form1.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    tarnel::SetUpApplication();
    tarnel::TForm1 Form1;
    Form1.show();
    // Set once the window is up: it does not need its icon to appear.
    QTimer::singleShot(0, &Form1, [] { tarnel::SetApplicationIcon(); });
    application.exec();
    return 0;
}
