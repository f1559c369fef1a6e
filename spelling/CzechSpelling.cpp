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
    std::filesystem::path affixFile;  // of the dictionary opened or found missing
    std::shared_ptr<TSpellChecker> checker;
    std::optional<std::string> failure;
};

// Kept to the program's end on purpose, reachable from here: freeing the dictionary's hundreds
// of thousands of pieces would cost the end of the program more than all it does before, and a
// thread still opening it when the program ends goes on using it.
TOpened& Opened() {
    static TOpened* const opened = new TOpened;
    return *opened;
}

}  // namespace

std::shared_ptr<TSpellChecker> CzechSpellChecker() {
    TOpened& opened = Opened();
    const std::lock_guard lock(opened.lock);
    const TSpellingFiles files = SpellingFiles();
    // Only another dictionary named in the environment opens anew.
    if (files.affixFile != opened.affixFile) {
        opened.affixFile = files.affixFile;
        opened.checker.reset();
        opened.failure.reset();
    }
    if (opened.failure) {
        throw TSpellingUnavailable(*opened.failure);
    }
    if (!opened.checker) {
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
