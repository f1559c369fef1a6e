// The main of the widget tests: one application object for all tests, set up as the program's
// own start-up sets it up, on the offscreen platform unless a test run asks for another.
#include <gtest/gtest.h>

#include <QApplication>

#include "Application.h"

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    ::testing::InitGoogleTest(&argc, argv);
    QApplication application(argc, argv);
    tarnel::SetUpApplication();
    tarnel::SetApplicationIcon();
    return RUN_ALL_TESTS();
}
