// Closing a file descriptor. Linux releases it even when close fails.
#include <unistd.h>

#include "FileHandle.h"

namespace tarnel {

bool TFileHandle::CloseNative(TNativeHandle handle) noexcept {
    return ::close(handle) == 0;
}

}  // namespace tarnel
