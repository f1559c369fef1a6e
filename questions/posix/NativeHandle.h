// An open file or folder on POSIX systems: a file descriptor.
#pragma once

namespace tarnel {

using TNativeHandle = int;
inline constexpr TNativeHandle kNoHandle = -1;

}  // namespace tarnel
