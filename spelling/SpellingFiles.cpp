// The spelling files' places, as every system has them.
#include "SpellingFiles.h"

#include <optional>
#include <system_error>

#include "ProgramFolder.h"
#include "SpellingPlaces.h"

namespace tarnel {

namespace {

// Builds the three paths from the environment, the shipped default and the programs' folder,
// testing only for the portable marker, so a returned path may name no file.
constexpr const char* kOwnWordsName = "vlastni-slovnik.txt";

}  // namespace

TSpellingFiles SpellingFiles() {
    const std::filesystem::path dictionary =
        PathFromEnvironment("TARNEL_DICTIONARY").value_or(ShippedDictionary());
    TSpellingFiles files;
    // concat adds no separator: "/usr/share/hunspell/cs_CZ" becomes
    // "/usr/share/hunspell/cs_CZ.aff".
    files.affixFile = std::filesystem::path(dictionary).concat(".aff");
    files.wordFile = std::filesystem::path(dictionary).concat(".dic");
    const std::filesystem::path programs = ProgramFolder();
    std::error_code error;
    // An empty folder would look for the marker in the current directory; a failed test counts as
    // not portable.
    const bool portable =
        !programs.empty() && std::filesystem::exists(programs / kPortableMarker, error);
    files.ownWords = (portable ? programs : UserSettingsFolder()) / kOwnWordsName;
    return files;
}

}  // namespace tarnel
