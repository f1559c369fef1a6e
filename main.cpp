// The Tarnel question editor: starts the application and runs its one window.
#include <QApplication>

#include "Application.h"
#include "Form1.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    tarnel::SetUpApplication();
    tarnel::TForm1 Form1;
    Form1.show();
    application.exec();
    return 0;
}
