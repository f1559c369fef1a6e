#include "BankSearch.h"

#include <filesystem>
#include <map>
#include <memory>
#include <system_error>

#include "CzechSpelling.h"
#include "SetFinder.h"
#include "SpellChecker.h"
#include "Sqlite.h"
#include "TypoFinder.h"
#include "Utf8Paths.h"

namespace tarnel {

namespace {

// The sets as the index knows them, by their full paths, and as they were found.
struct TBankSets {
    std::vector<std::string> sets;
    std::vector<std::string> searched;
    std::vector<std::string> unreachable;
    std::map<std::string, std::string> shownOf;
};

TBankSets FullPaths(const std::vector<std::string>& bankFolders, const TFoundSets& found) {
    TBankSets sets;
    for (const std::string& folder : bankFolders) {
        sets.searched.push_back(FullPathOf(folder));
    }
    for (const std::string& set : found.sets) {
        std::string full = FullPathOf(set);
        sets.shownOf.emplace(full, set);
        sets.sets.push_back(std::move(full));
    }
    for (const TUnreadableFolder& folder : found.unreadable) {
        sets.unreachable.push_back(FullPathOf(folder.folder));
    }
    return sets;
}

void RefreshAndSearch(TSearchIndex& index, const TBankSets& sets, const TBankQuery& query,
                      const TStillWanted& stillWanted, TBankSearch& search) {
    index.Refresh(sets.sets, sets.searched, sets.unreachable, stillWanted);
    search.questions = index.Search(query, &sets.sets);
    for (TBankQuestion& question : search.questions) {
        if (const auto shown = sets.shownOf.find(question.set); shown != sets.shownOf.end()) {
            question.set = shown->second;
        }
    }
    search.sets = index.Sets();
}

}  // namespace

TBankSearch SearchBank(const std::vector<std::string>& bankFolders, const std::string& query,
                       const std::string& indexFile, const TCzechWords& words,
                       std::chrono::milliseconds lockWait, const TStillWanted& stillWanted) {
    TBankSearch search;
    const TFoundSets found = FindSets(bankFolders);
    search.unreadable = found.unreadable;
    const TBankSets sets = FullPaths(bankFolders, found);
    const TBankQuery read = ReadBankQuery(query);
    std::error_code failure;
    std::filesystem::create_directories(PathOfUtf8(indexFile).parent_path(), failure);
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            TSearchIndex index(indexFile, words, lockWait);
            RefreshAndSearch(index, sets, read, stillWanted, search);
            return search;
        } catch (const TIndexFailure& failure) {
            if (failure.Damaged() && attempt == 0) {
                // Damaged beyond what opening it showed: made anew, and searched once more.
                PutIndexAside(indexFile);
                continue;
            }
            if (!failure.Unwritable()) {
                throw;
            }
            search.note = "Rejstřík hledání " + indexFile +
                          " nelze zapsat, hledám bez něj (pomaleji): " + failure.Message();
            break;
        }
    }
    TSearchIndex index(":memory:", words);
    RefreshAndSearch(index, sets, read, stillWanted, search);
    return search;
}

TCzechWords CzechWords() {
    std::shared_ptr<TSpellChecker> checker;
    try {
        checker = CzechSpellChecker();
    } catch (const TSpellingUnavailable&) {
        return {};
    }
    auto finder = std::make_shared<TTypoFinder>(*checker);
    return {.stemsOf = [checker](const std::string& word) { return checker->Stems(word); },
            .typosOf = [checker, finder](
                           const TQuestion& question) { return finder->Typos(question).size(); }};
}

}  // namespace tarnel
