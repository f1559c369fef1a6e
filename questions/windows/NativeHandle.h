// An open file or folder on Windows: a HANDLE, without <windows.h> in every header; and how
// Windows compares names.
#pragma once

#include <cstdint>

namespace tarnel {

using TNativeHandle = void*;
// INVALID_HANDLE_VALUE.
inline const TNativeHandle kNoHandle = reinterpret_cast<void*>(static_cast<std::intptr_t>(-1));

// Names that differ only in case are the same name.
inline constexpr bool kNamesIgnoreCase = true;

// What ends a folder in a path: either slash.
inline constexpr const char* kFolderSeparators = "\\/";

}  // namespace tarnel
