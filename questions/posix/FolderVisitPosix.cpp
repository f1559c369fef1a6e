// Visiting a folder on POSIX systems: the folder left is held open and entered again by its
// handle.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "FolderVisit.h"
#include "IoFailure.h"

namespace tarnel {

TFolderVisit::TFolderVisit(const std::string& folder)
    : m_backHandle(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (m_backHandle < 0) {
        ThrowLastIoFailure();
    }
    if (::chdir(folder.c_str()) != 0) {
        const int failure = errno;
        ::close(m_backHandle);
        errno = failure;
        ThrowLastIoFailure();
    }
}

TFolderVisit::~TFolderVisit() {
    // The folder is held open: going back into it cannot fail for its path.
    [[maybe_unused]] const int back = ::fchdir(m_backHandle);
    ::close(m_backHandle);
}

}  // namespace tarnel
