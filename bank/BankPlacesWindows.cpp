/*
 * Picks the index's path by the portable marker in the programs' folder, else by the user's local
 * data folder; the list of folders goes beside ownWords in either case.
 */
#include <cstdlib>
#include <system_error>

#include "BankPlaces.h"
#include "ProgramFolder.h"
#include "SpellingFiles.h"

namespace tarnel {

std::filesystem::path BankIndexFile() {
    const std::filesystem::path programs = ProgramFolder();
    std::error_code failure;
    if (!programs.empty() && std::filesystem::exists(programs / kPortableMarker, failure)) {
        return programs / "bank-index.sqlite";
    }
    const wchar_t* local = _wgetenv(L"LOCALAPPDATA");
    // Without the variable the path is relative, beneath the current folder.
    return std::filesystem::path(local != nullptr ? local : L".") / L"tarnel" /
           L"bank-index.sqlite";
}

std::filesystem::path BankFoldersFile() {
    return SpellingFiles().ownWords.parent_path() / "bank-folders.txt";
}

}  // namespace tarnel
