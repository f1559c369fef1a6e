// Folding by a table of the 256 Windows-1250 bytes: each letter or digit to its small ASCII
// letter, everything else to 0, which parts words.
#include "SearchWords.h"

#include <array>

#include "Cp1250.h"

namespace tarnel {

namespace {

constexpr std::array<char, 256> MakeFolding() {
    std::array<char, 256> folding{};
    for (int c = '0'; c <= '9'; ++c) {
        folding[static_cast<std::size_t>(c)] = static_cast<char>(c);
    }
    for (int c = 'a'; c <= 'z'; ++c) {
        folding[static_cast<std::size_t>(c)] = static_cast<char>(c);
        folding[static_cast<std::size_t>(c - 'a' + 'A')] = static_cast<char>(c);
    }
    // The letters of Windows-1250 beyond ASCII, by their bytes, and the letters they are made on.
    constexpr std::pair<unsigned char, char> kLetters[] = {
        {0x8A, 's'}, {0x8C, 's'}, {0x8D, 't'}, {0x8E, 'z'}, {0x8F, 'z'}, {0x9A, 's'}, {0x9C, 's'},
        {0x9D, 't'}, {0x9E, 'z'}, {0x9F, 'z'}, {0xA3, 'l'}, {0xA5, 'a'}, {0xAA, 's'}, {0xAF, 'z'},
        {0xB3, 'l'}, {0xB9, 'a'}, {0xBA, 's'}, {0xBC, 'l'}, {0xBE, 'l'}, {0xBF, 'z'}, {0xDF, 's'}};
    for (const auto& [byte, letter] : kLetters) {
        folding[byte] = letter;
    }
    // 0xC0 to 0xDE in capitals and 0xE0 to 0xFE in small letters, alike but for × and ÷.
    constexpr std::string_view kRow = "raaaalccceeeeiiddnnoooo_ruuuuyt";
    for (std::size_t i = 0; i < kRow.size(); ++i) {
        if (kRow[i] != '_') {
            folding[0xC0 + i] = kRow[i];
            folding[0xE0 + i] = kRow[i];
        }
    }
    return folding;
}

constexpr std::array<char, 256> kFolding = MakeFolding();

}  // namespace

std::vector<TSearchWord> SearchWordsOf(std::string_view cp1250) {
    std::vector<TSearchWord> words;
    for (std::size_t i = 0; i < cp1250.size();) {
        if (kFolding[static_cast<unsigned char>(cp1250[i])] == 0) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        TSearchWord word;
        for (; i < cp1250.size(); ++i) {
            const char folded = kFolding[static_cast<unsigned char>(cp1250[i])];
            if (folded == 0) {
                break;
            }
            word.folded += folded;
        }
        word.written = std::string(cp1250.substr(start, i - start));
        words.push_back(std::move(word));
    }
    return words;
}

std::string FoldedForSearch(std::string_view utf8) {
    std::string folded;
    for (const TSearchWord& word : SearchWordsOf(Utf8ToCp1250(utf8, ' '))) {
        folded += (folded.empty() ? "" : " ") + word.folded;
    }
    return folded;
}

}  // namespace tarnel
