// How the right answers spread over A to D, and evening them out by reordering answers only.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "AnswerBalance.h"
#include "QuestionCorrection.h"
#include "SampleQuestions.h"
#include "SetCheck.h"
#include "TempFolder.h"

namespace tarnel {
namespace {

using test::Here;
using test::ReadFile;
using test::WriteFile;

// Question `i` of a set: its answers name it, so that a reordering shows.
TQuestion NumberedQuestion(std::size_t i, int correct) {
    // The number comes from the index, which starts at 0, while Correct counts the answers from 1.
    const std::string n = std::to_string(i);
    return {.Text = "Otazka " + n + "?",
            .Answer1 = "a" + n,
            .Answer2 = "b" + n,
            .Answer3 = "c" + n,
            .Answer4 = "d" + n,
            .Correct = correct,
            .Author = "Autor"};
}

// A set whose question `i` has its right answer at `rights[i]`; returns the file names.
std::vector<std::string> MakeSet(const std::vector<int>& rights) {
    std::string fileRegister;
    std::vector<std::string> names;
    for (std::size_t i = 0; i < rights.size(); ++i) {
        // File names count from 1 and questions from 0, so q1.txt holds "Otazka 0?".
        names.push_back("q" + std::to_string(i + 1) + ".txt");
        fileRegister += names.back() + "\r\n";
        WriteFile(names.back(), QuestionFileContents(NumberedQuestion(i, rights[i])));
    }
    WriteFile("FileList.Qdx", fileRegister);
    return names;
}

// Takes a snapshot of the files' bytes, so that two moments can be compared with one equality.
// Each name must have a file, because the result of the read is dereferenced directly.
std::map<std::string, std::string> FilesOf(const std::vector<std::string>& names) {
    std::map<std::string, std::string> files;
    for (const std::string& name : names) {
        files[name] = *ReadFile(name);
    }
    return files;
}

// What a question is, whatever the order of its answers: its text, its author, its set of
// answers and its right answer's text.
struct TMeaning {
    std::string text;
    std::string author;
    // A multiset ignores the order of the answers but still notices when one is lost or doubled.
    std::multiset<std::string> answers;
    std::string right;

    friend bool operator==(const TMeaning&, const TMeaning&) = default;
};

// Reads the question back from its file, so what is compared is what was written. The answers come
// as pointers into the local question and are copied, so the result outlives it.
TMeaning MeaningOf(const std::string& name) {
    const TQuestion question = ReadQuestionToCorrect(Here(), name).question;
    TMeaning meaning{question.Text, question.Author, {}, question.RightAnswer()};
    for (const std::string* answer : question.Answers()) {
        meaning.answers.insert(*answer);
    }
    return meaning;
}

// The counts are unsigned, and subtracting the least from the most cannot wrap around. The
// described spread is shown when the check fails.
void ExpectEvenWithinOne(const TAnswerSpread& spread) {
    const auto [least, most] = std::ranges::minmax(spread.counts);
    EXPECT_LE(most - least, 1u) << DescribeSpread(spread);
}

// Balances the set of `rights`: the fewest files change, each only in its answers' order, the
// spread ends even within one, and a second balance finds nothing to do.
void BalanceAndCheck(const std::vector<int>& rights) {
    const std::vector<std::string> names = MakeSet(rights);
    const std::map<std::string, std::string> before = FilesOf(names);
    std::map<std::string, TMeaning> meanings;
    for (const std::string& name : names) {
        meanings[name] = MeaningOf(name);
    }
    const TAnswerSpread spread = SpreadOf(CheckQuestionSet(Here()));
    // The count of moves below divides the size of the set, so it holds only if the check counted
    // each question.
    ASSERT_EQ(spread.Total(), rights.size());
    // The fewest moves: every question above its letter's even count must move, no other.
    std::size_t fewest = 0;
    for (std::size_t letter = 0; letter < 4; ++letter) {
        // The remainder of the division by four goes to the first places of the descending order,
        // that is to the letters with the highest counts, which saves moves. Seven questions all
        // at D give sorted counts 7, 0, 0, 0 against 2, 2, 2, 1, so five must move.
        const std::size_t even = rights.size() / 4 + (letter < rights.size() % 4 ? 1 : 0);
        std::array<std::size_t, 4> sorted = spread.counts;
        std::ranges::sort(sorted, std::greater<>());
        // Compared before subtracting, because the counts are unsigned and a letter below its
        // share would wrap around.
        fewest += sorted[letter] > even ? sorted[letter] - even : 0;
    }

    // The plan is made from a check of the folder and applied afterwards as a separate step, so
    // its size can be tested before a file is changed.
    const std::vector<TAnswerMove> moves = PlanAnswerBalance(CheckQuestionSet(Here()));
    EXPECT_EQ(moves.size(), fewest);
    const TBalanceResult result = BalanceAnswers(Here(), moves);
    ASSERT_EQ(result.moved.size(), moves.size());
    // The result lists the moves in the plan's order, each with the file's bytes from before and
    // after the rewrite.
    for (std::size_t i = 0; i < moves.size(); ++i) {
        EXPECT_EQ(result.moved[i].move, moves[i]);
        EXPECT_EQ(result.moved[i].before, before.at(moves[i].name));
        EXPECT_EQ(result.moved[i].after, *ReadFile(moves[i].name));
    }
    EXPECT_TRUE(result.changedMeanwhile.empty());

    const std::set<std::string> moved = [&] {
        std::set<std::string> movedNames;
        for (const TAnswerMove& move : moves) {
            movedNames.insert(move.name);
        }
        return movedNames;
    }();
    for (const std::string& name : names) {
        if (moved.contains(name)) {
            // A moved question must differ in bytes and still mean the same, which together allow
            // a new order of the answers and nothing else of its content.
            EXPECT_NE(*ReadFile(name), before.at(name)) << name;
            EXPECT_EQ(MeaningOf(name), meanings.at(name)) << name;
        } else {
            EXPECT_EQ(*ReadFile(name), before.at(name)) << name;
        }
    }
    ExpectEvenWithinOne(SpreadOf(CheckQuestionSet(Here())));
    // Applying a plan that has moves also writes the game's lists, and the second line of Po.Qdx
    // is the number of questions.
    EXPECT_TRUE(ReadFile("SO.Qdx").has_value());
    EXPECT_TRUE(ReadFile("Po.Qdx")->starts_with("10\r\n" + std::to_string(names.size()) + "\r\n"));

    const std::map<std::string, std::string> balanced = FilesOf(names);
    // An empty plan for the balanced set shows that the result is stable, and the comparison after
    // it that checking and planning leave the files alone.
    EXPECT_TRUE(PlanAnswerBalance(CheckQuestionSet(Here())).empty());
    EXPECT_EQ(FilesOf(names), balanced);
}

class AnswerBalanceTest : public test::TTempFolderTest {};

TEST_F(AnswerBalanceTest, TwelveQuestionsAllAtAEndThreeAtEachLetter) {
    // The parentheses matter: they make twelve ones, where braces would make the two elements 12
    // and 1.
    BalanceAndCheck(std::vector<int>(12, 1));
    const TAnswerSpread spread = SpreadOf(CheckQuestionSet(Here()));
    EXPECT_EQ(spread.counts, (std::array<std::size_t, 4>{3, 3, 3, 3}));
}

TEST_F(AnswerBalanceTest, AThousandQuestionsLeaningToAAndBEndEven) {
    std::vector<int> rights;
    for (std::size_t i = 0; i < 1000; ++i) {
        // Each ten questions give five to A, three to B and one each to C and D. The thousand
        // therefore start at 500, 300, 100 and 100, and 250 + 50 = 300 of them have to move.
        rights.push_back(i % 10 < 5 ? 1 : i % 10 < 8 ? 2 : i % 10 < 9 ? 3 : 4);
    }
    BalanceAndCheck(rights);
}

TEST_F(AnswerBalanceTest, SevenQuestionsAllAtDLeaveDTheQuestionOver) {
    BalanceAndCheck(std::vector<int>(7, 4));
    // One letter gets one question instead of two. D had the most and keeps two, so five move: two
    // to A, two to B and one to C.
    EXPECT_EQ(SpreadOf(CheckQuestionSet(Here())).counts, (std::array<std::size_t, 4>{2, 2, 1, 2}));
}

TEST_F(AnswerBalanceTest, AnEvenSetIsLeftByteForByteAndTheGamesListsAreNotWritten) {
    // The counts are 2, 2, 2 and 1, which is as even as seven questions can be.
    const std::vector<std::string> names = MakeSet({1, 2, 3, 4, 1, 2, 3});
    const std::map<std::string, std::string> before = FilesOf(names);
    const std::vector<TAnswerMove> moves = PlanAnswerBalance(CheckQuestionSet(Here()));
    EXPECT_TRUE(moves.empty());
    EXPECT_TRUE(BalanceAnswers(Here(), moves).moved.empty());
    EXPECT_EQ(FilesOf(names), before);
    // MakeSet writes no SO.Qdx, so its absence shows that an empty plan does not write the lists
    // either.
    EXPECT_FALSE(ReadFile("SO.Qdx").has_value());
}

TEST_F(AnswerBalanceTest, AQuestionWithAFlawCountsButStaysAsItIs) {
    // Questions 1 and 2 have an empty answer: the check names it, and only files exactly as
    // the editor saves them are rewritten.
    const std::vector<std::string> names = MakeSet({1, 1, 1, 1, 1, 1, 1, 1});
    for (const std::string name : {"q1.txt", "q2.txt"}) {
        TQuestion flawed = ReadQuestionToCorrect(Here(), name).question;
        // The right answer is the first, so emptying the fourth leaves the question countable at
        // A.
        flawed.Answer4.clear();
        WriteFile(name, QuestionFileContents(flawed));
    }
    const std::string flawed = *ReadFile("q1.txt");
    const std::vector<TAnswerMove> moves = PlanAnswerBalance(CheckQuestionSet(Here()));
    // Eight questions at A with a share of two each mean six moves. The two flawed ones have to be
    // the two that stay, so the set still ends even.
    EXPECT_EQ(moves.size(), 6u);
    for (const TAnswerMove& move : moves) {
        EXPECT_NE(move.name, "q1.txt");
        EXPECT_NE(move.name, "q2.txt");
    }
    BalanceAnswers(Here(), moves);
    EXPECT_EQ(*ReadFile("q1.txt"), flawed);
    EXPECT_EQ(SpreadOf(CheckQuestionSet(Here())).counts, (std::array<std::size_t, 4>{2, 2, 2, 2}));
}

TEST_F(AnswerBalanceTest, AFileChangedSinceTheCheckIsLeftAsItIs) {
    MakeSet({1, 1, 1, 1});
    const std::vector<TAnswerMove> moves = PlanAnswerBalance(CheckQuestionSet(Here()));
    // With four questions each letter's share is one, so three of the four leave A.
    ASSERT_EQ(moves.size(), 3u);
    // Another author corrects one of them meanwhile.
    const std::string changed = QuestionFileContents(NumberedQuestion(99, 2));
    // The write comes after the plan and before the balance, so the first move rests on contents
    // that are no longer there.
    WriteFile(moves[0].name, changed);
    const TBalanceResult result = BalanceAnswers(Here(), moves);
    // The outdated move is handed back instead of being applied, and it does not stop the other
    // two.
    ASSERT_EQ(result.changedMeanwhile.size(), 1u);
    EXPECT_EQ(result.changedMeanwhile[0], moves[0]);
    EXPECT_EQ(result.moved.size(), 2u);
    EXPECT_EQ(*ReadFile(moves[0].name), changed);
}

struct TSpreadCase {
    std::array<std::size_t, 4> counts;
    const char* described;
    const char* warning;  // nullptr: none
};

TEST(AnswerSpreadTest, DescribesThePercentagesAndWarnsAboveTwiceAShare) {
    // Shares are rounded one by one, so they need not add up to 100: 5 of 8 is 62.5 and shows as
    // 63, 1 of 8 is 12.5 and shows as 13. A single question puts its letter at 100 % without a
    // warning, and an empty set is described by an empty text.
    const TSpreadCase cases[] = {
        {{8, 4, 5, 3}, "Správné odpovědi: A 40 %, B 20 %, C 25 %, D 15 %", nullptr},
        {{5, 1, 1, 1},
         "Správné odpovědi: A 63 %, B 13 %, C 13 %, D 13 %",
         "správná je příliš často odpověď A (63 %)"},
        // Exactly half is twice a share, not more.
        {{0, 0, 4, 4}, "Správné odpovědi: A 0 %, B 0 %, C 50 %, D 50 %", nullptr},
        {{0, 0, 0, 1}, "Správné odpovědi: A 0 %, B 0 %, C 0 %, D 100 %", nullptr},
        {{0, 0, 0, 0}, "", nullptr},
    };
    for (const TSpreadCase& row : cases) {
        const TAnswerSpread spread{row.counts};
        EXPECT_EQ(DescribeSpread(spread), row.described);
        // Both sides turn a missing warning into "none", so a warning that is absent or unexpected
        // shows up as a plain difference of texts.
        EXPECT_EQ(SpreadWarning(spread).value_or("none"), row.warning ? row.warning : "none")
            << row.described;
    }
}

TEST(AnswerSpreadTest, AMoveSwapsTheRightAnswerWithTheOneAtItsNewPlace) {
    // The right answer a1 goes from place 1 to place 3 and c1 takes its old place, while b1 and d1
    // stay where they were.
    const TQuestion moved = WithRightAnswerAt(NumberedQuestion(1, 1), 3);
    EXPECT_EQ(moved.Correct, 3);
    EXPECT_EQ(moved.Answer1, "c1");
    EXPECT_EQ(moved.Answer3, "a1");
    EXPECT_EQ(moved.RightAnswer(), "a1");
    EXPECT_EQ(moved.Answer2, "b1");
    EXPECT_EQ(moved.Answer4, "d1");
}

}  // namespace
}  // namespace tarnel
