// Hunspell opened with paths it can read on every system, and every call to it under the lock.
#include "SpellChecker.h"

#include <hunspell.hxx>

#include <algorithm>
#include <system_error>

#include "SpellingPlaces.h"
#include "Utf8Paths.h"

namespace tarnel {

namespace {

// Construction checks both files and the encoding, so a checker that exists holds an opened UTF-8
// dictionary. Lookups and Accept then share that one Hunspell object, which is why a word accepted
// on one thread counts as known in later lookups on another.
void RequireFile(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        throw TSpellingUnavailable("chybí soubor " + Utf8OfPath(file));
    }
}

}  // namespace

TSpellChecker::TSpellChecker(const std::filesystem::path& affixFile,
                             const std::filesystem::path& wordFile) {
    // Checked beforehand because Hunspell's constructor does not throw for a file it cannot open.
    RequireFile(affixFile);
    RequireFile(wordFile);
    m_hunspell =
        std::make_unique<Hunspell>(HunspellPath(affixFile).c_str(), HunspellPath(wordFile).c_str());
    if (m_hunspell->get_dict_encoding() != "UTF-8") {
        throw TSpellingUnavailable("slovník není v kódování UTF-8");
    }
}

// Defined here, where Hunspell is a complete type: the header only declares it, and the unique_ptr
// must be able to delete it.
TSpellChecker::~TSpellChecker() = default;

bool TSpellChecker::Knows(std::string_view word) const {
    const std::lock_guard lock(m_lock);
    return m_hunspell->spell(std::string(word));
}

std::vector<std::string> TSpellChecker::Suggestions(std::string_view word, std::size_t most) const {
    std::vector<std::string> suggestions;
    {
        // Held only for the call; the trimming below touches just the local list.
        const std::lock_guard lock(m_lock);
        suggestions = m_hunspell->suggest(std::string(word));
    }
    // Without this test resize would pad a short list: 3 suggestions with `most` 5 would gain two
    // empty strings.
    if (suggestions.size() > most) {
        suggestions.resize(most);
    }
    return suggestions;
}

std::vector<std::string> TSpellChecker::Stems(std::string_view word) const {
    std::vector<std::string> stems;
    {
        const std::lock_guard lock(m_lock);
        stems = m_hunspell->stem(std::string(word));
    }
    // std::unique drops only equal neighbours, so the stems are sorted first; Hunspell's own order
    // is lost.
    std::ranges::sort(stems);
    stems.erase(std::unique(stems.begin(), stems.end()), stems.end());
    return stems;
}

void TSpellChecker::Accept(std::string_view word) {
    const std::lock_guard lock(m_lock);
    m_hunspell->add(std::string(word));
}

}  // namespace tarnel
