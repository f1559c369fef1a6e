// Questions the bank holds more than once: the same question, however its punctuation, letters
// and answers' order were changed, and a similar one, the same question in other words with the
// same right answer.
#pragma once

#include <string>
#include <vector>

#include "BankQuery.h"
#include "SearchIndex.h"
#include "SetFinder.h"

namespace tarnel {

class TBankWatch;
struct TSearchProgress;

struct TDuplicateGroup {
    enum class TKind {
        Same,     // equal once case, diacritics, spaces, punctuation and the answers' order are
                  // set aside
        Similar,  // the same right answer, and a wording of mostly the same words' stems
    };
    TKind kind = TKind::Same;
    std::vector<TBankQuestion> questions;  // by set and name
};

// What two questions the same have alike: their folded wording, right answer and answers in an
// order of their own.
std::string SameQuestionKey(const TBankQuestion& question);
// The same of a question as its file holds it (Windows-1250).
std::string SameQuestionKey(const TQuestion& question);

// The groups of `questions` (by set and name): the same ones first, then the similar ones, each
// kind by its first question. Two questions are compared only where they have the same right
// answer and one of their rarest words in common, so that no bank has every pair compared.
// `similarToo` false: the same ones alone, which come sooner.
std::vector<TDuplicateGroup> GroupDuplicates(const std::vector<TBankQuestion>& questions,
                                             const TStemsOf& stemsOf, bool similarToo = true);

struct TBankDuplicates {
    std::vector<TDuplicateGroup> groups;
    std::vector<TUnreadableFolder> unreadable;
    std::string note;  // as a search's
};

// The duplicates among the questions of the sets beneath `bankFolders`, the index brought up to
// their files first, as a search does.
TBankDuplicates FindBankDuplicates(const std::vector<std::string>& bankFolders,
                                   const std::string& indexFile, const TCzechWords& words,
                                   bool similarToo = true, TBankWatch* watch = nullptr);

}  // namespace tarnel
