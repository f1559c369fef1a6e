// Where the programs find the Czech dictionary and the author's own one.
#pragma once

#include <filesystem>

namespace tarnel {

struct TSpellingFiles {
    std::filesystem::path affixFile;  // cs_CZ.aff
    std::filesystem::path wordFile;   // cs_CZ.dic
    // The author's own words, shared by every program: in the programs' settings folder, or
    // beside the programs in a portable copy.
    std::filesystem::path ownWords;
};

// The dictionary is Debian's hunspell-cs on Linux and the copy the setup puts in "dictionaries"
// beside the programs on Windows; TARNEL_DICTIONARY, the path of another one without its
// extension, replaces it.
TSpellingFiles SpellingFiles();

}  // namespace tarnel
