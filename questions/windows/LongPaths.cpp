#include "LongPaths.h"

#include <windows.h>

static_assert(tarnel::kLongestWorkingFolder == MAX_PATH - 2);

namespace tarnel {

namespace {

const std::wstring kExtendedPrefix = L"\\\\?\\";
const std::wstring kExtendedShare = L"\\\\?\\UNC\\";

}  // namespace

std::wstring FullPathOf(const std::wstring& path) {
    std::wstring full(MAX_PATH, L'\0');
    DWORD length =
        ::GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (length >= full.size()) {
        full.resize(length);
        length =
            ::GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    }
    if (length == 0 || length >= full.size()) {
        return path;
    }
    full.resize(length);
    return full;
}

std::wstring LongPathOf(const std::wstring& path) {
    if (path.starts_with(kExtendedPrefix)) {
        return path;
    }
    // Whatever Windows cannot make absolute, it refuses in the call itself.
    const std::wstring full = FullPathOf(path);
    if (full.size() < MAX_PATH) {
        return path;
    }
    if (full.starts_with(L"\\\\")) {
        return kExtendedShare + full.substr(2);
    }
    return kExtendedPrefix + full;
}

std::size_t FullPathLength(const std::wstring& path) {
    // Asked with no room, it counts the closing NUL too.
    const DWORD length = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    return length > 0 ? length - 1 : 0;
}

}  // namespace tarnel
