// A set's check with its typos, found on a thread beside the reading: every question's typos
// land on its own row, the waiting file's too, and a reading that fails ends that thread.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "Cp1250.h"
#include "IoFailure.h"
#include "SetCheck.h"
#include "SetTypos.h"
#include "SpellChecker.h"
#include "SpellingFiles.h"
#include "TempFolder.h"
#include "TypoFinder.h"

namespace tarnel {
namespace {

using test::Here;
using test::TTempFolderTest;
using test::WriteFile;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

const TSpellChecker& Czech() {
    static const TSpellChecker checker(SpellingFiles().affixFile, SpellingFiles().wordFile);
    return checker;
}

// A whole question file, its texts given in UTF-8.
std::string Whole(const std::string& text, const std::string& answer = "osm") {
    return "Vytvoreno programem Editor otazek v1.1\r\n1\r\n" + Utf8ToCp1250(text) + "\r\n" +
           Utf8ToCp1250(answer) + "\r\nA\r\nB\r\nC\r\n0\r\nX\r\n";
}

// Words the dictionary lacks, one for each question that has one.
const std::vector<std::string> kTypos = {"pavuk", "Bratyslava", "dfsat", "slonn", "mravenc"};

class SetTyposTest : public TTempFolderTest {
protected:
    // A register of `count` names: every seventh without a file, every eleventh file empty
    // (damaged), every third question with a typo of its own.
    void WriteSet(int count) {
        std::string lines;
        for (int i = 1; i <= count; ++i) {
            const std::string name = "q" + std::to_string(i) + ".txt";
            lines += name + "\r\n";
            if (i % 7 == 0) {
                continue;
            }
            if (i % 11 == 0) {
                WriteFile(name, "");
                continue;
            }
            const std::string typo = i % 3 == 0 ? " " + kTypos[i % kTypos.size()] : "";
            WriteFile(name,
                      Whole("Kolik nohou má" + typo + " zvíře?", i % 5 == 0 ? "pavuk" : "osm"));
        }
        WriteFile("FileList.Qdx", lines);
    }
};

TEST_F(SetTyposTest, EachQuestionsTyposLandOnItsOwnRow) {
    // Enough questions for many hand-overs between the threads.
    WriteSet(700);
    WriteFile("~CREATOR.QDX", Whole("Kde žije slonn?"));
    const TSetCheck check = CheckQuestionSetWithTypos(Here(), Czech());

    ASSERT_EQ(check.entries.size(), 700u);
    TTypoFinder finder(Czech());
    std::size_t withTypos = 0;
    for (const TEntryCheck& entry : check.entries) {
        const std::vector<std::string> expected =
            HoldsQuestion(entry) ? finder.Typos(entry.file->question) : std::vector<std::string>{};
        EXPECT_EQ(entry.typos, expected) << entry.name;
        withTypos += entry.typos.empty() ? 0 : 1;
    }
    EXPECT_GT(withTypos, 200u);
    EXPECT_THAT(check.entries[2].typos, ElementsAre("slonn"));    // q3.txt
    EXPECT_THAT(check.entries[4].typos, ElementsAre("pavuk"));    // q5.txt: an answer
    EXPECT_THAT(check.entries[8].typos, ElementsAre("mravenc"));  // q9.txt
    EXPECT_THAT(check.entries[21].typos, IsEmpty());              // q22.txt is empty
    ASSERT_TRUE(check.fallback.has_value());
    EXPECT_THAT(check.fallback->typos, ElementsAre("slonn"));
}

TEST_F(SetTyposTest, TheSameCheckAsWithoutTypos) {
    WriteSet(100);
    const TSetCheck withTypos = CheckQuestionSetWithTypos(Here(), Czech());
    const TSetCheck without = CheckQuestionSet(Here());
    ASSERT_EQ(withTypos.entries.size(), without.entries.size());
    for (std::size_t i = 0; i < without.entries.size(); ++i) {
        EXPECT_EQ(withTypos.entries[i].state, without.entries[i].state);
        EXPECT_EQ(withTypos.entries[i].problems.size(), without.entries[i].problems.size());
    }
    EXPECT_EQ(DescribeCounts(withTypos), DescribeCounts(without));
}

TEST_F(SetTyposTest, AReadingThatFailsEndsTheTyposThreadAndSaysWhy) {
    WriteSet(300);
    int batches = 0;
    const auto stopAtTheSecondBatch = [&](std::vector<TEntryCheck>) {
        if (++batches == 2) {
            throw std::runtime_error("stopped");
        }
    };
    // The first screenful comes at once, the rest at the end of so short a reading.
    EXPECT_THROW(CheckQuestionSetWithTypos(Here(), Czech(), stopAtTheSecondBatch),
                 std::runtime_error);
    EXPECT_EQ(batches, 2);
    // The set has no register: the check's own failure comes through.
    std::filesystem::remove("FileList.Qdx");
    EXPECT_THROW(CheckQuestionSetWithTypos(Here(), Czech()), TIoFailure);
}

}  // namespace
}  // namespace tarnel
