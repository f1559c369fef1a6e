// An open file or folder on Windows: a HANDLE, without <windows.h> in every header.
#pragma once

#include <cstdint>

namespace tarnel {

using TNativeHandle = void*;
// INVALID_HANDLE_VALUE.
inline const TNativeHandle kNoHandle = reinterpret_cast<void*>(static_cast<std::intptr_t>(-1));

}  // namespace tarnel
