// A failure whose code is the system's own, and so differs between platforms
// (PlatformFailures.h of each platform's folder holds them).
#pragma once

namespace tarnel::test {

struct TPlatformFailure {
    int code;
    const char* message;
};

}  // namespace tarnel::test
