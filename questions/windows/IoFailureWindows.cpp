// The Windows side of the I/O failure.
#include <windows.h>

#include "IoFailure.h"
#include "SystemErrors.h"

namespace tarnel {

int IoCodeOfWindowsError(unsigned long error) {
    switch (error) {
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return IoCode::DiskFull;
        case ERROR_INVALID_NAME:
        case ERROR_FILENAME_EXCED_RANGE:
        case ERROR_DIRECTORY:
            return IoCode::InvalidFilename;
        default:
            // 2, 3, 4 and 5 are the table's own; any other reads "I/O error N".
            return static_cast<int>(error);
    }
}

void ThrowIoFailureFromWindowsError(unsigned long error) {
    throw TIoFailure(IoCodeOfWindowsError(error));
}

void ThrowLastIoFailure() {
    ThrowIoFailureFromWindowsError(::GetLastError());
}

}  // namespace tarnel
