// Several editors saving into one folder at once never overwrite each other's questions.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "FileRegister.h"
#include "IoFailure.h"
#include "Question.h"
#include "TempFolder.h"

namespace tarnel {
namespace {

using test::FolderEntries;
using test::ReadFile;
using test::TTempFolderTest;
using test::WriteFile;

// Child processes save questions at the same time into a folder whose register is already filled
// with names. Once all have ended, the parent reads every registered name back and compares the
// number of files, the number of distinct texts and the number of folder entries with the saves
// made.
class ConcurrentSavesTest : public TTempFolderTest {};

TEST_F(ConcurrentSavesTest, TwoEditorsSaveEveryQuestionUnderADistinctName) {
    constexpr int kEditors = 2;
    constexpr int kSavesEach = 200;
    // More names than the 2 * 200 = 400 saves need, so 100 stay free and running out of names
    // cannot fail the test.
    constexpr int kRegisterNames = 500;
    std::string registerBytes;
    for (int i = 1; i <= kRegisterNames; ++i) {
        registerBytes += "q" + std::to_string(i) + ".txt\r\n";
    }
    WriteFile("FileList.Qdx", registerBytes);

    std::vector<test::TChild> editors;
    // All the editors are started before the first is waited for; waiting inside this loop would
    // run them one after another.
    for (int editor = 0; editor < kEditors; ++editor) {
        editors.push_back(test::StartChild([editor]() -> std::string {
            for (int save = 0; save < kSavesEach; ++save) {
                TQuestion question;
                // Editor and save number make each text unique, for example "editor 1 question
                // 37", so a lost or doubled question shows in the set of texts.
                question.Text =
                    "editor " + std::to_string(editor) + " question " + std::to_string(save);
                question.Author = "editor " + std::to_string(editor);
                if (SaveQuestion(question, [](const std::string&) {})) {
                    return "the register overflowed";
                }
            }
            return "";
        }));
    }
    for (const test::TChild& editor : editors) {
        EXPECT_CHILD_PASSED(test::WaitForChild(editor));
    }

    std::set<std::string> texts;
    int files = 0;
    for (int i = 1; i <= kRegisterNames; ++i) {
        const std::optional<std::string> contents = ReadFile("q" + std::to_string(i) + ".txt");
        // Names no save took have no file, so a gap is expected here and the totals below decide.
        if (!contents) {
            continue;
        }
        ++files;
        // Line 3 holds the question's text; the file must be complete.
        const std::size_t third = contents->find("\r\n", contents->find("\r\n") + 2) + 2;
        texts.insert(contents->substr(third, contents->find("\r\n", third) - third));
        // The author is the last line written, so a file cut short fails here; either editor may
        // have won the name.
        EXPECT_TRUE(contents->ends_with("\r\n0\r\neditor 0\r\n") ||
                    contents->ends_with("\r\n0\r\neditor 1\r\n"))
            << "q" << i << ".txt is incomplete";
    }
    // Two saves under one name would leave fewer than 400 files.
    EXPECT_EQ(files, kEditors * kSavesEach);
    // Catches a question stored twice in place of another, which the file count alone would miss.
    EXPECT_EQ(texts.size(), static_cast<std::size_t>(kEditors * kSavesEach));
    // Every name in the folder is the register or a question: no temporary file stayed behind.
    EXPECT_EQ(FolderEntries().size(), static_cast<std::size_t>(kEditors * kSavesEach + 1));
}

}  // namespace
}  // namespace tarnel
