// A search of the whole bank, as the programs make it: the sets found beneath the bank's
// folders, the index brought up to their files, then asked. A broken index is made anew without
// a word; one that cannot be written (a read-only cache, another program's lock held too long)
// gives way to one in memory, which the note says.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "SearchIndex.h"
#include "SetFinder.h"

namespace tarnel {

class TBankWatch;

struct TBankSearch {
    std::vector<TBankQuestion> questions;  // by set and name
    std::vector<TBankSet> sets;            // every set the index knows, by folder
    // Folders of the bank that could not be read: their sets are not searched.
    std::vector<TUnreadableFolder> unreadable;
    // Said once where the index is in memory only (UTF-8); empty otherwise.
    std::string note;
    // The sets whose files were looked at again: every one, but where a watch vouched for some.
    std::size_t setsRead = 0;
};

// The questions found in the sets brought up to date so far, given while the search goes on.
using TOnFound = std::function<void(std::vector<TBankQuestion> questions)>;

// What a search asks and says while it goes on.
struct TSearchProgress {
    // Asked between two sets.
    TStillWanted stillWanted;
    // Told the questions of the sets brought up to date since it was last told, once `foundEvery`
    // has passed since the search began or it was last told: on a warm bank the whole search is
    // over sooner and it is never told, on a cold share the questions come in as their sets do.
    // The search's result holds them all again, with the sets brought up to date last.
    TOnFound onFound;
    std::chrono::milliseconds foundEvery{100};
};

// Searches the sets beneath `bankFolders` for `query`, with the index in `indexFile` (UTF-8). The
// index knows each set by its full path; the questions found name it as found beneath the bank
// folder given. A program that stays open keeps a `watch` from one search to the next, and only
// the sets changed since are read again where it vouches for them.
// Throws TIndexFailure only where not even an index in memory can be had, and TSearchStopped
// once `progress.stillWanted` says the search is no longer wanted.
TBankSearch SearchBank(const std::vector<std::string>& bankFolders, const std::string& query,
                       const std::string& indexFile, const TCzechWords& words,
                       std::chrono::milliseconds lockWait = kIndexLockWait,
                       const TSearchProgress& progress = {}, TBankWatch* watch = nullptr);

// The questions of every set beneath `bankFolders`, by set and name, the index brought up to
// their files first as by a search.
TBankSearch ReadBank(const std::vector<std::string>& bankFolders, const std::string& indexFile,
                     const TCzechWords& words, std::chrono::milliseconds lockWait = kIndexLockWait,
                     const TSearchProgress& progress = {}, TBankWatch* watch = nullptr);

// The Czech dictionary's stems and typos, or none where the dictionary is missing. Each call
// gives a typo finder of its own, for one thread.
TCzechWords CzechWords();

}  // namespace tarnel
