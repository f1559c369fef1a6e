// The bank's query as a teacher types it, anything at all: read, written as FTS5's expression and
// searched in a real index, it must never fail.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "BankQuery.h"
#include "SearchIndex.h"

namespace {

// Stems as a dictionary gives them, from the words typed: the forms reach the expression too.
std::vector<std::string> Stems(const std::string& word) {
    return {word, word + "a", "\"" + word + "\""};
}

// An index of one small set, made once.
tarnel::TSearchIndex& Index() {
    static const std::unique_ptr<tarnel::TSearchIndex> index = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tarnel-fuzz-bank-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            __builtin_trap();
        }
        const std::filesystem::path set = pattern;
        std::ofstream(set / "FileList.Qdx", std::ios::binary) << "q1.txt\r\nq2.txt\r\n";
        std::ofstream(set / "q1.txt", std::ios::binary)
            << "Vytvoreno programem Editor otazek v1.1\r\n1\r\nKolik nohou m\xE1 pavouk?\r\n"
               "Osm\r\n\x8A"
               "est\r\nDeset\r\n\xC8ty\xF8i\r\n0\r\nJana\r\n";
        std::ofstream(set / "q2.txt", std::ios::binary)
            << "Vytvoreno programem Editor otazek v1.1\r\n2\r\nAND OR NEAR NOT\r\n"
               "a\r\nb\r\nc\r\nd\r\n0\r\nx\r\n";
        auto made = std::make_unique<tarnel::TSearchIndex>(
            ":memory:", tarnel::TCzechWords{.stemsOf = Stems, .newTypoCounter = {}});
        made->Refresh({set.string()}, {set.string()}, {});
        std::filesystem::remove_all(set);
        return made;
    }();
    return *index;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string typed(reinterpret_cast<const char*>(data), size);
    try {
        Index().Search(tarnel::ReadBankQuery(typed));
    } catch (...) {
        // Whatever is typed is searched: a failure is a fault.
        __builtin_trap();
    }
    return 0;
}
