// The main of the widget tests: one application object for all tests, set up as the program
// under test sets it up (SetUpTestApplication, one per test program), on the offscreen platform
// unless a test run asks for another.
#include <gtest/gtest.h>

#include <QApplication>

#include "QtTestSetup.h"

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    ::testing::InitGoogleTest(&argc, argv);
    QApplication application(argc, argv);
    SetUpTestApplication();
    return RUN_ALL_TESTS();
}
