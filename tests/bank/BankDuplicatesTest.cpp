// Questions the bank holds twice: a table of pairs that are the same, similar or neither, and a
// bank whose copies, rewordings and lookalikes are grouped as a teacher would group them.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "BankDuplicates.h"
#include "BankSearch.h"

namespace tarnel::test {
namespace {

using TKind = TDuplicateGroup::TKind;

TBankQuestion Asked(const std::string& set, const std::string& text,
                    std::array<std::string, 4> answers, int correct) {
    return {.set = set,
            .name = "q1.txt",
            .text = text,
            .answers = std::move(answers),
            .correct = correct,
            .author = "Jana Nováková"};
}

enum class TAlike { Same, Similar, Neither };

struct TPair {
    const char* name;
    TBankQuestion first;
    TBankQuestion second;
    TAlike alike;
    bool needsDictionary = false;  // alike only by their words' Czech stems
};

void PrintTo(const TPair& pair, std::ostream* out) {
    *out << pair.name;
}

const TBankQuestion kCapital =
    Asked("a", "Jaké je hlavní město Slovenska?", {"Bratislava", "Košice", "Žilina", "Nitra"}, 1);
const TBankQuestion kSpider =
    Asked("a", "Kolik nohou má pavouk?", {"Šest", "Osm", "Deset", "Čtyři"}, 2);

class DuplicatePairTest : public ::testing::TestWithParam<TPair> {
protected:
    TCzechWords m_words = CzechWords();
};

TEST_P(DuplicatePairTest, AreGroupedAsAlikeAsTheyAre) {
    const TPair& pair = GetParam();
    if (pair.needsDictionary && !m_words.stemsOf) {
        GTEST_SKIP() << "the Czech dictionary (hunspell-cs) is not installed";
    }
    const std::vector<TDuplicateGroup> groups =
        GroupDuplicates({pair.first, pair.second}, m_words.stemsOf);
    switch (pair.alike) {
        case TAlike::Neither:
            EXPECT_TRUE(groups.empty());
            break;
        case TAlike::Same:
        case TAlike::Similar:
            ASSERT_EQ(groups.size(), 1u);
            EXPECT_EQ(groups[0].kind, pair.alike == TAlike::Same ? TKind::Same : TKind::Similar);
            EXPECT_EQ(groups[0].questions.size(), 2u);
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, DuplicatePairTest,
    ::testing::Values(
        TPair{"OtherPunctuationCaseAndDiacritics", kCapital,
              Asked("b", "  jake je HLAVNI mesto  Slovenska",
                    {"Bratislava!", "Kosice", "zilina", "Nitra"}, 1),
              TAlike::Same},
        TPair{"AnswersReordered", kCapital,
              Asked("b", "Jaké je hlavní město Slovenska?",
                    {"Nitra", "Žilina", "Bratislava", "Košice"}, 3),
              TAlike::Same},
        TPair{"TheSameInOtherWords", kCapital,
              Asked("b", "Které město je hlavním městem Slovenska?",
                    {"Prešov", "Bratislava", "Trnava", "Banská Bystrica"}, 2),
              TAlike::Similar, true},
        TPair{"AVerbForAnother",
              Asked("a", "Jak se jmenuje hlavní město Slovenska?",
                    {"Bratislava", "Košice", "Žilina", "Nitra"}, 1),
              Asked("b", "Jak se nazývá hlavní město Slovenska?",
                    {"Bratislava", "Košice", "Žilina", "Nitra"}, 1),
              TAlike::Similar, true},
        TPair{"AQuestionThatContainsAnother", kSpider,
              Asked("b", "Kolik nohou má pavouk křižák?", {"Osm", "Šest", "Dvě", "Čtyři"}, 1),
              TAlike::Similar},
        TPair{"TheSameWordsAnotherRightAnswer", kCapital,
              Asked("b", "Jaké je hlavní město Slovenska?",
                    {"Bratislava", "Košice", "Žilina", "Nitra"}, 2),
              TAlike::Neither},
        TPair{"AnotherCountry", kCapital,
              Asked("b", "Jaké je hlavní město Polska?", {"Varšava", "Krakov", "Gdaňsk", "Poznaň"},
                    1),
              TAlike::Neither},
        TPair{"AnotherAnimalOfAsManyLegs", kSpider,
              Asked("b", "Kolik nohou má štír?", {"Šest", "Osm", "Deset", "Čtyři"}, 2),
              TAlike::Neither},
        TPair{"NothingAlikeButTheRightAnswer",
              Asked("a", "Kolik je dvakrát čtyři?", {"Šest", "Osm", "Deset", "Čtyři"}, 2), kSpider,
              TAlike::Neither}),
    [](const ::testing::TestParamInfo<TPair>& info) { return info.param.name; });

// A bank of three sets: a question copied with its answers reordered and its punctuation
// changed, another reworded, a third that only looks like one of them.
TEST(BankDuplicatesTest, GroupsTheSameFirstThenTheSimilarEachByItsFirstQuestion) {
    const TCzechWords words = CzechWords();
    if (!words.stemsOf) {
        GTEST_SKIP() << "the Czech dictionary (hunspell-cs) is not installed";
    }
    std::vector<TBankQuestion> questions = {
        Asked("bank/6a", "Jaké je hlavní město Slovenska?",
              {"Bratislava", "Košice", "Žilina", "Nitra"}, 1),
        Asked("bank/6a", "Kolik nohou má pavouk?", {"Šest", "Osm", "Deset", "Čtyři"}, 2),
        Asked("bank/7a", "Jaké je hlavní město Polska?", {"Varšava", "Krakov", "Gdaňsk", "Poznaň"},
              1),
        Asked("bank/7a", "Které město je hlavním městem Slovenska?",
              {"Prešov", "Bratislava", "Trnava", "Nitra"}, 2),
        Asked("bank/8a", "Kolik nohou má pavouk", {"Osm", "Čtyři", "Šest", "Deset"}, 1),
    };
    questions[1].name = "q2.txt";
    questions[3].name = "q2.txt";
    const std::vector<TDuplicateGroup> groups = GroupDuplicates(questions, words.stemsOf);
    const auto paths = [](const TDuplicateGroup& group) {
        std::vector<std::string> found;
        for (const TBankQuestion& question : group.questions) {
            found.push_back(question.set + "/" + question.name);
        }
        return found;
    };
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].kind, TKind::Same);
    EXPECT_EQ(paths(groups[0]), (std::vector<std::string>{"bank/6a/q2.txt", "bank/8a/q1.txt"}));
    EXPECT_EQ(groups[1].kind, TKind::Similar);
    EXPECT_EQ(paths(groups[1]), (std::vector<std::string>{"bank/6a/q1.txt", "bank/7a/q2.txt"}));
}

// What an import brings, against the bank: the same one named before a similar one, and a new
// question matched with nothing.
TEST(BankDuplicatesTest, AnIncomingQuestionIsMatchedWithTheOneTheBankHolds) {
    const TCzechWords words = CzechWords();
    if (!words.stemsOf) {
        GTEST_SKIP() << "the Czech dictionary (hunspell-cs) is not installed";
    }
    TBankQuestion held = kCapital;
    held.set = "bank/Zeměpis 6.A";
    held.name = "q0012.txt";
    const std::vector<TBankQuestion> bank = {held, kSpider};
    const std::vector<std::optional<TBankMatch>> matches =
        MatchInBank({Asked("", "Které město je hlavním městem Slovenska?",
                           {"Prešov", "Bratislava", "Trnava", "Nitra"}, 2),
                     Asked("", "Co jí veverka?", {"Oříšky", "Maso", "Trávu", "Ryby"}, 1),
                     Asked("", "Jaké je hlavní město Slovenska",
                           {"Nitra", "Žilina", "Košice", "Bratislava"}, 4)},
                    bank, words.stemsOf);
    ASSERT_EQ(matches.size(), 3u);
    ASSERT_TRUE(matches[0].has_value());
    EXPECT_EQ(matches[0]->kind, TKind::Similar);
    EXPECT_EQ(matches[0]->held.name, "q0012.txt");
    EXPECT_FALSE(matches[1].has_value());
    ASSERT_TRUE(matches[2].has_value());
    EXPECT_EQ(matches[2]->kind, TKind::Same);
    EXPECT_EQ(matches[2]->held.set, "bank/Zeměpis 6.A");
}

}  // namespace
}  // namespace tarnel::test
