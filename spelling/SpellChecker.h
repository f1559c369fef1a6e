// A Hunspell dictionary behind a lock: Hunspell is not thread-safe, and the window's thread
// underlines the field being typed in while a reading thread looks through a whole set.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "Failure.h"

class Hunspell;

namespace tarnel {

// Why there is no spelling check: the dictionary is missing or cannot be read. The message is
// the one the programs show (UTF-8).
class TSpellingUnavailable : public TFailure {
public:
    using TFailure::TFailure;
};

class TSpellChecker {
public:
    // Opens the dictionary: its affix file (.aff) and its word list (.dic), in UTF-8. Throws
    // TSpellingUnavailable when either is missing or the dictionary is in another encoding.
    TSpellChecker(const std::filesystem::path& affixFile, const std::filesystem::path& wordFile);
    ~TSpellChecker();
    TSpellChecker(const TSpellChecker&) = delete;
    TSpellChecker& operator=(const TSpellChecker&) = delete;

    // Whether the dictionary knows the word (UTF-8): as written, or capitalised as a sentence's
    // first word, or in capitals, where it knows the word in small letters.
    bool Knows(std::string_view word) const;
    // The dictionary's nearest words, the likeliest first.
    std::vector<std::string> Suggestions(std::string_view word, std::size_t most) const;
    // The dictionary's stems of the word (UTF-8), each once: "nohou" gives "noha"; none for a
    // word it does not know.
    std::vector<std::string> Stems(std::string_view word) const;
    // Takes the word as known from now on, in this program only.
    void Accept(std::string_view word);

private:
    mutable std::mutex m_lock;
    std::unique_ptr<Hunspell> m_hunspell;
};

}  // namespace tarnel
