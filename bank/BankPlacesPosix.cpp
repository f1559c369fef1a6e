#include <cstdlib>

#include "BankPlaces.h"
#include "SpellingFiles.h"

namespace tarnel {

namespace {

std::filesystem::path CacheFolder() {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    if (cache != nullptr && *cache != '\0') {
        return std::filesystem::path(cache) / "tarnel";
    }
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home != nullptr && *home != '\0' ? home : "/") / ".cache" /
           "tarnel";
}

}  // namespace

std::filesystem::path BankIndexFile() {
    return CacheFolder() / "bank-index.sqlite";
}

std::filesystem::path BankFoldersFile() {
    // Beside the author's own dictionary, in the settings every program shares.
    return SpellingFiles().ownWords.parent_path() / "bank-folders.txt";
}

}  // namespace tarnel
