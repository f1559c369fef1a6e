// A test kept as PDF, read with poppler on Linux and on Windows alike: this program's own
// printed test (its Czech letters, its rows of answers, its key on a page of its own) gives
// its questions back, and a PDF cut short gives none.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Interchange.h"
#include "Question.h"
#include "SampleQuestions.h"
#include "TempFolder.h"

namespace tarnel {
namespace {

const auto& Q = test::CzechQuestion;

std::string Fixture(const std::string& name) {
    return *test::ReadFile(std::string(TARNEL_TEST_DATA) + "/interchange/" + name);
}

TEST(PdfFormatTest, AnExportedPrintedTestGivesItsQuestionsBack) {
    const TIncoming incoming = ReadQuestions(TFormat::Pdf, Fixture("printed-test.pdf"), "Učitel");
    for (const TRefusal& refusal : incoming.refusals) {
        ADD_FAILURE() << refusal.line << ": " << refusal.reason;
    }
    const std::vector<TQuestion> expected = {
        Q("Jaké je hlavní město Slovenska?", {"Košice", "Bratislava", "Nitra", "Žilina"}, 2,
          "Učitel"),
        Q("Kolik je 2 + 6?", {"6", "8", "10", "4"}, 3, "Učitel"),
        Q("Která řeka teče Prahou a je nejdelší českou řekou, do které se vlévá Berounka u "
          "Lahovic?",
          {"Vltava, nejdelší česká řeka, která teče z Šumavy přes České Budějovice a Prahu",
           "Morava, která teče přes Olomouc", "Labe", "Odra"},
          1, "Učitel")};
    ASSERT_EQ(incoming.questions.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(QuestionFileContents(incoming.questions[i].question),
                  QuestionFileContents(expected[i]))
            << i;
        EXPECT_EQ(incoming.questions[i].rightBy, "klíč na konci");
    }
}

TEST(PdfFormatTest, APdfCutShortIsRefusedWhole) {
    const std::string whole = Fixture("printed-test.pdf");
    const TIncoming incoming =
        ReadQuestions(TFormat::Pdf, whole.substr(0, whole.size() * 2 / 3), "Učitel");
    EXPECT_TRUE(incoming.questions.empty());
    ASSERT_EQ(incoming.refusals.size(), 1U);
    EXPECT_TRUE(incoming.refusals[0].reason.starts_with("PDF nelze přečíst: PDF je neúplné"))
        << incoming.refusals[0].reason;
}

}  // namespace
}  // namespace tarnel
