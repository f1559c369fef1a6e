// Temporary file names and the cleanup of stale ones.
#include "TemporaryFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <random>

#include "FolderListing.h"
#include "IoFailure.h"

namespace tarnel {

namespace {

constexpr std::string_view kPrefix = ".tarnel-";
constexpr std::string_view kSuffix = ".tmp";
constexpr std::size_t kRandomDigits = 16;

struct TCloseFolder {
    void operator()(DIR* folder) const { ::closedir(folder); }
};

bool IsLowerHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

}  // namespace

std::string TemporaryName() {
    static thread_local std::mt19937_64 generator{std::random_device{}()};
    char digits[kRandomDigits + 1];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(generator()));
    return std::string(kPrefix) + digits + std::string(kSuffix);
}

bool IsTemporaryName(std::string_view name) {
    if (name.size() != kPrefix.size() + kRandomDigits + kSuffix.size() ||
        !name.starts_with(kPrefix) || !name.ends_with(kSuffix)) {
        return false;
    }
    for (const char c : name.substr(kPrefix.size(), kRandomDigits)) {
        if (!IsLowerHexDigit(c)) {
            return false;
        }
    }
    return true;
}

int RemoveStaleTemporaryFiles(const std::string& folder, std::time_t now,
                              const TFolderListing* listing) {
    const std::unique_ptr<DIR, TCloseFolder> handle(::opendir(folder.c_str()));
    if (!handle) {
        ThrowIoFailureFromErrno();
    }
    const int folderFd = ::dirfd(handle.get());
    int removed = 0;
    const auto removeIfStale = [&](const char* name) {
        if (!IsTemporaryName(name)) {
            return;
        }
        struct stat file {};
        if (::fstatat(folderFd, name, &file, AT_SYMLINK_NOFOLLOW) != 0) {
            return;  // gone meanwhile: its editor put it in place or cleared it away
        }
        if (!S_ISREG(file.st_mode) || now - file.st_mtime <= kStaleTemporaryAge) {
            return;
        }
        if (::unlinkat(folderFd, name, 0) == 0) {
            ++removed;
        } else if (errno != ENOENT) {
            ThrowIoFailureFromErrno();
        }
    };
    if (listing != nullptr) {
        listing->ForEach([&](std::string_view name, TFolderListing::TKind) {
            if (IsTemporaryName(name)) {
                removeIfStale(std::string(name).c_str());
            }
        });
        return removed;
    }
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(handle.get());
        if (entry == nullptr) {
            if (errno != 0) {
                ThrowIoFailureFromErrno();
            }
            return removed;
        }
        removeIfStale(entry->d_name);
    }
}

}  // namespace tarnel
