// The Tarnel question editor: starts the application and runs its one window.
#include <QApplication>
#include <QTimer>

#include <cstdlib>

#include "Application.h"
#include "Form1.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    tarnel::SetUpApplication();
    tarnel::TForm1 Form1;
    Form1.show();
    // Set once the window is up: it does not need its icon to appear.
    QTimer::singleShot(0, &Form1, [] { tarnel::SetApplicationIcon(); });
    const int status = application.exec();
    // What End writes is written and closed by now. The program ends here, leaving its window and
    // the dictionary for the system to take back at once rather than taking them apart piece by
    // piece, and without waiting for a dictionary that is still opening.
    std::exit(status);
}
