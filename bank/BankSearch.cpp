#include "BankSearch.h"

#include <filesystem>
#include <map>
#include <memory>
#include <set>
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

// The questions found in the sets given, each named as the bank found its set.
std::vector<TBankQuestion> SearchSets(const TSearchIndex& index, const TBankSets& sets,
                                      const TBankQuery& query,
                                      const std::vector<std::string>* within = nullptr) {
    std::vector<TBankQuestion> questions =
        index.Search(query, within == nullptr ? &sets.sets : within);
    for (TBankQuestion& question : questions) {
        if (const auto shown = sets.shownOf.find(question.set); shown != sets.shownOf.end()) {
            question.set = shown->second;
        }
    }
    return questions;
}

// Tells the questions found as their sets are brought up to date, each set's once, though a
// search that falls back to an index in memory brings them up to date again.
class TFoundTeller {
public:
    explicit TFoundTeller(const TSearchProgress& progress)
        : m_progress(progress), m_lastTold(std::chrono::steady_clock::now()) {}

    void Refreshed(const TSearchIndex& index, const TBankSets& sets, const TBankQuery& query,
                   const std::string& set) {
        if (!m_progress.onFound || !m_told.insert(set).second) {
            return;
        }
        m_fresh.push_back(set);
        const auto now = std::chrono::steady_clock::now();
        if (now - m_lastTold < m_progress.foundEvery) {
            return;
        }
        std::vector<TBankQuestion> found = SearchSets(index, sets, query, &m_fresh);
        m_fresh.clear();
        m_lastTold = now;
        if (!found.empty()) {
            m_progress.onFound(std::move(found));
        }
    }
    // A new index: the sets the last one brought up to date and did not tell are told by this one.
    void Restart() {
        for (const std::string& set : m_fresh) {
            m_told.erase(set);
        }
        m_fresh.clear();
    }

private:
    const TSearchProgress& m_progress;
    std::set<std::string> m_told;
    std::vector<std::string> m_fresh;
    std::chrono::steady_clock::time_point m_lastTold;
};

void RefreshAndSearch(TSearchIndex& index, const TBankSets& sets, const TBankQuery& query,
                      const TSearchProgress& progress, TFoundTeller& teller, TBankSearch& search) {
    teller.Restart();
    index.Refresh(sets.sets, sets.searched, sets.unreachable, progress.stillWanted,
                  [&](const std::string& set) { teller.Refreshed(index, sets, query, set); });
    search.questions = SearchSets(index, sets, query);
    search.sets = index.Sets();
}

}  // namespace

TBankSearch SearchBank(const std::vector<std::string>& bankFolders, const std::string& query,
                       const std::string& indexFile, const TCzechWords& words,
                       std::chrono::milliseconds lockWait, const TSearchProgress& progress) {
    TBankSearch search;
    const TFoundSets found = FindSets(bankFolders);
    search.unreadable = found.unreadable;
    const TBankSets sets = FullPaths(bankFolders, found);
    const TBankQuery read = ReadBankQuery(query);
    TFoundTeller teller(progress);
    std::error_code failure;
    std::filesystem::create_directories(PathOfUtf8(indexFile).parent_path(), failure);
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            TSearchIndex index(indexFile, words, lockWait);
            RefreshAndSearch(index, sets, read, progress, teller, search);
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
    RefreshAndSearch(index, sets, read, progress, teller, search);
    return search;
}

TCzechWords CzechWords() {
    std::shared_ptr<TSpellChecker> checker;
    try {
        checker = CzechSpellChecker();
    } catch (const TSpellingUnavailable&) {
        return {};
    }
    return {.stemsOf = [checker](const std::string& word) { return checker->Stems(word); },
            .newTypoCounter = [checker]() -> TTypoCounter {
                auto finder = std::make_shared<TTypoFinder>(*checker);
                return [checker, finder](const TQuestion& question) {
                    return finder->Typos(question).size();
                };
            }};
}

}  // namespace tarnel
