// Closing file descriptors.
#include "FileHandle.h"

#include <unistd.h>

#include "IoFailure.h"
#include "SystemErrors.h"

namespace tarnel {

TFileHandle::~TFileHandle() {
    if (IsOpen()) {
        ::close(m_handle);
    }
}

TFileHandle& TFileHandle::operator=(TFileHandle&& other) noexcept {
    if (this != &other) {
        if (IsOpen()) {
            ::close(m_handle);
        }
        m_handle = std::exchange(other.m_handle, kNoHandle);
    }
    return *this;
}

void TFileHandle::Close() {
    if (!IsOpen()) {
        return;
    }
    // Linux releases the descriptor even when close fails, so it is never closed twice.
    if (::close(std::exchange(m_handle, kNoHandle)) != 0) {
        ThrowIoFailureFromErrno();
    }
}

}  // namespace tarnel
