// Closing a handle.
#include <windows.h>

#include "FileHandle.h"

namespace tarnel {

bool TFileHandle::CloseNative(TNativeHandle handle) noexcept {
    return ::CloseHandle(handle) != 0;
}

}  // namespace tarnel
