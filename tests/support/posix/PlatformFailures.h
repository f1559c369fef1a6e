// Failures whose code is the system's own: here, Linux's.
#pragma once

#include "PlatformFailure.h"

namespace tarnel::test {

// A path through a folder that does not exist: ENOENT.
inline constexpr TPlatformFailure kMissingFolder{2, "File not found"};

}  // namespace tarnel::test
