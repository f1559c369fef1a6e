// A printed test drawn from several sets: so many questions of each, the same ones for the same
// seed, none twice though two sets hold it, and a set with too few refused by its name.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "PrintableGroups.h"

namespace tarnel {
namespace {

// A set named `name` of `count` questions, "name 1" to "name N".
TDraw SetOf(const std::string& name, int count, std::size_t take) {
    TDraw draw{.setName = name, .questions = {}, .unreadable = 0, .count = take};
    for (int i = 1; i <= count; ++i) {
        TQuestion question;
        question.Text = name + " " + std::to_string(i);
        draw.questions.push_back({.name = "q" + std::to_string(i) + ".txt", .question = question});
    }
    return draw;
}

std::string ByText(const TQuestion& question) {
    return question.Text;
}

std::vector<std::string> Texts(const std::vector<TOutgoingQuestion>& questions) {
    std::vector<std::string> texts;
    for (const TOutgoingQuestion& question : questions) {
        texts.push_back(question.question.Text);
    }
    return texts;
}

TEST(DrawnTestTest, TakesSoManyOfEachSetTheSameForTheSameSeed) {
    const std::vector<TDraw> sets = {SetOf("A", 20, 10), SetOf("B", 8, 5), SetOf("C", 3, 3)};
    const std::vector<std::string> drawn = Texts(DrawQuestions(sets, 5, ByText));
    ASSERT_EQ(drawn.size(), 18u);
    std::map<char, int> ofSet;
    for (const std::string& text : drawn) {
        ++ofSet[text[0]];
    }
    EXPECT_EQ(ofSet, (std::map<char, int>{{'A', 10}, {'B', 5}, {'C', 3}}));
    EXPECT_EQ(std::set<std::string>(drawn.begin(), drawn.end()).size(), drawn.size());
    // Each set's questions in its order, the sets one after another.
    EXPECT_TRUE(std::ranges::is_sorted(drawn.begin(), drawn.begin() + 10, [](auto& a, auto& b) {
        return std::stoi(a.substr(2)) < std::stoi(b.substr(2));
    }));
    EXPECT_EQ(drawn[17], "C 3");

    EXPECT_EQ(Texts(DrawQuestions(sets, 5, ByText)), drawn);
    std::set<std::vector<std::string>> otherSeeds;
    for (std::uint32_t seed = 6; seed < 11; ++seed) {
        otherSeeds.insert(Texts(DrawQuestions(sets, seed, ByText)));
    }
    EXPECT_GT(otherSeeds.size(), 1u) << "every seed drew the same questions";
}

// Two sets that share questions: each is printed once, and the second set gives others.
TEST(DrawnTestTest, AQuestionTwoSetsHoldIsDrawnOnce) {
    TDraw first = SetOf("A", 4, 4);
    TDraw second = SetOf("A", 6, 2);  // holds the first's four and two of its own
    second.setName = "B";
    const std::vector<std::string> drawn = Texts(DrawQuestions({first, second}, 1, ByText));
    EXPECT_EQ(drawn, (std::vector<std::string>{"A 1", "A 2", "A 3", "A 4", "A 5", "A 6"}));

    second.count = 3;
    second.questions.resize(5);
    try {
        DrawQuestions({first, second}, 1, ByText);
        ADD_FAILURE() << "a set with too few questions of its own was drawn from";
    } catch (const TDrawRefused& refused) {
        EXPECT_EQ(refused.Message(),
                  "sada „B“ má jen 1 otázku, které test od sad před ní ještě nemá, ne 3");
    }
}

struct TRefusal {
    const char* name;
    TDraw draw;
    std::string message;
};

void PrintTo(const TRefusal& refusal, std::ostream* out) {
    *out << refusal.name;
}

class DrawRefusalTest : public ::testing::TestWithParam<TRefusal> {};

TEST_P(DrawRefusalTest, NamesTheSetWithTooFew) {
    try {
        DrawQuestions({SetOf("Zeměpis 6.A", 12, 10), GetParam().draw}, 3, ByText);
        ADD_FAILURE() << "drawn";
    } catch (const TDrawRefused& refused) {
        EXPECT_EQ(refused.Message(), GetParam().message);
    }
}

TDraw WithProblems(TDraw draw, std::size_t unreadable) {
    draw.unreadable = unreadable;
    return draw;
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, DrawRefusalTest,
    ::testing::Values(
        TRefusal{"FewerQuestionsThanAsked", SetOf("Zeměpis 7.A", 4, 5),
                 "sada „Zeměpis 7.A“ má jen 4 otázky, ne 5"},
        TRefusal{"FewerWithoutProblems", WithProblems(SetOf("Zeměpis 7.A", 3, 5), 2),
                 "sada „Zeměpis 7.A“ má bez problémů jen 3 otázky, ne 5 (souborů s problémem: "
                 "2)"},
        TRefusal{"None", SetOf("Prázdná", 0, 1), "sada „Prázdná“ má jen 0 otázek, ne 1"}),
    [](const ::testing::TestParamInfo<TRefusal>& info) { return info.param.name; });

}  // namespace
}  // namespace tarnel
