// The codes and messages of the I/O failure, and which system errors map to which code.
#include <gtest/gtest.h>

#include <cerrno>

#include "IoFailure.h"
#include "SystemErrors.h"

namespace tarnel {
namespace {

TEST(IoFailureTest, MessagesFollowTheCode) {
    const std::pair<int, const char*> table[] = {
        {2, "File not found"},
        {3, "Invalid filename"},
        {4, "Too many open files"},
        {5, "File access denied"},
        {100, "Read beyond end of file"},
        {101, "Disk full"},
        {106, "Invalid numeric input"},
        {17, "I/O error 17"},
        {1117, "I/O error 1117"},
        {0, "I/O error 0"},
    };
    for (const auto& [code, message] : table) {
        const TIoFailure failure(code);
        EXPECT_EQ(failure.Code(), code);
        EXPECT_EQ(failure.Message(), message);
        EXPECT_STREQ(failure.what(), message);
    }
}

TEST(IoFailureTest, SystemErrorsMapToTheNearestCode) {
    const std::pair<int, int> table[] = {
        {ENOENT, 2},
        {ENOTDIR, 3},
        {ENAMETOOLONG, 3},
        {ELOOP, 3},
        {EMFILE, 4},
        {ENFILE, 4},
        {EACCES, 5},
        {EPERM, 5},
        {EROFS, 5},
        {EISDIR, 5},
        {ETXTBSY, 5},
        {ENOSPC, 101},
        {EDQUOT, 101},
        {EFBIG, 101},
        // EIO is 5 on Linux, but a failing device is no denied access.
        {EIO, 1117},
        {EEXIST, EEXIST},
        {EXDEV, EXDEV},
    };
    for (const auto& [error, code] : table) {
        EXPECT_EQ(IoCodeOfErrno(error), code) << "errno " << error;
    }
}

}  // namespace
}  // namespace tarnel
