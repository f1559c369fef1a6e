// The POSIX side of the I/O failure: errno onto the codes and messages the author knows.
#include "IoFailure.h"

#include <cerrno>

#include "SystemErrors.h"

namespace tarnel {

int IoCodeOfErrno(int error) {
    switch (error) {
        case ENOENT:
            return IoCode::FileNotFound;
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP:
            return IoCode::InvalidFilename;
        case EMFILE:
        case ENFILE:
            return IoCode::TooManyOpenFiles;
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
        case ETXTBSY:
            return IoCode::AccessDenied;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return IoCode::DiskFull;
        case EIO:
            // EIO's number is 5, which would read "File access denied"; a failing device is
            // the system's "I/O device error" instead.
            return IoCode::DeviceError;
        default:
            return error;
    }
}

void ThrowLastIoFailure() {
    ThrowIoFailureFromErrno(errno);
}

void ThrowIoFailureFromErrno() {
    ThrowIoFailureFromErrno(errno);
}

void ThrowIoFailureFromErrno(int error) {
    throw TIoFailure(IoCodeOfErrno(error));
}

}  // namespace tarnel
