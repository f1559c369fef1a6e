// The words a search compares and the query a teacher types, read without an index: each typed
// form gives the expression its rules promise, and no character typed reaches FTS5 as syntax.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BankQuery.h"
#include "Cp1250.h"
#include "SearchWords.h"

namespace tarnel {
namespace {

TEST(SearchWordsTest, EveryLetterOfWindows1250FoldsToItsSmallLetterWithoutDiacritics) {
    struct TCase {
        const char* utf8;
        std::vector<std::string> folded;
    };
    const TCase cases[] = {
        {"Příliš žluťoučký kůň úpěl ďábelské ódy",
         {"prilis", "zlutoucky", "kun", "upel", "dabelske", "ody"}},
        {"ŘEŘICHA Ďas Ňadra Ťuk", {"rericha", "das", "nadra", "tuk"}},
        {"Łódź Ähre Straße Świętokrzyskie", {"lodz", "ahre", "strase", "swietokrzyskie"}},
        {"CO2, 1,5 kg; km/h", {"co2", "1", "5", "kg", "km", "h"}},
        {"česko-slovenský «citát» – ×÷", {"cesko", "slovensky", "citat"}},
        {"", {}},
    };
    for (const TCase& row : cases) {
        std::vector<std::string> folded;
        for (const TSearchWord& word : SearchWordsOf(Utf8ToCp1250(row.utf8))) {
            folded.push_back(word.folded);
        }
        EXPECT_EQ(folded, row.folded) << row.utf8;
    }
    // The word as written stays, for the dictionary.
    const std::vector<TSearchWord> words = SearchWordsOf(Utf8ToCp1250("Kolik nohou?"));
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(Cp1250ToUtf8(words[1].written), "nohou");
    // Characters outside Windows-1250 part words as punctuation does.
    EXPECT_EQ(FoldedForSearch("Země日本pavouk"), "zeme pavouk");
}

// Stems as a dictionary would give them, for the expression's sake.
std::vector<std::string> FakeStems(const std::string& word) {
    if (word == "nohy") {
        return {"noha"};
    }
    if (word == "Země") {
        return {"země", "Země"};
    }
    return {};
}

TEST(BankQueryTest, ReadsWordsQuotesAndWordsLeftOut) {
    struct TCase {
        const char* typed;
        const char* expression;
    };
    const TCase cases[] = {
        {"pavouk", R"(("pavouk"*))"},
        {"nohy pavouk", R"(("nohy"* OR "noha") AND ("pavouk"*))"},
        {"Země", R"(("zeme"*))"},  // a stem that is the word folded adds nothing
        {"\"má pavouk\"", R"("ma pavouk")"},
        {"„má pavouk“ nohy", R"("ma pavouk" AND ("nohy"* OR "noha"))"},
        {"pavouk -nohy", R"((("pavouk"*)) NOT ("nohy" OR "noha"))"},
        {"pavouk -nohy -Země", R"((("pavouk"*)) NOT ("nohy" OR "noha" OR "zeme"))"},
        {"česko-slovenský", R"(("cesko"*) AND ("slovensky"*))"},
        {"\"nedokončené uvozovky", R"("nedokoncene uvozovky")"},
        {"AND OR NOT NEAR", R"(("and"*) AND ("or"*) AND ("not"*) AND ("near"*))"},
        {"pavouk* ^nohy (x) a:b {c}",
         R"(("pavouk"*) AND ("nohy"* OR "noha") AND ("x"*) AND ("a"*) AND ("b"*) AND ("c"*))"},
        {"\"jedno\"", R"(("jedno"*))"},
    };
    for (const TCase& row : cases) {
        EXPECT_EQ(MatchExpression(ReadBankQuery(row.typed), FakeStems), row.expression)
            << row.typed;
    }
    // Nothing wanted finds nothing, whatever is left out.
    for (const char* nothing : {"", "   ", "-pavouk", "\"\"", "*", "- - -", "^:()"}) {
        EXPECT_EQ(MatchExpression(ReadBankQuery(nothing), FakeStems), "") << nothing;
    }
}

}  // namespace
}  // namespace tarnel
