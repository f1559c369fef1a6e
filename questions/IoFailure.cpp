// Maps the system's error numbers onto the codes and messages the author knows.
#include "IoFailure.h"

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

}  // namespace tarnel
