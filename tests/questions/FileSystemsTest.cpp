// Saving, the overflow and End on every kind of file system authors keep question sets on: the
// local disk, FAT and exFAT sticks, NTFS partitions, and shares over ssh and SMB. Each test runs
// on a real mount of its own.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <ctime>
#include <optional>
#include <set>
#include <string>

#include "FileRegister.h"
#include "IoFailure.h"
#include "IoFailureAssertions.h"
#include "Question.h"
#include "SampleQuestions.h"
#include "Share.h"
#include "Synchronize.h"
#include "TempFolder.h"

namespace tarnel {
namespace {

using test::FolderEntries;
using test::Here;
using test::kIgnoreWarning;
using test::PlainQuestion;
using test::ReadFile;
using test::WriteFile;

// The fields hold Windows-1250 bytes, and the tests compare the saved file byte for byte with
// czech-question.txt, so a change to any field here needs the same change there.
TQuestion Czech() {
    TQuestion question;
    // The literal is split after \xc8 because the "e" that follows is a hex digit and would become
    // part of the escape.
    question.Text =
        "Kter\xe9 m\xecsto je hlavn\xedm m\xecstem \xc8"
        "esk\xe9 republiky?";
    question.Answer1 = "Brno";
    question.Answer2 = "Praha";
    question.Answer3 = "Ostrava";
    question.Answer4 = "Plze\xf2";
    question.Correct = 2;
    question.Author = "Ji\xf8\xed Nov\xe1k";
    return question;
}

// Sets a file's modification time `age` seconds into the past.
void Age(const std::string& name, std::time_t age) {
    const std::time_t then = std::time(nullptr) - age;
    // The first entry is the access time and the second the modification time; utimensat sets
    // both, here to the same whole second.
    const timespec times[2] = {{then, 0}, {then, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, name.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << name;
}

using FileSystemsTest = test::TOnFileSystemTest;

// "a.txt" is taken, so the first save goes to "b.txt". That file then makes the second save move
// on to "c.txt". SaveQuestion returns false when a register name was used and true when it had to
// overflow.
TEST_P(FileSystemsTest, SavesEachQuestionUnderTheFirstFreeName) {
    WriteFile("FileList.Qdx", "a.txt\r\nb.txt\r\nc.txt\r\nd.txt\r\n");
    WriteFile("a.txt", "taken");
    EXPECT_FALSE(SaveQuestion(Here(), Czech(), kIgnoreWarning));
    EXPECT_FALSE(SaveQuestion(Here(), PlainQuestion("second"), kIgnoreWarning));
    EXPECT_EQ(ReadFile("b.txt"), ReadFile(TARNEL_TEST_DATA "/czech-question.txt"));
    EXPECT_EQ(ReadFile("c.txt"), QuestionFileContents(PlainQuestion("second")));
    EXPECT_EQ(ReadFile("a.txt"), "taken");
    // Comparing the whole folder also shows that no temporary file stays behind after a save.
    EXPECT_EQ(FolderEntries(), (std::set<std::string>{"FileList.Qdx", "a.txt", "b.txt", "c.txt"}));
}

TEST_P(FileSystemsTest, ANameWithCzechLettersGoesToTheFileSystemInUtf8) {
    // "otázka.txt" in Windows-1250.
    WriteFile("FileList.Qdx", "ot\xe1zka.txt\r\n");
    if (GetParam().takesCzechNames) {
        EXPECT_FALSE(SaveQuestion(Here(), PlainQuestion("Q"), kIgnoreWarning));
        EXPECT_EQ(ReadFile("ot\xc3\xa1zka.txt"), QuestionFileContents(PlainQuestion("Q")));
        EXPECT_EQ(FolderEntries(), (std::set<std::string>{"FileList.Qdx", "ot\xc3\xa1zka.txt"}));
    } else {
        // A file system that cannot hold the name refuses the file, and the save must report that
        // as 5 and leave nothing but the register in the folder.
        EXPECT_IO_FAILURE(SaveQuestion(Here(), PlainQuestion("Q"), kIgnoreWarning), 5,
                          "File access denied");
        EXPECT_EQ(FolderEntries(), std::set<std::string>{"FileList.Qdx"});
    }
}

TEST_P(FileSystemsTest, ANameDifferingOnlyInCaseIsTakenWhereTheFileSystemIgnoresCase) {
    WriteFile("FileList.Qdx", "a.txt\r\nb.txt\r\n");
    WriteFile("A.TXT", "taken");
    EXPECT_FALSE(SaveQuestion(Here(), PlainQuestion("Q"), kIgnoreWarning));
    // Where case is ignored, "A.TXT" already answers to "a.txt", so the search moves on to
    // "b.txt". Elsewhere "a.txt" is a name of its own and still free.
    const std::string saved = GetParam().ignoresCase ? "b.txt" : "a.txt";
    EXPECT_EQ(ReadFile(saved), QuestionFileContents(PlainQuestion("Q")));
    EXPECT_EQ(FolderEntries(), (std::set<std::string>{"FileList.Qdx", "A.TXT", saved}));
    // Only where case is ignored could a save to "a.txt" have landed in "A.TXT", so its old
    // contents are checked there.
    if (GetParam().ignoresCase) {
        EXPECT_EQ(ReadFile("A.TXT"), "taken");
    }
}

TEST_P(FileSystemsTest, AFullRegisterOverflowsAndTheNextOverflowReplacesTheFallback) {
    WriteFile("FileList.Qdx", "a.txt\r\n");
    WriteFile("a.txt", "taken");
    // The warning is expected once for each overflow, so the second one, which replaces an
    // existing fallback file, has to warn again.
    int warnings = 0;
    const TWarn countWarnings = [&](const std::string&) { ++warnings; };
    EXPECT_TRUE(SaveQuestion(Here(), PlainQuestion("first"), countWarnings));
    EXPECT_EQ(ReadFile("~CREATOR.QDX"), QuestionFileContents(PlainQuestion("first")));
    EXPECT_TRUE(SaveQuestion(Here(), Czech(), countWarnings));
    EXPECT_EQ(ReadFile("~CREATOR.QDX"), ReadFile(TARNEL_TEST_DATA "/czech-question.txt"));
    EXPECT_EQ(warnings, 2);
    EXPECT_EQ(FolderEntries(), (std::set<std::string>{"FileList.Qdx", "a.txt", "~CREATOR.QDX"}));
}

TEST_P(FileSystemsTest, EndReplacesTheListAndTheSummary) {
    WriteFile("FileList.Qdx", "a.txt\r\nb.txt\r\nc.txt\r\n");
    WriteFile("a.txt", "");
    WriteFile("c.txt", "");
    // The old list is longer than the 14 bytes of the new one, so writing over it without cutting
    // it short would leave a tail that the comparison below catches.
    WriteFile("SO.Qdx", "an older list, longer than the new one\r\n");
    WriteFile("Po.Qdx", "an older summary");
    std::size_t counted = 0;
    // The summary depends on the moment it is made, which the test cannot know exactly, so the
    // clock is read on both sides of the call.
    const std::time_t before = std::time(nullptr);
    Synchronize(Here(), [&](std::size_t count) { counted = count; });
    const std::time_t after = std::time(nullptr);

    EXPECT_EQ(counted, 2u);
    EXPECT_EQ(ReadFile("SO.Qdx"), "a.txt\r\nc.txt\r\n");
    const std::string summary = ReadFile("Po.Qdx").value_or("");
    bool matched = false;
    // Each second between the two readings is tried, and one match is enough. If the clock moves
    // from 100 to 101 during the call, the summaries for both seconds are accepted.
    for (std::time_t moment = before; moment <= after; ++moment) {
        std::tm local{};
        ::localtime_r(&moment, &local);
        matched = matched || summary == SummaryContents(2, CurrentRegionalSettings(), local);
    }
    EXPECT_TRUE(matched) << summary;
    EXPECT_EQ(FolderEntries(),
              (std::set<std::string>{"FileList.Qdx", "a.txt", "c.txt", "SO.Qdx", "Po.Qdx"}));
}

TEST_P(FileSystemsTest, EndClearsAwayOnlyStaleTemporaryFiles) {
    WriteFile("FileList.Qdx", "a.txt\r\n");
    WriteFile(".tarnel-00000000000000aa.tmp", "left by a killed editor");
    WriteFile(".tarnel-00000000000000bb.tmp", "still being written");
    // One file is two days old and the other one hour, well to either side of the age at which a
    // temporary file counts as stale. The test does not pin down the exact limit.
    Age(".tarnel-00000000000000aa.tmp", 2 * 24 * 60 * 60);
    Age(".tarnel-00000000000000bb.tmp", 60 * 60);
    Synchronize(Here(), [](std::size_t) {});
    EXPECT_EQ(FolderEntries(), (std::set<std::string>{"FileList.Qdx", "SO.Qdx", "Po.Qdx",
                                                      ".tarnel-00000000000000bb.tmp"}));
}

TEST_P(FileSystemsTest, ALongWalkListsTheFolderAndStillIgnoresCaseWhereTheFileSystemDoes) {
    // ExistenceTestTest shows that by default the listing begins with the 257th name looked up, so
    // fewer than 257 names here would leave the listing untested.
    constexpr int kNames = 300;  // far enough for the walks to list the folder
    std::string registerBytes;
    std::string everyName;
    for (int i = 1; i <= kNames; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "q%04d.txt", i);
        registerBytes += std::string(name) + "\r\n";
        char upper[16];
        std::snprintf(upper, sizeof upper, "Q%04d.TXT", i);
        WriteFile(upper, "");
    }
    WriteFile("FileList.Qdx", registerBytes);
    Synchronize(Here(), [](std::size_t) {});
    // The register has the names in small letters and the folder has them in capitals. Where case
    // is ignored all 300 exist, and the list repeats the register's spelling, not the folder's;
    // elsewhere none exists and the list is empty.
    EXPECT_EQ(ReadFile("SO.Qdx"), GetParam().ignoresCase ? registerBytes : "");
    // The search sees the same folder the other way round: with case ignored every name is taken
    // and it finds nothing, otherwise the very first name is free.
    EXPECT_EQ(FindFreeFileName(Here()),
              GetParam().ignoresCase ? std::nullopt : std::optional<std::string>("q0001.txt"));
}

// Each test runs once for every file system that AllFileSystems returns, and the parameter tells
// it how that one treats case and Czech names.
INSTANTIATE_TEST_SUITE_P(OnEach, FileSystemsTest, ::testing::ValuesIn(test::AllFileSystems()),
                         test::FileSystemName);

}  // namespace
}  // namespace tarnel
