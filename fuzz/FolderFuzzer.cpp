// Fuzzes the search for a free name and synchronisation over a fuzzed register in a fresh
// folder where some of the named files exist. The first byte chooses which lines get a file:
// bit i of byte 1 + i / 8. The free name must be the first line whose file does not exist, and
// "SO.Qdx" must list exactly the lines whose files exist; a walk that answers from a listing of
// the folder must agree on every line.
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "Cp1250.h"
#include "FileRegister.h"
#include "FuzzFolder.h"
#include "RegisterModel.h"
#include "RegisterWalk.h"
#include "Synchronize.h"

namespace {

// Whether the file system holds something under the name that is not a folder, judged by
// std::filesystem rather than by the code under test.
bool Exists(const std::string& name) {
    for (const char c : name) {
        if (static_cast<unsigned char>(c) < 32) {
            return false;
        }
    }
    if (name.empty()) {
        return false;
    }
    std::error_code error;
    const auto path = std::filesystem::path(tarnel::Cp1250ToUtf8(name));
    const auto entry = std::filesystem::symlink_status(path, error);
    if (error || !std::filesystem::exists(entry)) {
        return false;
    }
    if (std::filesystem::is_symlink(entry)) {
        return !std::filesystem::is_directory(std::filesystem::status(path, error));
    }
    return !std::filesystem::is_directory(entry);
}

// Only plain names in the folder itself get a file; the rest are judged as they are.
bool MayCreate(const std::string& name) {
    for (const char c : name) {
        if (static_cast<unsigned char>(c) < 32 || c == '/') {
            return false;
        }
    }
    return !name.empty() && name != "." && name != ".." && name != tarnel::kRegisterName &&
           name != "SO.Qdx" && name != "Po.Qdx" && name.size() < 200;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::size_t maskBytes = std::min<std::size_t>(data[0] % 9, size - 1);
    const std::uint8_t* mask = data + 1;
    const std::string bytes(reinterpret_cast<const char*>(data + 1 + maskBytes),
                            size - 1 - maskBytes);
    tarnel::fuzz::TFuzzFolder folder;
    std::ofstream(tarnel::kRegisterName, std::ios::binary) << bytes;

    const std::vector<std::string> names = tarnel::fuzz::ModelNames(bytes);
    for (std::size_t i = 0; i < names.size() && i / 8 < maskBytes; ++i) {
        if ((mask[i / 8] >> (i % 8)) & 1 && MayCreate(names[i])) {
            std::ofstream(tarnel::Cp1250ToUtf8(names[i]), std::ios::binary).put('q');
        }
    }

    std::optional<std::string> expectedFree;
    std::string expectedList;
    for (const std::string& name : names) {
        if (!Exists(name)) {
            if (!expectedFree) {
                expectedFree = name;
            }
        } else {
            expectedList += name + "\r\n";
        }
    }

    // A walk that lists the folder at its first name, and reads names ahead of their lookups,
    // gives every line with the same answer.
    const tarnel::TSetFolder set(".");
    tarnel::TRegisterWalk walk(set, tarnel::TExistenceTest::TAbsentNames::ConfirmWhereCaseIsIgnored,
                               {.afterNames = 0, .wait = true});
    for (const std::string& name : names) {
        if (!walk.Next() || walk.Name() != name || walk.Exists() != Exists(name)) {
            __builtin_trap();
        }
    }
    if (walk.Next()) {
        __builtin_trap();
    }
    walk.Close();
    if (tarnel::FindFreeFileName(set) != expectedFree) {
        __builtin_trap();
    }
    tarnel::Synchronize(set, [](std::size_t) {});
    std::ifstream list("SO.Qdx", std::ios::binary);
    std::stringstream listed;
    listed << list.rdbuf();
    if (listed.str() != expectedList) {
        __builtin_trap();
    }
    return 0;
}
