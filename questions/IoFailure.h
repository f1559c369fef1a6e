// The failure every file operation raises: an error code and the message shown for it.
#pragma once

#include <exception>
#include <string>

namespace tarnel {

// The codes the author sees; the system's own error numbers are mapped onto them.
namespace IoCode {
inline constexpr int FileNotFound = 2;
inline constexpr int InvalidFilename = 3;
inline constexpr int TooManyOpenFiles = 4;
inline constexpr int AccessDenied = 5;
inline constexpr int ReadBeyondEnd = 100;
inline constexpr int DiskFull = 101;
inline constexpr int FileNotOpen = 103;
inline constexpr int InvalidNumericInput = 106;
inline constexpr int DeviceError = 1117;
}  // namespace IoCode

class TIoFailure : public std::exception {
public:
    explicit TIoFailure(int code);

    int Code() const noexcept { return m_code; }
    const std::string& Message() const noexcept { return m_message; }
    const char* what() const noexcept override { return m_message.c_str(); }

private:
    int m_code;
    std::string m_message;
};

// The message that belongs to a code: "File not found" for 2, "I/O error 17" for 17.
std::string IoFailureMessage(int code);

// The code for a system error number (errno).
int IoCodeOfErrno(int error);

// The failure for the current errno, for a system call that has just failed.
[[noreturn]] void ThrowIoFailureFromErrno();
[[noreturn]] void ThrowIoFailureFromErrno(int error);

}  // namespace tarnel
