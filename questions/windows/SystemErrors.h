// Windows' error codes (GetLastError) as the I/O failure's codes: Windows' own codes are the ones
// the messages were written for.
#pragma once

namespace tarnel {

int IoCodeOfWindowsError(unsigned long error);

[[noreturn]] void ThrowIoFailureFromWindowsError(unsigned long error);

}  // namespace tarnel
