// The main of the widget tests: one application object for all tests, set up as the program
// under test sets it up (SetUpTestApplication, one per test program), on the offscreen platform
// unless a test run asks for another, with SDL's silent sound driver. The application ends, and
// with it the threads of Qt and of the program, before the program checks that no thread is
// left.
#include <gtest/gtest.h>

#include <QApplication>

#include "QtTestSetup.h"
#include "ThreadsLeft.h"

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // Widget tests are not about sound (the click's tests name a driver of their own). Left to
    // itself, SDL tries every sound system the machine has, and what that walk leaves on the
    // heap differs from machine to machine. Where no sound server runs (a new machine, CI),
    // clang 14's LeakSanitizer then takes the bytes before ALSA's thread-local block, which
    // glibc allocated 16 bytes into a page, for an old glibc's header, and its tracer crashes
    // on the range it read there when the program ends.
    qputenv("SDL_AUDIODRIVER", "dummy");
    ::testing::InitGoogleTest(&argc, argv);
    int result = 0;
    {
        QApplication application(argc, argv);
        SetUpTestApplication();
        result = RUN_ALL_TESTS();
    }
    return tarnel::test::ResultWithNoThreadLeft(result);
}
