// An open file or folder on POSIX systems: a file descriptor; and how such a system compares
// names.
#pragma once

namespace tarnel {

using TNativeHandle = int;
inline constexpr TNativeHandle kNoHandle = -1;

// Names are compared byte for byte (a folder that ignores case is the exception, and is asked).
inline constexpr bool kNamesIgnoreCase = false;

// What ends a folder in a path.
inline constexpr const char* kFolderSeparators = "/";

}  // namespace tarnel
