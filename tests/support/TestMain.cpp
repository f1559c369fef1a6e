// The main of the tests without widgets: GoogleTest's own, and no thread left at the end.
#include <gtest/gtest.h>

#include "ThreadsLeft.h"

int main(int argc, char* argv[]) {
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    return tarnel::test::ResultWithNoThreadLeft(result);
}
