// The system's error numbers (errno) as the I/O failure's codes.
#pragma once

namespace tarnel {

// The code for a system error number.
int IoCodeOfErrno(int error);

// The failure for the current errno, for a system call that has just failed.
[[noreturn]] void ThrowIoFailureFromErrno();
[[noreturn]] void ThrowIoFailureFromErrno(int error);

}  // namespace tarnel
