// Paths and the existence test on Windows, where "\" separates folders as "/" does, a drive or
// a stream is named with ":", and the existence test is FindFirstFile's answer.
#include <windows.h>

#include "FileNames.h"
#include "LongPaths.h"
#include "WideText.h"

namespace tarnel {

namespace {

// No path is longer on Windows; a longer one is refused before Windows is asked.
constexpr std::size_t kLongestPath = 32767;

bool IsSeparator(char c) {
    return c == '/' || c == '\\';
}

}  // namespace

bool StaysInFolder(std::string_view path) {
    if (!path.empty() && IsSeparator(path.front())) {
        return false;  // the drive's root, or a share's
    }
    if (path.find(':') != std::string_view::npos) {
        return false;  // a drive, or a file's stream
    }
    while (!path.empty()) {
        std::size_t end = 0;
        while (end < path.size() && !IsSeparator(path[end])) {
            ++end;
        }
        if (path.substr(0, end) == "..") {
            return false;
        }
        path.remove_prefix(end == path.size() ? end : end + 1);
    }
    return true;
}

bool NameExists(const TSetFolder& set, std::string_view name) {
    // FindFirstFile takes "*" and "?" as wildcards; no file's name holds them.
    if (!IsValidFileName(name) || name.find_first_of("*?") != std::string_view::npos) {
        return false;
    }
    const std::wstring path = WidePathOf(set.PathOf(PathOfName(name)));
    if (path.size() > kLongestPath) {
        return false;
    }
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileW(LongPathOf(path).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        return false;
    }
    ::FindClose(search);
    return (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool NameHoldsFolder(const TSetFolder& set, std::string_view name) {
    if (!IsValidFileName(name) || name.find_first_of("*?") != std::string_view::npos) {
        return false;
    }
    const DWORD attributes =
        ::GetFileAttributesW(LongPathOf(WidePathOf(set.PathOf(PathOfName(name)))).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace tarnel
