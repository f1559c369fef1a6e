// Where the bank keeps what is the user's own: the index in the user's cache folder, the list
// of the bank's folders beside the programs' settings; both beside the programs in a portable
// copy. Never in a set.
#pragma once

#include <filesystem>

namespace tarnel {

// $XDG_CACHE_HOME/tarnel/bank-index.sqlite (~/.cache/tarnel/…) on Linux,
// %LOCALAPPDATA%\tarnel\bank-index.sqlite on Windows.
std::filesystem::path BankIndexFile();

// bank-folders.txt in the programs' settings folder.
std::filesystem::path BankFoldersFile();

}  // namespace tarnel
