// A set is held by its folder: several sets open at once, worked on from several threads, each
// keeping its folder whatever happens to the process's working folder or to the folder's path.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "IoFailure.h"
#include "IoFailureAssertions.h"
#include "Question.h"
#include "SampleQuestions.h"
#include "SetCheck.h"
#include "SetFolder.h"
#include "Synchronize.h"
#include "TempFolder.h"

namespace tarnel {
namespace {

using test::kIgnoreWarning;
using test::PlainQuestion;
using test::ReadFile;
using test::WriteFile;

using SetFolderTest = test::TTempFolderTest;

// A whole question, which the check counts as one.
TQuestion Question(const std::string& text) {
    return test::CzechQuestion(text + "?", {"ano", "ne", "možná", "nevím"}, 1);
}

std::string RegisterOf(const std::string& prefix, int names) {
    std::string bytes;
    for (int i = 1; i <= names; ++i) {
        bytes += prefix + std::to_string(i) + ".txt\r\n";
    }
    return bytes;
}

TEST_F(SetFolderTest, IsNamedByItsFullPathAndRefusesWhatIsNoFolder) {
    std::filesystem::create_directory("sada");
    const TSetFolder set("sada/");
    EXPECT_EQ(set.Path(), (Folder() / "sada").string());
    EXPECT_EQ(set.PathOf("q1.txt"), (Folder() / "sada" / "q1.txt").string());
    WriteFile("soubor", "");
    EXPECT_IO_FAILURE(TSetFolder("chybi"), 2, "File not found");
    EXPECT_IO_FAILURE(TSetFolder("soubor"), 3, "Invalid filename");
}

// Two sets, each changed and checked on a thread of its own at the same time: every question
// lands in its own set, each check sees its own set whole, and the process's working folder
// never moves.
TEST_F(SetFolderTest, TwoSetsAreCheckedAndChangedAtOnceOnTwoThreads) {
    constexpr int kSaves = 60;
    for (const char* folder : {"a", "b"}) {
        std::filesystem::create_directory(folder);
        WriteFile(std::string(folder) + "/FileList.Qdx", RegisterOf(folder, kSaves + 10));
    }
    const TSetFolder a("a");
    const TSetFolder b("b");
    const auto work = [](const TSetFolder& set, std::string label, std::string& report) {
        try {
            for (int i = 1; i <= kSaves; ++i) {
                if (SaveQuestion(set, Question(label + std::to_string(i)), kIgnoreWarning)) {
                    report += "overflowed; ";
                }
                const TSetCheck check = CheckQuestionSet(set);
                if (CountsOf(check).whole != static_cast<std::size_t>(i)) {
                    report += "the check of " + label + " after save " + std::to_string(i) +
                              " counts " + std::to_string(CountsOf(check).whole) + "; ";
                }
            }
            Synchronize(set, [](std::size_t) {});
        } catch (const std::exception& failure) {
            report += failure.what();
        }
    };
    std::string reportA;
    std::string reportB;
    std::thread first(work, std::cref(a), "a", std::ref(reportA));
    std::thread second(work, std::cref(b), "b", std::ref(reportB));
    first.join();
    second.join();
    EXPECT_EQ(reportA, "");
    EXPECT_EQ(reportB, "");
    EXPECT_EQ(std::filesystem::current_path(), Folder());
    for (const std::string folder : {"a", "b"}) {
        for (int i = 1; i <= kSaves; ++i) {
            const std::string name = folder + std::to_string(i) + ".txt";
            EXPECT_EQ(ReadFile(folder + "/" + name),
                      QuestionFileContents(Question(folder + std::to_string(i))))
                << name;
        }
        std::string listed;
        for (int i = 1; i <= kSaves; ++i) {
            listed += folder + std::to_string(i) + ".txt\r\n";
        }
        EXPECT_EQ(ReadFile(folder + "/SO.Qdx"), listed);
    }
    // Nothing of either set came to the working folder.
    EXPECT_EQ(test::FolderEntries(), (std::set<std::string>{"a", "b"}));
}

// The set is its folder, not the process's: moving the working folder elsewhere changes
// nothing of where the set's files go.
TEST_F(SetFolderTest, KeepsItsFolderWhereverTheWorkingFolderGoes) {
    std::filesystem::create_directory("sada");
    std::filesystem::create_directory("jinde");
    WriteFile("sada/FileList.Qdx", "q1.txt\r\n");
    const TSetFolder set("sada");
    std::filesystem::current_path("jinde");
    EXPECT_FALSE(SaveQuestion(set, PlainQuestion("sem"), kIgnoreWarning));
    EXPECT_TRUE(std::filesystem::exists(Folder() / "sada" / "q1.txt"));
    EXPECT_TRUE(std::filesystem::is_empty(Folder() / "jinde"));
}

// On POSIX systems, where the set is held by its descriptor. Windows holds a set by its path, as
// it keeps a working folder: there a share that comes back is the same folder again.
#ifndef _WIN32
TEST_F(SetFolderTest, AReachableFolderIsKeptEvenWhenItsPathNowLeadsElsewhere) {
    std::filesystem::create_directory("set");
    WriteFile("set/FileList.Qdx", "q1.txt\r\nq2.txt\r\n");
    TSetFolder set("set");
    std::filesystem::rename(Folder() / "set", Folder() / "moved");
    std::filesystem::create_directory(Folder() / "set");

    set = set.Reopened();
    EXPECT_FALSE(SaveQuestion(set, PlainQuestion("moved along"), kIgnoreWarning));
    EXPECT_TRUE(std::filesystem::exists(Folder() / "moved" / "q1.txt"));

    // A removed folder is still reachable for the process: files fail there, nothing goes to
    // the new folder of the old name.
    for (const char* name : {"FileList.Qdx", "q1.txt"}) {
        std::filesystem::remove(Folder() / "moved" / name);
    }
    std::filesystem::remove(Folder() / "moved");
    set = set.Reopened();
    EXPECT_THROW(SaveQuestion(set, PlainQuestion("lost"), kIgnoreWarning), TIoFailure);
    EXPECT_TRUE(std::filesystem::is_empty(Folder() / "set"));
}
#endif

}  // namespace
}  // namespace tarnel
