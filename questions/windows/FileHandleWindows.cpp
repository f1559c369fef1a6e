// Closing handles.
#include <windows.h>

#include "FileHandle.h"
#include "IoFailure.h"

namespace tarnel {

TFileHandle::~TFileHandle() {
    if (IsOpen()) {
        ::CloseHandle(m_handle);
    }
}

TFileHandle& TFileHandle::operator=(TFileHandle&& other) noexcept {
    if (this != &other) {
        if (IsOpen()) {
            ::CloseHandle(m_handle);
        }
        m_handle = std::exchange(other.m_handle, kNoHandle);
    }
    return *this;
}

void TFileHandle::Close() {
    if (!IsOpen()) {
        return;
    }
    if (!::CloseHandle(std::exchange(m_handle, kNoHandle))) {
        ThrowLastIoFailure();
    }
}

}  // namespace tarnel
