// The words a search compares: runs of letters and digits of a Windows-1250 text, each in the
// form a search finds it by (small letters without diacritics: "Země" is "zeme"), and as written,
// for the dictionary's stems.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tarnel {

struct TSearchWord {
    std::string folded;   // ASCII letters and digits
    std::string written;  // the word as the text has it (Windows-1250)
};

// The words of a Windows-1250 text, in order; everything else (spaces, punctuation, symbols)
// only parts them.
std::vector<TSearchWord> SearchWordsOf(std::string_view cp1250);

// A UTF-8 text (a stem, a word typed) in the form SearchWordsOf gives its words, its characters
// outside Windows-1250 parting words as punctuation does.
std::string FoldedForSearch(std::string_view utf8);

}  // namespace tarnel
