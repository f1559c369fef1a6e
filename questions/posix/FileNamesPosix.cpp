// Paths and the existence test on POSIX systems.
#include <sys/stat.h>

#include "FileNames.h"

namespace tarnel {

bool StaysInFolder(std::string_view path) {
    if (path.starts_with('/')) {
        return false;
    }
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        if (path.substr(0, slash) == "..") {
            return false;
        }
        path.remove_prefix(slash == std::string_view::npos ? path.size() : slash + 1);
    }
    return true;
}

bool NameExists(std::string_view name) {
    if (!IsValidFileName(name)) {
        return false;
    }
    const std::string path = PathOfName(name);
    struct stat entry {};
    if (::lstat(path.c_str(), &entry) != 0) {
        return false;
    }
    if (S_ISLNK(entry.st_mode)) {
        struct stat target {};
        return ::stat(path.c_str(), &target) != 0 || !S_ISDIR(target.st_mode);
    }
    return !S_ISDIR(entry.st_mode);
}

bool NameHoldsFolder(std::string_view name) {
    if (!IsValidFileName(name)) {
        return false;
    }
    struct stat entry {};
    return ::stat(PathOfName(name).c_str(), &entry) == 0 && S_ISDIR(entry.st_mode);
}

}  // namespace tarnel
