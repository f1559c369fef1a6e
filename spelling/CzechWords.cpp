// Splitting a text into words: first into the pieces between spaces, which tell an address, a
// unit or a number as a whole, then each piece into its runs of letters.
#include "CzechWords.h"

#include "Cp1250.h"

namespace tarnel {

namespace {

// The letters of the texts a question can hold (Windows-1250): the Latin alphabet with its
// accented letters.
bool IsLetter(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') ||
           (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7);
}

bool IsDigit(char32_t c) {
    return c >= U'0' && c <= U'9';
}

bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r' || c == 0xA0;
}

// Capitals of Latin-1 and Latin Extended-A, whose capitals and small letters alternate.
bool IsCapital(char32_t c) {
    if (c >= U'A' && c <= U'Z') {
        return true;
    }
    if (c >= 0xC0 && c <= 0xDE) {
        return c != 0xD7;
    }
    if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) {
        return c % 2 == 0;
    }
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) {
        return c % 2 == 1;
    }
    return c == 0x178;
}

struct TCharacter {
    char32_t code;
    std::size_t byte;
};

// The text's characters, in a buffer each thread reuses: a set's check splits tens of
// thousands of short texts.
const std::vector<TCharacter>& Characters(std::string_view text) {
    thread_local std::vector<TCharacter> characters;
    characters.clear();
    for (std::size_t position = 0; position < text.size();) {
        const std::size_t byte = position;
        const auto first = static_cast<unsigned char>(text[position]);
        // Most letters of a Czech text are ASCII: one byte, no decoding.
        if (first < 0x80) {
            characters.push_back({first, byte});
            ++position;
        } else {
            characters.push_back({DecodeUtf8(text, position), byte});
        }
    }
    return characters;
}

bool LowerEquals(std::string_view text, std::string_view lowerPrefix) {
    if (text.size() < lowerPrefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < lowerPrefix.size(); ++i) {
        const char c = text[i];
        if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != lowerPrefix[i]) {
            return false;
        }
    }
    return true;
}

// A piece between spaces that is no word at all: a web address, an e-mail, a unit ("km/s",
// "m/s2"), a number or anything holding a digit ("CO2", "3D").
bool IsNoWord(std::string_view piece, const std::vector<TCharacter>& characters, std::size_t first,
              std::size_t end) {
    if (piece.find('@') != std::string_view::npos || piece.find("://") != std::string_view::npos ||
        piece.find('/') != std::string_view::npos || LowerEquals(piece, "www.")) {
        return true;
    }
    for (std::size_t i = first; i < end; ++i) {
        if (IsDigit(characters[i].code)) {
            return true;
        }
    }
    return false;
}

bool IsAbbreviation(const std::vector<TCharacter>& characters, std::size_t first, std::size_t end) {
    if (end - first > kLongestAbbreviation) {
        return false;
    }
    for (std::size_t i = first; i < end; ++i) {
        if (!IsCapital(characters[i].code)) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::vector<TWordPlace> WordsToCheck(std::string_view utf8) {
    const std::vector<TCharacter>& characters = Characters(utf8);
    const auto byteAt = [&](std::size_t index) {
        return index < characters.size() ? characters[index].byte : utf8.size();
    };
    std::vector<TWordPlace> words;
    std::size_t i = 0;
    while (i < characters.size()) {
        if (IsSpace(characters[i].code)) {
            ++i;
            continue;
        }
        const std::size_t pieceStart = i;
        while (i < characters.size() && !IsSpace(characters[i].code)) {
            ++i;
        }
        const std::size_t pieceEnd = i;
        const std::string_view piece =
            utf8.substr(byteAt(pieceStart), byteAt(pieceEnd) - byteAt(pieceStart));
        if (IsNoWord(piece, characters, pieceStart, pieceEnd)) {
            continue;
        }
        for (std::size_t j = pieceStart; j < pieceEnd;) {
            if (!IsLetter(characters[j].code)) {
                ++j;
                continue;
            }
            const std::size_t wordStart = j;
            // A hyphen between letters joins a compound, which the dictionary knows whole
            // ("česko-slovenský", where "česko" alone is no word).
            while (j < pieceEnd && (IsLetter(characters[j].code) ||
                                    (characters[j].code == U'-' && j + 1 < pieceEnd &&
                                     IsLetter(characters[j + 1].code)))) {
                ++j;
            }
            if (j - wordStart < 2 || IsAbbreviation(characters, wordStart, j)) {
                continue;
            }
            words.push_back(
                {byteAt(wordStart), byteAt(j) - byteAt(wordStart), wordStart, j - wordStart});
        }
    }
    return words;
}

}  // namespace tarnel
