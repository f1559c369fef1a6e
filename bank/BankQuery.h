// What a teacher types into the bank's search, read by its rules: words in any order, each of
// which must match (its beginning, or any form of the same Czech word); "words in quotes" next
// to each other; -word for questions without it. Any other character only parts words, so that
// whatever is typed is searched and nothing is an error.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnel {

struct TBankQuery {
    // The words as typed (UTF-8), for their stems, and their search forms.
    struct TWord {
        std::string typed;
        std::string folded;
    };
    // Each a word or, in quotes, words next to each other.
    std::vector<std::vector<TWord>> wanted;
    // Words the questions found must not have.
    std::vector<TWord> unwanted;

    bool Empty() const { return wanted.empty(); }
};

TBankQuery ReadBankQuery(std::string_view utf8);

// The dictionary's stems of a word typed (UTF-8), as the index holds them beside the words.
using TStemsOf = std::function<std::vector<std::string>(const std::string& utf8)>;

// The query as an FTS5 match expression over the index's columns: every word quoted, so that no
// word typed is read as an operator. Empty for a query without a word wanted, which finds
// nothing.
std::string MatchExpression(const TBankQuery& query, const TStemsOf& stemsOf);

}  // namespace tarnel
