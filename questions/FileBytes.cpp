// Reading a file whole.
#include "FileBytes.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "FileDescriptor.h"
#include "IoFailure.h"

namespace tarnel {

std::string ReadAllBytes(int fd) {
    std::string bytes;
    char chunk[64 * 1024];
    for (;;) {
        const ssize_t count = ::read(fd, chunk, sizeof chunk);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            ThrowIoFailureFromErrno();
        }
        if (count == 0) {
            return bytes;
        }
        bytes.append(chunk, static_cast<std::size_t>(count));
    }
}

std::string ReadFileBytes(const std::string& path) {
    TFileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file.IsOpen()) {
        ThrowIoFailureFromErrno();
    }
    std::string bytes = ReadAllBytes(file.Get());
    file.Close();
    return bytes;
}

}  // namespace tarnel
