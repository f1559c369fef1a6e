// The Windows side of the I/O failure.
#include <windows.h>

#include "IoFailure.h"
#include "SystemErrors.h"

namespace tarnel {

namespace {

// 2, 3, 4 and 5 are the table's own codes; any other reads "I/O error N".
constexpr TSystemError kWindowsCodes[] = {
    {ERROR_DISK_FULL, IoCode::DiskFull},
    {ERROR_HANDLE_DISK_FULL, IoCode::DiskFull},
    {ERROR_INVALID_NAME, IoCode::InvalidFilename},
    {ERROR_FILENAME_EXCED_RANGE, IoCode::InvalidFilename},
    {ERROR_DIRECTORY, IoCode::InvalidFilename},
};

}  // namespace

int IoCodeOfWindowsError(unsigned long error) {
    return IoCodeIn(kWindowsCodes, static_cast<long>(error));
}

void ThrowIoFailureFromWindowsError(unsigned long error) {
    throw TIoFailure(IoCodeOfWindowsError(error));
}

void ThrowLastIoFailure() {
    ThrowIoFailureFromWindowsError(::GetLastError());
}

}  // namespace tarnel
