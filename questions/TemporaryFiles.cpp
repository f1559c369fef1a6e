// Temporary file names; the cleanup of stale ones is each platform's own.
#include "TemporaryFiles.h"

#include <cstdio>
#include <random>

namespace tarnel {

namespace {

// Makes and recognises temporary names from the same three constants, so both sides change
// together. A name is 8 + 16 + 4 = 28 characters long.
constexpr std::string_view kPrefix = ".tarnel-";
constexpr std::string_view kSuffix = ".tmp";
constexpr std::size_t kRandomDigits = 16;

bool IsLowerHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

}  // namespace

std::string TemporaryName() {
    // Each thread seeds its own generator, so no lock is needed.
    static thread_local std::mt19937_64 generator{std::random_device{}()};
    char digits[kRandomDigits + 1];
    // Zero padding keeps the length fixed: 255 becomes 00000000000000ff.
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(generator()));
    return std::string(kPrefix) + digits + std::string(kSuffix);
}

bool IsTemporaryName(std::string_view name) {
    // Checking the exact length first guarantees that the digits fill everything between prefix
    // and suffix.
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

}  // namespace tarnel
