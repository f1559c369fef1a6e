// Paths and the existence test on POSIX systems.
#include <fcntl.h>
#include <sys/stat.h>

#include "FileNames.h"

namespace tarnel {

// Judges names by their text first and then by what the set's open folder holds, without using the
// working folder. The two lookups treat symbolic links differently.
bool StaysInFolder(std::string_view path) {
    if (path.starts_with('/')) {
        return false;
    }
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        // Whole components are compared: "a/../b" is refused, "a..b" passes.
        if (path.substr(0, slash) == "..") {
            return false;
        }
        path.remove_prefix(slash == std::string_view::npos ? path.size() : slash + 1);
    }
    return true;
}

bool NameExists(const TSetFolder& set, std::string_view name) {
    if (!IsValidFileName(name)) {
        return false;
    }
    const std::string path = PathOfName(name);
    struct stat entry {};
    if (::fstatat(set.Handle(), path.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0) {
        return false;
    }
    if (S_ISLNK(entry.st_mode)) {
        // A link whose target cannot be examined, such as a dangling one, counts as existing; a
        // link to a folder does not.
        struct stat target {};
        return ::fstatat(set.Handle(), path.c_str(), &target, 0) != 0 || !S_ISDIR(target.st_mode);
    }
    return !S_ISDIR(entry.st_mode);
}

bool NameHoldsFolder(const TSetFolder& set, std::string_view name) {
    if (!IsValidFileName(name)) {
        return false;
    }
    struct stat entry {};
    // Links are followed here, so a link to a folder counts as one.
    return ::fstatat(set.Handle(), PathOfName(name).c_str(), &entry, 0) == 0 &&
           S_ISDIR(entry.st_mode);
}

}  // namespace tarnel
