// One check for the whole program: Hunspell takes a good part of a second and tens of
// megabytes to open the Czech dictionary.
#include "CzechSpelling.h"

#include <mutex>
#include <optional>

#include "OwnDictionary.h"
#include "SpellingFiles.h"

namespace tarnel {

namespace {

struct TOpened {
    std::mutex lock;
    std::shared_ptr<TSpellChecker> checker;
    std::optional<std::string> failure;
};

TOpened& Opened() {
    static TOpened opened;
    return opened;
}

}  // namespace

std::shared_ptr<TSpellChecker> CzechSpellChecker() {
    TOpened& opened = Opened();
    const std::lock_guard lock(opened.lock);
    if (opened.failure) {
        throw TSpellingUnavailable(*opened.failure);
    }
    if (!opened.checker) {
        const TSpellingFiles files = SpellingFiles();
        try {
            opened.checker = std::make_shared<TSpellChecker>(files.affixFile, files.wordFile);
        } catch (const TSpellingUnavailable& missing) {
            opened.failure = missing.what();
            throw;
        }
        for (const std::string& word : ReadOwnWords(files.ownWords)) {
            opened.checker->Accept(word);
        }
    }
    return opened.checker;
}

std::string MissingDictionaryNote(const std::string& why) {
    return "Český slovník nelze otevřít (" + why + "), překlepy se nehledají.";
}

void AddToOwnDictionary(TSpellChecker& checker, std::string_view word) {
    AddOwnWord(SpellingFiles().ownWords, word);
    checker.Accept(word);
}

}  // namespace tarnel
