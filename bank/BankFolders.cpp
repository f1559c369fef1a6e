/*
 * Keeps the list of folders as plain text: reading drops empty lines and the carriage return of a
 * Windows line ending, and writing puts a line feed after each folder and ends with Commit.
 */
#include "BankFolders.h"

#include <sstream>
#include <system_error>

#include "FileBytes.h"
#include "FileSystem.h"
#include "IoFailure.h"
#include "SaveFile.h"
#include "Utf8Paths.h"

namespace tarnel {

std::optional<std::vector<std::string>> ReadBankFolders(const std::filesystem::path& file) {
    std::error_code failure;
    // The entry itself is looked at, not what a link leads to: a link to nothing goes on to the
    // read instead of passing for a list not made yet.
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, failure))) {
        return std::nullopt;
    }
    std::istringstream lines(ReadFileBytes(Utf8OfPath(file)));
    std::vector<std::string> folders;
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (!line.empty()) {
            folders.push_back(line);
        }
    }
    return folders;
}

void WriteBankFolders(const std::filesystem::path& file, const std::vector<std::string>& folders) {
    std::error_code failure;
    std::filesystem::create_directories(file.parent_path(), failure);
    TSaveFile saved(Utf8OfPath(file.parent_path()), Utf8OfPath(file.filename()),
                    TSaveFile::TPlacement::Replace);
    for (const std::string& folder : folders) {
        saved.Write(folder + '\n');
    }
    saved.Commit();
}

}  // namespace tarnel
