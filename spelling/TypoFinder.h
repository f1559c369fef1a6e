// The possible typos of texts: the words the dictionary does not know, each distinct word looked
// up once however many questions hold it.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "CzechWords.h"
#include "Question.h"
#include "SpellChecker.h"

namespace tarnel {

class TTypoFinder {
public:
    explicit TTypoFinder(const TSpellChecker& checker) : m_checker(checker) {
        // A set's words: room for a few thousand before the memory grows.
        m_knownCp1250.reserve(kWordsExpected);
    }

    // The words of `utf8` the dictionary does not know, each once, in the order they stand.
    std::vector<std::string> Typos(std::string_view utf8);
    // Those of a question's text and answers (Windows-1250); its author's name is no word.
    std::vector<std::string> Typos(const TQuestion& question);
    // Where in `utf8` the words the dictionary does not know stand, each time they stand there.
    std::vector<TWordPlace> TyposPlaces(std::string_view utf8);

private:
    static constexpr std::size_t kWordsExpected = 4096;

    bool Knows(std::string_view word);
    // The same of a word in Windows-1250, remembered as it is written there: most words of a
    // set are met before, and only a word met for the first time is converted for the
    // dictionary.
    bool KnowsCp1250(std::string_view word);
    void AddTyposCp1250(std::string_view cp1250, std::vector<std::string>& typos);

    // Looked up by the words' views into the text, without a copy of each.
    struct TWordHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view word) const {
            return std::hash<std::string_view>{}(word);
        }
    };

    const TSpellChecker& m_checker;
    std::unordered_map<std::string, bool, TWordHash, std::equal_to<>> m_known;
    std::unordered_map<std::string, bool, TWordHash, std::equal_to<>> m_knownCp1250;
    std::vector<TWordPlace> m_places;
};

}  // namespace tarnel
