// Failures whose code is the system's own: here, Windows'.
#pragma once

#include "PlatformFailure.h"

namespace tarnel::test {

// A path through a folder that does not exist: ERROR_PATH_NOT_FOUND.
inline constexpr TPlatformFailure kMissingFolder{3, "Invalid filename"};

}  // namespace tarnel::test
