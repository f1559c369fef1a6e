// Name conversion and the existence test.
#include "FileNames.h"

#include <sys/stat.h>

#include "Cp1250.h"
#include "IoFailure.h"

namespace tarnel {

namespace {

// Register names are nearly always ASCII, which is the same in both encodings.
std::string Utf8PathOf(std::string_view name) {
    return IsAscii(name) ? std::string(name) : Cp1250ToUtf8(name);
}

}  // namespace

bool IsValidFileName(std::string_view name) {
    for (const char c : name) {
        if (static_cast<unsigned char>(c) < 32) {
            return false;
        }
    }
    return !name.empty();
}

std::string PathOfName(std::string_view name) {
    if (!IsValidFileName(name)) {
        throw TIoFailure(IoCode::InvalidFilename);
    }
    return Utf8PathOf(name);
}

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

std::optional<TNumberedName> SplitNumberedName(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    const std::size_t stem = dot == std::string_view::npos ? name.size() : dot;
    std::size_t start = stem;
    while (start > 0 && name[start - 1] >= '0' && name[start - 1] <= '9') {
        --start;
    }
    if (start == stem) {
        return std::nullopt;
    }
    return TNumberedName{name.substr(0, start), name.substr(start, stem - start),
                         name.substr(stem)};
}

bool NameExists(std::string_view name) {
    if (!IsValidFileName(name)) {
        return false;
    }
    const std::string path = Utf8PathOf(name);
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

}  // namespace tarnel
