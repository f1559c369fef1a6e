// The folders that hold a teacher's sets ("Moje sady"), as a list every program reads: one
// folder a line (UTF-8).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tarnel {

// The folders the file lists; nothing where there is no file yet. Throws TIoFailure where it is
// there but cannot be read.
std::optional<std::vector<std::string>> ReadBankFolders(const std::filesystem::path& file);

// Writes the list anew, as every file is saved (TSaveFile), making its folder where needed.
// Throws TIoFailure.
void WriteBankFolders(const std::filesystem::path& file, const std::vector<std::string>& folders);

}  // namespace tarnel
