// The codes the author knows and their messages.
#include "IoFailure.h"

namespace tarnel {

namespace {

struct TCodeAndMessage {
    int code;
    const char* message;
};

// The messages the author knows; any other code reads "I/O error N".
constexpr TCodeAndMessage kIoMessages[] = {
    {IoCode::FileNotFound, "File not found"},
    {IoCode::InvalidFilename, "Invalid filename"},
    {IoCode::TooManyOpenFiles, "Too many open files"},
    {IoCode::AccessDenied, "File access denied"},
    {IoCode::ReadBeyondEnd, "Read beyond end of file"},
    {IoCode::DiskFull, "Disk full"},
    {IoCode::InvalidNumericInput, "Invalid numeric input"},
};

}  // namespace

TIoFailure::TIoFailure(int code) : TFailure(IoFailureMessage(code)), m_code(code) {}

std::string IoFailureMessage(int code) {
    for (const TCodeAndMessage& known : kIoMessages) {
        if (known.code == code) {
            return known.message;
        }
    }
    return "I/O error " + std::to_string(code);
}

}  // namespace tarnel
