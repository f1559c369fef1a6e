// Several editors saving into one folder at once never overwrite each other's questions.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "ChildProcess.h"
#include "FileRegister.h"
#include "IoFailure.h"
#include "Question.h"
#include "Share.h"
#include "TempFolder.h"

namespace tarnel {
namespace {

using test::FolderEntries;
using test::Here;
using test::ReadFile;
using test::TTempFolderTest;
using test::WriteFile;

const std::string kHeader = "Vytvoreno programem Editor otazek v1.1\r\n";

void WriteRegister(int names) {
    std::string registerBytes;
    for (int i = 1; i <= names; ++i) {
        registerBytes += "q" + std::to_string(i) + ".txt\r\n";
    }
    WriteFile("FileList.Qdx", registerBytes);
}

// Starts `editors` processes that save `saves` questions each, the texts telling them apart.
// `overflowing`: each save is expected to go to the fallback file, else to a register name.
// `folders`: where each editor works, when not in the working folder.
std::vector<test::TChild> StartEditors(int editors, int saves, bool overflowing,
                                       const std::vector<std::string>& folders = {}) {
    std::vector<test::TChild> children;
    for (int editor = 0; editor < editors; ++editor) {
        const std::string folder = folders.empty() ? "." : folders[editor];
        children.push_back(test::StartChild([=]() -> std::string {
            if (::chdir(folder.c_str()) != 0) {
                return "cannot enter " + folder;
            }
            for (int save = 0; save < saves; ++save) {
                TQuestion question;
                question.Text =
                    "editor " + std::to_string(editor) + " question " + std::to_string(save);
                question.Author = "editor " + std::to_string(editor);
                if (SaveQuestion(Here(), question, [](const std::string&) {}) != overflowing) {
                    return overflowing ? "a save found a free name" : "the register overflowed";
                }
            }
            return "";
        }));
    }
    return children;
}

// The question's text (line 3) when the file is a whole question file, else "".
std::string TextOfWholeQuestion(const std::string& contents) {
    const std::size_t third = contents.find("\r\n", kHeader.size()) + 2;
    const std::size_t author = contents.rfind("\r\n0\r\neditor ");
    const bool whole = contents.starts_with(kHeader) && author != std::string::npos &&
                       contents.size() == author + std::string("\r\n0\r\neditor 0\r\n").size();
    return whole ? contents.substr(third, contents.find("\r\n", third) - third) : "";
}

// Every question file under the first `registerNames` names is whole and tells a question of its
// own; there are `saves` of them, and nothing else but the register is in the folder.
void ExpectDistinctWholeQuestions(int registerNames, int saves) {
    std::set<std::string> texts;
    int files = 0;
    for (int i = 1; i <= registerNames; ++i) {
        const std::optional<std::string> contents = ReadFile("q" + std::to_string(i) + ".txt");
        if (contents) {
            ++files;
            const std::string text = TextOfWholeQuestion(*contents);
            EXPECT_NE(text, "") << "q" << i << ".txt is not a whole question";
            texts.insert(text);
        }
    }
    EXPECT_EQ(files, saves);
    EXPECT_EQ(texts.size(), static_cast<std::size_t>(saves));
    // No temporary file stayed behind.
    EXPECT_EQ(FolderEntries().size(), static_cast<std::size_t>(saves + 1));
}

class ConcurrentSavesTest : public TTempFolderTest {};

TEST_F(ConcurrentSavesTest, EditorsSavingAtOnceEachGetADistinctName) {
    constexpr int kEditors = 3;
    constexpr int kSavesEach = 300;
    constexpr int kRegisterNames = 1000;
    WriteRegister(kRegisterNames);
    for (const test::TChild& editor : StartEditors(kEditors, kSavesEach, false)) {
        EXPECT_CHILD_PASSED(test::WaitForChild(editor));
    }
    ExpectDistinctWholeQuestions(kRegisterNames, kEditors * kSavesEach);
}

// On a share each editor works through a mount of its own, as on two machines; on an exFAT stick
// (one device, one mount) and on a cloud drive through the same mount. Two machines on one cloud
// drive cannot be made exclusive: the cloud has no exclusive create.
using ConcurrentSavesOnAShareTest = test::TOnFileSystemTest;

TEST_P(ConcurrentSavesOnAShareTest, TwoEditorsSavingAtOnceEachGetADistinctName) {
    constexpr int kSavesEach = 100;
    constexpr int kRegisterNames = 250;
    WriteRegister(kRegisterNames);
    std::vector<std::string> folders = {".", "."};
    if (std::string_view(GetParam().kind) == "sshfs") {
        const std::string second = Share().MountAgain();
        ASSERT_EQ(Share().SkipReason() + Share().Failure(), "");
        folders[1] = SetIn(second).string();
    }
    for (const test::TChild& editor : StartEditors(2, kSavesEach, false, folders)) {
        EXPECT_CHILD_PASSED(test::WaitForChild(editor));
    }
    ExpectDistinctWholeQuestions(kRegisterNames, 2 * kSavesEach);
}

INSTANTIATE_TEST_SUITE_P(OnEach, ConcurrentSavesOnAShareTest,
                         ::testing::Values(test::TFileSystem{.kind = "sshfs"},
                                           test::TFileSystem{.kind = "exfat"},
                                           test::TFileSystem{.kind = "rclone-writes"},
                                           test::TFileSystem{.kind = "rclone-off"}),
                         test::FileSystemName);

TEST_F(ConcurrentSavesTest, TheFallbackAlwaysHoldsOneWholeQuestion) {
    WriteRegister(10);
    for (int i = 1; i <= 10; ++i) {
        WriteFile("q" + std::to_string(i) + ".txt", "taken");
    }
    const std::vector<test::TChild> editors = StartEditors(3, 100, true);
    // Meanwhile the fallback, whenever it is there, is one whole question.
    int looks = 0;
    int whole = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < until) {
        const std::optional<std::string> fallback = ReadFile("~CREATOR.QDX");
        if (fallback) {
            ++looks;
            whole += TextOfWholeQuestion(*fallback).empty() ? 0 : 1;
        }
        if (looks >= 2000) {
            break;
        }
    }
    for (const test::TChild& editor : editors) {
        EXPECT_CHILD_PASSED(test::WaitForChild(editor));
    }
    EXPECT_GT(looks, 0);
    EXPECT_EQ(whole, looks);
    EXPECT_NE(TextOfWholeQuestion(*ReadFile("~CREATOR.QDX")), "");
    EXPECT_EQ(FolderEntries().size(), 12u);  // the register, ten questions, the fallback
}

}  // namespace
}  // namespace tarnel
