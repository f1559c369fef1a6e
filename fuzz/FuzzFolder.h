// A fresh working folder for each fuzz input, removed afterwards.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace tarnel::fuzz {

// Gives a fuzz run its own uniquely named temporary folder and makes it the process's working
// directory, so files opened by relative name land there until the destructor returns.
class TFuzzFolder {
public:
    TFuzzFolder() : m_previous(std::filesystem::current_path()) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tarnel-fuzz-XXXXXX").string();
        // mkdtemp replaces the X's in place, so pattern then holds the real path.
        if (::mkdtemp(pattern.data()) == nullptr) {
            __builtin_trap();
        }
        m_folder = pattern;
        std::filesystem::current_path(m_folder);
    }
    ~TFuzzFolder() {
        // Leave first, so the working directory is not deleted underfoot.
        std::filesystem::current_path(m_previous);
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    TFuzzFolder(const TFuzzFolder&) = delete;
    TFuzzFolder& operator=(const TFuzzFolder&) = delete;

private:
    std::filesystem::path m_previous;
    std::filesystem::path m_folder;
};

}  // namespace tarnel::fuzz
