// Splitting a text into words: first into the pieces between spaces, which tell an address, a
// unit or a number as a whole, then each piece into its runs of letters.
#include "CzechWords.h"

#include <array>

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

// A UTF-8 text's characters, decoded into a buffer each thread reuses: a window checks many
// short texts.
class TUtf8Characters {
public:
    explicit TUtf8Characters(std::string_view text) : m_characters(Buffer()), m_end(text.size()) {
        for (std::size_t position = 0; position < text.size();) {
            const std::size_t byte = position;
            const auto first = static_cast<unsigned char>(text[position]);
            // Most letters of a Czech text are ASCII: one byte, no decoding.
            if (first < 0x80) {
                m_characters.push_back({first, byte});
                ++position;
            } else {
                m_characters.push_back({DecodeUtf8(text, position), byte});
            }
        }
    }
    std::size_t size() const { return m_characters.size(); }
    char32_t Code(std::size_t index) const { return m_characters[index].code; }
    // The byte a character starts at; the text's end for the end.
    std::size_t Byte(std::size_t index) const {
        return index < m_characters.size() ? m_characters[index].byte : m_end;
    }

private:
    static std::vector<TCharacter>& Buffer() {
        thread_local std::vector<TCharacter> characters;
        characters.clear();
        return characters;
    }

    std::vector<TCharacter>& m_characters;
    std::size_t m_end;
};

// A Windows-1250 text, as a question file holds it, a byte a character: a set's check splits
// tens of thousands of texts, which need no decoding.
class TCp1250Characters {
public:
    explicit TCp1250Characters(std::string_view text) : m_text(text) {}
    std::size_t size() const { return m_text.size(); }
    char32_t Code(std::size_t index) const {
        static const std::array<char32_t, 256> codes = [] {
            std::array<char32_t, 256> table{};
            for (std::size_t byte = 0; byte < table.size(); ++byte) {
                table[byte] = Cp1250ToCodePoint(static_cast<unsigned char>(byte));
            }
            return table;
        }();
        return codes[static_cast<unsigned char>(m_text[index])];
    }
    std::size_t Byte(std::size_t index) const { return index; }

private:
    std::string_view m_text;
};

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
template <typename Characters>
bool IsNoWord(std::string_view piece, const Characters& characters, std::size_t first,
              std::size_t end) {
    if (piece.find('@') != std::string_view::npos || piece.find("://") != std::string_view::npos ||
        piece.find('/') != std::string_view::npos || LowerEquals(piece, "www.")) {
        return true;
    }
    for (std::size_t i = first; i < end; ++i) {
        if (IsDigit(characters.Code(i))) {
            return true;
        }
    }
    return false;
}

template <typename Characters>
bool IsAbbreviation(const Characters& characters, std::size_t first, std::size_t end) {
    if (end - first > kLongestAbbreviation) {
        return false;
    }
    for (std::size_t i = first; i < end; ++i) {
        if (!IsCapital(characters.Code(i))) {
            return false;
        }
    }
    return true;
}

// The words of `text`, whose characters are `characters`, added to `words`.
template <typename Characters>
void AddWords(std::string_view text, const Characters& characters, std::vector<TWordPlace>& words) {
    std::size_t i = 0;
    while (i < characters.size()) {
        if (IsSpace(characters.Code(i))) {
            ++i;
            continue;
        }
        const std::size_t pieceStart = i;
        while (i < characters.size() && !IsSpace(characters.Code(i))) {
            ++i;
        }
        const std::size_t pieceEnd = i;
        const std::size_t pieceByte = characters.Byte(pieceStart);
        const std::string_view piece =
            text.substr(pieceByte, characters.Byte(pieceEnd) - pieceByte);
        if (IsNoWord(piece, characters, pieceStart, pieceEnd)) {
            continue;
        }
        for (std::size_t j = pieceStart; j < pieceEnd;) {
            if (!IsLetter(characters.Code(j))) {
                ++j;
                continue;
            }
            const std::size_t wordStart = j;
            // A hyphen between letters joins a compound, which the dictionary knows whole
            // ("česko-slovenský", where "česko" alone is no word).
            while (j < pieceEnd && (IsLetter(characters.Code(j)) ||
                                    (characters.Code(j) == U'-' && j + 1 < pieceEnd &&
                                     IsLetter(characters.Code(j + 1))))) {
                ++j;
            }
            if (j - wordStart < 2 || IsAbbreviation(characters, wordStart, j)) {
                continue;
            }
            const std::size_t wordByte = characters.Byte(wordStart);
            words.push_back({wordByte, characters.Byte(j) - wordByte, wordStart, j - wordStart});
        }
    }
}

}  // namespace

std::vector<TWordPlace> WordsToCheck(std::string_view utf8) {
    std::vector<TWordPlace> words;
    AddWords(utf8, TUtf8Characters(utf8), words);
    return words;
}

void WordsToCheckCp1250(std::string_view cp1250, std::vector<TWordPlace>& words) {
    words.clear();
    AddWords(cp1250, TCp1250Characters(cp1250), words);
}

}  // namespace tarnel
