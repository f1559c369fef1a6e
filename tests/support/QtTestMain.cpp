// The main of the widget tests: one application object for all tests, set up as the program
// under test sets it up (SetUpTestApplication, one per test program), on the offscreen platform
// unless a test run asks for another. The application ends, and with it the threads of Qt and
// of the program, before the program checks that no thread is left.
#include <gtest/gtest.h>

#include <QApplication>

#include "QtTestSetup.h"
#include "ThreadsLeft.h"

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    ::testing::InitGoogleTest(&argc, argv);
    int result = 0;
    {
        QApplication application(argc, argv);
        SetUpTestApplication();
        result = RUN_ALL_TESTS();
    }
    return tarnel::test::ResultWithNoThreadLeft(result);
}
