// Correcting a saved question, refused when the file changed underneath, and moving the question
// waiting in the fallback file to a register name; on every file system a set is kept on.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>
#include <string>

#include "Cp1250.h"
#include "FileBytes.h"
#include "IoFailureAssertions.h"
#include "QuestionCorrection.h"
#include "SampleQuestions.h"
#include "Share.h"
#include "TempFolder.h"

namespace tarnel {
namespace {

using test::FolderEntries;
using test::Here;
using test::PlainQuestion;
using test::ReadFile;
using test::TTempFolderTest;
using test::WriteFile;

// The fallback and question files are written as raw bytes, the call under test runs, and then
// both the file contents and the folder listing are compared, so a leftover temporary file fails a
// test just as wrong bytes do. CorrectQuestion is given the bytes the caller last read and
// replaces the file only while the disk still holds exactly those; otherwise it throws
// TChangedOnDisk. MoveWaitingQuestion returns the name it took, or nothing while no name is free.
// Permissions and refusals are tried in a plain temporary folder, and the basic paths again on
// each file system.
TQuestion Corrected() {
    TQuestion question = PlainQuestion(Utf8ToCp1250("Které město je hlavním městem Česka? "));
    question.Answer1 = "Brno";
    question.Answer2 = "Praha";
    // The gap before the fourth answer must keep its own line in the file, or the later fields
    // would move up.
    question.Answer3 = "";
    question.Answer4 = Utf8ToCp1250("Plzeň");
    question.Correct = 2;
    return question;
}

class QuestionCorrectionTest : public TTempFolderTest {};

TEST_F(QuestionCorrectionTest, TheCorrectedQuestionReplacesTheFileAndKeepsItsPermissions) {
    const std::string old = QuestionFileContents(PlainQuestion("Typo"));
    WriteFile("q1.txt", old);
    // 0640 is unlikely to be what a new file gets by default, so a replacement that forgot to copy
    // the old mode shows up below.
    ASSERT_EQ(::chmod("q1.txt", 0640), 0);
    CorrectQuestion(Here(), "q1.txt", old, Corrected());
    EXPECT_EQ(ReadFile("q1.txt"), QuestionFileContents(Corrected()));
    struct stat info {};
    ASSERT_EQ(::stat("q1.txt", &info), 0);
    // st_mode also holds the file type, so the mask cuts 0100640 down to 0640.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(FolderEntries(), std::set<std::string>{"q1.txt"});
}

TEST_F(QuestionCorrectionTest, ADamagedFileBecomesAWholeQuestion) {
    // These bytes serve both as the file and as what was read: the comparison is on raw bytes, so
    // the old file need not parse as a question.
    const std::string damaged = "Vytvoreno\nQ\n";
    WriteFile("q1.txt", damaged);
    CorrectQuestion(Here(), "q1.txt", damaged, Corrected());
    EXPECT_EQ(ReadFile("q1.txt"), QuestionFileContents(Corrected()));
}

TEST_F(QuestionCorrectionTest, AFileChangedSinceItWasReadIsNotOverwritten) {
    const std::string old = QuestionFileContents(PlainQuestion("Typo"));
    const std::string theirs = QuestionFileContents(PlainQuestion("Another author's fix"));
    WriteFile("q1.txt", theirs);
    // The caller still holds the old bytes while the disk holds theirs, so the correction must
    // stop before writing.
    EXPECT_THROW(CorrectQuestion(Here(), "q1.txt", old, Corrected()), TChangedOnDisk);
    EXPECT_EQ(ReadFile("q1.txt"), theirs);
    EXPECT_EQ(FolderEntries(), std::set<std::string>{"q1.txt"});
}

TEST_F(QuestionCorrectionTest, AReadOnlyFileIsNotReplaced) {
    const std::string old = QuestionFileContents(PlainQuestion("Typo"));
    WriteFile("q1.txt", old);
    ASSERT_EQ(::chmod("q1.txt", 0444), 0);
    // Renaming over a file asks for write permission on the folder only, so the refusal has to
    // come from the file's own mode.
    EXPECT_IO_FAILURE(CorrectQuestion(Here(), "q1.txt", old, Corrected()), 5, "File access denied");
    EXPECT_EQ(ReadFile("q1.txt"), old);
    EXPECT_EQ(FolderEntries(), std::set<std::string>{"q1.txt"});
}

TEST_F(QuestionCorrectionTest, TheWaitingQuestionWaitsOnWhileEveryNameIsTaken) {
    WriteFile("FileList.Qdx", "q1.txt\r\n");
    WriteFile("q1.txt", "taken");
    WriteFile("~CREATOR.QDX", "waiting");
    EXPECT_EQ(MoveWaitingQuestion(Here()), std::nullopt);
    EXPECT_EQ(ReadFile("~CREATOR.QDX"), "waiting");
    EXPECT_EQ(FolderEntries(), (std::set<std::string>{"FileList.Qdx", "q1.txt", "~CREATOR.QDX"}));
}

// The move takes a name the set's check counts as free, never the blank line before it.
TEST_F(QuestionCorrectionTest, TheWaitingQuestionMovesOnlyToANameThatCanHoldIt) {
    // The first name is taken and the second line is blank, so the third line is the first one
    // that can hold the question.
    WriteFile("FileList.Qdx", "q1.txt\r\n\r\nq3.txt\r\n");
    WriteFile("q1.txt", "taken");
    WriteFile("~CREATOR.QDX", "waiting");
    EXPECT_EQ(MoveWaitingQuestion(Here()), "q3.txt");
    EXPECT_EQ(ReadFile("q3.txt"), "waiting");
    EXPECT_EQ(FolderEntries(), (std::set<std::string>{"FileList.Qdx", "q1.txt", "q3.txt"}));
}

using CorrectionOnFileSystemTest = test::TOnFileSystemTest;

TEST_P(CorrectionOnFileSystemTest, CorrectsAndRefusesAChangedFile) {
    const std::string old = QuestionFileContents(PlainQuestion("Typo"));
    WriteFile("q1.txt", old);
    CorrectQuestion(Here(), "q1.txt", old, Corrected());
    EXPECT_EQ(ReadFile("q1.txt"), QuestionFileContents(Corrected()));
    // The bytes passed here went stale with the correction above, as when a second window still
    // shows the earlier question.
    EXPECT_THROW(CorrectQuestion(Here(), "q1.txt", old, PlainQuestion("lost")), TChangedOnDisk);
    EXPECT_EQ(ReadFile("q1.txt"), QuestionFileContents(Corrected()));
    EXPECT_EQ(FolderEntries(), std::set<std::string>{"q1.txt"});
}

TEST_P(CorrectionOnFileSystemTest, TheWaitingQuestionMovesToTheFirstFreeName) {
    const std::string waiting = QuestionFileContents(Corrected());
    WriteFile("FileList.Qdx", "q1.txt\r\nq2.txt\r\nq3.txt\r\n");
    WriteFile("q1.txt", "taken");
    WriteFile("~CREATOR.QDX", waiting);
    EXPECT_EQ(MoveWaitingQuestion(Here()), "q2.txt");
    EXPECT_EQ(ReadFile("q2.txt"), waiting);
    // The fallback is gone because the question is moved, not copied, and q3.txt, though free too,
    // is left alone.
    EXPECT_EQ(FolderEntries(), (std::set<std::string>{"FileList.Qdx", "q1.txt", "q2.txt"}));
}

INSTANTIATE_TEST_SUITE_P(OnEach, CorrectionOnFileSystemTest,
                         ::testing::ValuesIn(test::AllFileSystems()), test::FileSystemName);

}  // namespace
}  // namespace tarnel
