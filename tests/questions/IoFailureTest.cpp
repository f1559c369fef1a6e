// The codes and messages of the I/O failure, and which system errors map to which code.
#include <gtest/gtest.h>

#include <cerrno>
#include <new>
#include <stdexcept>

#include "IoFailure.h"
#include "RegisterLock.h"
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

// Every program says a failure with these two: a foreseen one with its message and status 1,
// anything else with what can be said of it and status 2.
TEST(FailureTest, AnyFailureHasAMessageAndAStatus) {
    struct TCase {
        std::exception_ptr failure;
        const char* message;
        int status;
    };
    const TCase cases[] = {
        {std::make_exception_ptr(TIoFailure(IoCode::DiskFull)), "Disk full", kFailureStatus},
        {std::make_exception_ptr(TRegisterLocked(std::nullopt)),
         "rejstřík právě mění jiný program (zámek FileList.Qdx.lock); zkuste to za chvíli znovu",
         kFailureStatus},
        {std::make_exception_ptr(TFailure("soubor nelze zapsat")), "soubor nelze zapsat",
         kFailureStatus},
        {std::make_exception_ptr(std::bad_alloc()), "nedostatek paměti", kUnexpectedFailureStatus},
        {std::make_exception_ptr(std::logic_error("vector::at")), "vector::at",
         kUnexpectedFailureStatus},
        {std::make_exception_ptr(42), "neznámá chyba", kUnexpectedFailureStatus},
    };
    for (const TCase& known : cases) {
        EXPECT_EQ(DescribeFailure(known.failure), known.message);
        EXPECT_EQ(ExitStatusOf(known.failure), known.status) << known.message;
    }
}

}  // namespace
}  // namespace tarnel
