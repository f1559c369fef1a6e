// Remembering the working folder's path and going back into it, on POSIX systems.
#include "WorkingFolder.h"

#include <sys/statfs.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>

namespace tarnel {

namespace {

struct TFree {
    void operator()(char* text) const { std::free(text); }
};

}  // namespace

TWorkingFolder::TWorkingFolder() {
    const std::unique_ptr<char, TFree> path(::getcwd(nullptr, 0));
    if (path) {
        m_path = path.get();
    }
}

void TWorkingFolder::Reenter() const {
    // The file system itself must answer: a dead FUSE mount still answers a stat of the
    // folder from the kernel's cache.
    struct statfs here {};
    if (m_path.empty() || ::statfs(".", &here) == 0) {
        return;
    }
    // When the folder cannot be entered either, the action that follows fails on its first file
    // and reports why.
    [[maybe_unused]] const int entered = ::chdir(m_path.c_str());
}

}  // namespace tarnel
