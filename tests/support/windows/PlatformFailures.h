// Failures whose code is the system's own and so differs between platforms: here, Windows'.
#pragma once

namespace tarnel::test {

struct TPlatformFailure {
    int code;
    const char* message;
};

// A path through a folder that does not exist: ERROR_PATH_NOT_FOUND.
inline constexpr TPlatformFailure kMissingFolder{3, "Invalid filename"};

}  // namespace tarnel::test
