// The words of a text a spelling check looks up: runs of letters, without what is no typo
// whatever a dictionary says (numbers, words with digits, single letters, abbreviations in
// capitals, units such as "km/s", web addresses and e-mails).
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace tarnel {

// A word's place in its UTF-8 text: in bytes, and in characters (Unicode code points), which
// are a window's positions for the texts of a question (they lie in the Basic Multilingual
// Plane).
struct TWordPlace {
    std::size_t byte = 0;
    std::size_t bytes = 0;
    std::size_t character = 0;
    std::size_t characters = 0;

    std::string_view In(std::string_view text) const { return text.substr(byte, bytes); }
    friend bool operator==(const TWordPlace&, const TWordPlace&) = default;
};

// The words of `utf8` to look up, in order.
std::vector<TWordPlace> WordsToCheck(std::string_view utf8);
// The same of a text in Windows-1250, as a question file holds it, into `words` (whose memory
// a caller checking many texts keeps): the places' bytes and characters are the same.
void WordsToCheckCp1250(std::string_view cp1250, std::vector<TWordPlace>& words);

// Abbreviations are written in capitals and are short: "ČR", "NATO", "USA".
inline constexpr std::size_t kLongestAbbreviation = 5;

}  // namespace tarnel
