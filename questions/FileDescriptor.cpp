// Closing file descriptors.
#include "FileDescriptor.h"

#include <unistd.h>

#include "IoFailure.h"

namespace tarnel {

TFileDescriptor::~TFileDescriptor() {
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

TFileDescriptor& TFileDescriptor::operator=(TFileDescriptor&& other) noexcept {
    if (this != &other) {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

void TFileDescriptor::Close() {
    if (m_fd < 0) {
        return;
    }
    // Linux releases the descriptor even when close fails, so it is never closed twice.
    if (::close(std::exchange(m_fd, -1)) != 0) {
        ThrowIoFailureFromErrno();
    }
}

}  // namespace tarnel
