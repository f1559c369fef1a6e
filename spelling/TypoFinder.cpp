// Looking up the words of texts through a memory of the words seen.
#include "TypoFinder.h"

#include <algorithm>

#include "Cp1250.h"

namespace tarnel {

namespace {

void AddOnce(std::vector<std::string>& typos, std::string word) {
    if (std::find(typos.begin(), typos.end(), word) == typos.end()) {
        typos.push_back(std::move(word));
    }
}

}  // namespace

bool TTypoFinder::Knows(std::string_view word) {
    if (const auto known = m_known.find(word); known != m_known.end()) {
        return known->second;
    }
    const bool knows = m_checker.Knows(word);
    m_known.emplace(word, knows);
    return knows;
}

std::vector<std::string> TTypoFinder::Typos(std::string_view utf8) {
    std::vector<std::string> typos;
    for (const TWordPlace& place : TyposPlaces(utf8)) {
        AddOnce(typos, std::string(place.In(utf8)));
    }
    return typos;
}

std::vector<TWordPlace> TTypoFinder::TyposPlaces(std::string_view utf8) {
    std::vector<TWordPlace> typos;
    for (const TWordPlace& place : WordsToCheck(utf8)) {
        if (!Knows(place.In(utf8))) {
            typos.push_back(place);
        }
    }
    return typos;
}

std::vector<std::string> TTypoFinder::Typos(const TQuestion& question) {
    std::vector<std::string> typos = Typos(Cp1250ToUtf8(question.Text));
    for (const std::string* answer : question.Answers()) {
        for (std::string& typo : Typos(Cp1250ToUtf8(*answer))) {
            AddOnce(typos, std::move(typo));
        }
    }
    return typos;
}

}  // namespace tarnel
