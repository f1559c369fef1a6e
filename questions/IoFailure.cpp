// Maps the system's error numbers onto the codes and messages the author knows.
#include "IoFailure.h"

#include <cerrno>

namespace tarnel {

TIoFailure::TIoFailure(int code) : m_code(code), m_message(IoFailureMessage(code)) {}

std::string IoFailureMessage(int code) {
    switch (code) {
        case IoCode::FileNotFound:
            return "File not found";
        case IoCode::InvalidFilename:
            return "Invalid filename";
        case IoCode::TooManyOpenFiles:
            return "Too many open files";
        case IoCode::AccessDenied:
            return "File access denied";
        case IoCode::ReadBeyondEnd:
            return "Read beyond end of file";
        case IoCode::DiskFull:
            return "Disk full";
        case IoCode::InvalidNumericInput:
            return "Invalid numeric input";
        default:
            return "I/O error " + std::to_string(code);
    }
}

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

void ThrowIoFailureFromErrno() {
    ThrowIoFailureFromErrno(errno);
}

void ThrowIoFailureFromErrno(int error) {
    throw TIoFailure(IoCodeOfErrno(error));
}

}  // namespace tarnel
