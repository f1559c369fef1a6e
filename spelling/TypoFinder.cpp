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

bool TTypoFinder::KnowsCp1250(std::string_view word) {
    if (const auto known = m_knownCp1250.find(word); known != m_knownCp1250.end()) {
        return known->second;
    }
    const bool knows = m_checker.Knows(Cp1250ToUtf8(word));
    m_knownCp1250.emplace(word, knows);
    return knows;
}

void TTypoFinder::AddTyposCp1250(std::string_view cp1250, std::vector<std::string>& typos) {
    WordsToCheckCp1250(cp1250, m_places);
    for (const TWordPlace& place : m_places) {
        if (!KnowsCp1250(place.In(cp1250))) {
            AddOnce(typos, Cp1250ToUtf8(place.In(cp1250)));
        }
    }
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
    std::vector<std::string> typos;
    AddTyposCp1250(question.Text, typos);
    for (const std::string* answer : question.Answers()) {
        AddTyposCp1250(*answer, typos);
    }
    return typos;
}

}  // namespace tarnel
