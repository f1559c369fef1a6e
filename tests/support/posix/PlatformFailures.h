// Failures whose code is the system's own and so differs between platforms: here, Linux's.
#pragma once

namespace tarnel::test {

struct TPlatformFailure {
    int code;
    const char* message;
};

// A path through a folder that does not exist: ENOENT.
inline constexpr TPlatformFailure kMissingFolder{2, "File not found"};

}  // namespace tarnel::test
