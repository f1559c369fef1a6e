// The POSIX side of the I/O failure: errno onto the codes and messages the author knows.
#include "IoFailure.h"

#include <cerrno>

#include "SystemErrors.h"

namespace tarnel {

namespace {

constexpr TSystemError kErrnoCodes[] = {
    {ENOENT, IoCode::FileNotFound},
    {ENOTDIR, IoCode::InvalidFilename},
    {ENAMETOOLONG, IoCode::InvalidFilename},
    {ELOOP, IoCode::InvalidFilename},
    {EMFILE, IoCode::TooManyOpenFiles},
    {ENFILE, IoCode::TooManyOpenFiles},
    {EACCES, IoCode::AccessDenied},
    {EPERM, IoCode::AccessDenied},
    {EROFS, IoCode::AccessDenied},
    {EISDIR, IoCode::AccessDenied},
    {ETXTBSY, IoCode::AccessDenied},
    {ENOSPC, IoCode::DiskFull},
    {EDQUOT, IoCode::DiskFull},
    {EFBIG, IoCode::DiskFull},
    // EIO's number is 5, which would read "File access denied"; a failing device is the
    // system's "I/O device error" instead.
    {EIO, IoCode::DeviceError},
};

}  // namespace

int IoCodeOfErrno(int error) {
    return IoCodeIn(kErrnoCodes, error);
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
