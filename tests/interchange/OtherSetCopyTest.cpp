// Copying and moving questions to another set: the bytes as they were under the other set's
// free names, both sets' game lists written, all or nothing where the other set has too few
// names, and an original changed meanwhile left where it is.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "IoFailure.h"
#include "OtherSetCopy.h"
#include "Question.h"
#include "SampleQuestions.h"
#include "SetTransfer.h"
#include "TempFolder.h"

namespace tarnel {
namespace {

using test::FolderEntries;
using test::Here;
using test::PlainQuestion;
using test::ReadFile;
using test::WriteFile;

// This set ("a", the working folder): q1 and q2 whole, q3 with an extra line the copy must
// keep; the other ("b"): q1 taken by a question alike to this set's q2, then free names.
class OtherSetCopyTest : public test::TTempFolderTest {
protected:
    // The order matters: b is filled by paths relative to the temporary folder, and only then does
    // the test step into a. From there the tests reach the other set as ../b.
    void SetUp() override {
        TTempFolderTest::SetUp();
        std::filesystem::create_directory("b");
        WriteFile("b/FileList.Qdx", "q1.txt\r\nq2.txt\r\nq3.txt\r\n");
        WriteFile("b/q1.txt", QuestionFileContents(PlainQuestion("Kolik je 2 + 2?")));
        std::filesystem::create_directory("a");
        std::filesystem::current_path("a");
        WriteFile("FileList.Qdx", "q1.txt\r\nq2.txt\r\nq3.txt\r\n");
        WriteFile("q1.txt", QuestionFileContents(PlainQuestion("Hlavní město?")));
        WriteFile("q2.txt", QuestionFileContents(PlainQuestion("Kolik je 2 + 2?")));
        WriteFile("q3.txt", QuestionFileContents(PlainQuestion("Řeka?")) + "navíc\r\n");
        m_here = std::filesystem::current_path();
    }
    // Undoes SetUp in reverse: the test leaves a before the base class does its own cleaning up.
    void TearDown() override {
        std::filesystem::current_path("..");
        TTempFolderTest::TearDown();
    }

    // The absolute path of this set, noted once the test is inside it. Tests compare it with the
    // current folder after a call, since working on another set, even with a failure, must not
    // leave the program there.
    std::filesystem::path m_here;
};

TEST_F(OtherSetCopyTest, AMoveSavesTheBytesUnderTheOtherSetsFreeNamesThenRemovesTheOriginals) {
    // Read before the move, because afterwards the originals no longer exist to compare with.
    const std::string first = *ReadFile("q1.txt");
    const std::string third = *ReadFile("q3.txt");
    // The last argument chooses between a move (true) and a copy (false). The questions are read
    // beforehand, and the copies must match those bytes, including the extra line in q3.txt that a
    // rewrite from parsed fields would lose.
    const TOtherSetCopy moved = CopyToOtherSet(
        Here(), TSetFolder("../b"), ReadQuestionsToCopy(Here(), {"q1.txt", "q3.txt"}), true);
    EXPECT_EQ(std::filesystem::current_path(), m_here);
    ASSERT_EQ(moved.copied.size(), 2u);
    // Free names are dealt out in the order of the questions: b has q1.txt taken, so q1.txt
    // becomes q2.txt. That q3.txt keeps its name is only because it is the next one free.
    EXPECT_EQ(moved.copied[0].copyName, "q2.txt");
    EXPECT_EQ(moved.copied[1].copyName, "q3.txt");
    EXPECT_TRUE(moved.left.empty());
    EXPECT_TRUE(moved.copied[0].originalRemoved && moved.copied[1].originalRemoved);
    EXPECT_EQ(ReadFile("../b/q2.txt"), first);
    EXPECT_EQ(ReadFile("../b/q3.txt"), third);
    EXPECT_EQ(ReadFile("../b/SO.Qdx"), "q1.txt\r\nq2.txt\r\nq3.txt\r\n");
    EXPECT_FALSE(std::filesystem::exists("q1.txt"));
    EXPECT_FALSE(std::filesystem::exists("q3.txt"));
    EXPECT_EQ(ReadFile("SO.Qdx"), "q2.txt\r\n");
    EXPECT_TRUE(ReadFile("Po.Qdx")->starts_with("10\r\n1\r\n"));
}

TEST_F(OtherSetCopyTest, ACopyLeavesThisSetAsItWas) {
    const auto before = FolderEntries();
    // b already holds this question's wording in its q1.txt, and it is copied all the same.
    // Finding duplicates is left to CheckOtherSet, and the caller decides what to pass on.
    const TOtherSetCopy copied =
        CopyToOtherSet(Here(), TSetFolder("../b"), ReadQuestionsToCopy(Here(), {"q2.txt"}), false);
    ASSERT_EQ(copied.copied.size(), 1u);
    EXPECT_EQ(ReadFile("../b/q2.txt"), ReadFile("q2.txt"));
    // This set has no SO.Qdx at the start, so equal entries also show that a plain copy writes no
    // game list here.
    EXPECT_EQ(FolderEntries(), before);
}

TEST_F(OtherSetCopyTest, TooFewFreeNamesChangeNeitherSet) {
    // With q2.txt taken too, b has only q3.txt free: two questions for one name, so one is
    // missing.
    WriteFile("../b/q2.txt", QuestionFileContents(PlainQuestion("Obsazeno")));
    const auto here = FolderEntries();
    const auto there = FolderEntries("../b");
    // Caught by hand and not with EXPECT_THROW, because the numbers and the message the exception
    // carries are checked as well.
    try {
        CopyToOtherSet(Here(), TSetFolder("../b"),
                       ReadQuestionsToCopy(Here(), {"q1.txt", "q2.txt"}), true);
        FAIL() << "copied into too few names";
    } catch (const TTooFewNames& tooFew) {
        EXPECT_EQ(tooFew.Missing(), 1u);
        EXPECT_FALSE(tooFew.Meanwhile());
        EXPECT_EQ(tooFew.Message(), "rejstřík má volných jmen 1, otázek je 2; chybí 1");
    }
    EXPECT_EQ(std::filesystem::current_path(), m_here);
    EXPECT_EQ(FolderEntries(), here);
    EXPECT_EQ(FolderEntries("../b"), there);
}

TEST_F(OtherSetCopyTest, TheCheckNamesWhatTheOtherSetHoldsAndItsFreeNames) {
    // Three questions for two free names raise no exception here: the check only reports, while
    // CopyToOtherSet refuses.
    const TOtherSetCheck check = CheckOtherSet(
        Here(), TSetFolder("../b"), ReadQuestionsToCopy(Here(), {"q1.txt", "q2.txt", "q3.txt"}));
    EXPECT_EQ(std::filesystem::current_path(), m_here);
    EXPECT_EQ(check.free, 2u);
    ASSERT_EQ(check.held.size(), 1u);
    // The index is the position in the list passed in, counted from 0: 1 stands for this set's
    // q2.txt. The name beside it belongs to the other set, whose q1.txt has the same wording.
    EXPECT_EQ(check.held[0].index, 1u);
    EXPECT_EQ(check.held[0].sameAsName, "q1.txt");
}

TEST_F(OtherSetCopyTest, ThisSetIsNoOtherSetAndAMissingOneIsAFailure) {
    const std::vector<TQuestionToCopy> questions = ReadQuestionsToCopy(Here(), {"q1.txt"});
    // Three spellings of one folder, relative, absolute and by way of the parent, so comparing the
    // paths as text would not be enough to recognise it.
    for (const std::string& same : {std::string("."), m_here.string(), std::string("../a")}) {
        EXPECT_THROW(CheckOtherSet(Here(), TSetFolder(same), questions), TSameSet) << same;
        EXPECT_THROW(CopyToOtherSet(Here(), TSetFolder(same), questions, true), TSameSet) << same;
    }
    // Asked for as a move, so a failure to reach the other set must come before any original is
    // removed, as the last check shows.
    EXPECT_THROW(CopyToOtherSet(Here(), TSetFolder("../none"), questions, true), TIoFailure);
    EXPECT_EQ(std::filesystem::current_path(), m_here);
    EXPECT_TRUE(std::filesystem::exists("q1.txt"));
}

TEST_F(OtherSetCopyTest, AnOriginalChangedMeanwhileStaysAndIsNamed) {
    const std::vector<TQuestionToCopy> questions =
        ReadQuestionsToCopy(Here(), {"q1.txt", "q2.txt"});
    // Must come after the questions are read: the move then finds a file that differs from the
    // bytes it was given, and removing it would destroy the newer text.
    WriteFile("q1.txt", QuestionFileContents(PlainQuestion("Opraveno jinde")));
    const TOtherSetCopy moved = CopyToOtherSet(Here(), TSetFolder("../b"), questions, true);
    ASSERT_EQ(moved.left.size(), 1u);
    EXPECT_EQ(moved.left[0].name, "q1.txt");
    EXPECT_EQ(moved.left[0].reason, "soubor se mezitím změnil");
    // Both questions are still listed as copied. Only the removal is withheld, and for the changed
    // file alone, so q2.txt goes as usual.
    EXPECT_FALSE(moved.copied[0].originalRemoved);
    EXPECT_TRUE(moved.copied[1].originalRemoved);
    EXPECT_TRUE(std::filesystem::exists("q1.txt"));
    EXPECT_FALSE(std::filesystem::exists("q2.txt"));
    // The list is written from what really remains: q1.txt because it was kept, and q3.txt because
    // it was never part of the move.
    EXPECT_EQ(ReadFile("SO.Qdx"), "q1.txt\r\nq3.txt\r\n");
}

}  // namespace
}  // namespace tarnel
