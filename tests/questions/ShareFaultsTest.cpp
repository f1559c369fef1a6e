// Faults on a share and a stick: the FUSE daemon killed under a working editor, and an editor
// killed while it saves on FAT, where a question takes its name by a claim.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>

#include "ChildProcess.h"
#include "IoFailure.h"
#include "Question.h"
#include "SampleQuestions.h"
#include "SetFolder.h"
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

std::string RegisterOf(int names) {
    std::string bytes;
    for (int i = 1; i <= names; ++i) {
        bytes += "q" + std::to_string(i) + ".txt\r\n";
    }
    return bytes;
}

// The message of the failure `action` raises; fails the test when it raises none.
template <typename TAction>
std::string FailureOf(TAction action) {
    try {
        action();
    } catch (const TIoFailure& failure) {
        return failure.Message();
    }
    ADD_FAILURE() << "the action did not fail";
    return "";
}

using ShareGoesAwayTest = test::TOnFileSystemTest;

TEST_P(ShareGoesAwayTest, SaveAndEndFailWhileItIsGoneAndSaveWorksOnceItIsBack) {
    WriteFile("FileList.Qdx", RegisterOf(3));
    TSetFolder set(".");
    ASSERT_FALSE(SaveQuestion(set, PlainQuestion("before"), kIgnoreWarning));

    Share().Kill();
    ASSERT_EQ(Share().Failure(), "");
    set = set.Reopened();
    EXPECT_NE(FailureOf([&] { SaveQuestion(set, PlainQuestion("while gone"), kIgnoreWarning); }),
              "");
    EXPECT_NE(FailureOf([&] { Synchronize(set, [](std::size_t) {}); }), "");

    Share().Remount();
    ASSERT_EQ(Share().SkipReason() + Share().Failure(), "");
    // The set is opened again by its path; the process's own folder stays dead.
    set = set.Reopened();
    EXPECT_FALSE(SaveQuestion(set, PlainQuestion("after"), kIgnoreWarning));
    EXPECT_EQ(ReadFile(set.PathOf("q1.txt")), QuestionFileContents(PlainQuestion("before")));
    EXPECT_EQ(ReadFile(set.PathOf("q2.txt")), QuestionFileContents(PlainQuestion("after")));
    Synchronize(set, [](std::size_t) {});
    EXPECT_EQ(ReadFile(set.PathOf("SO.Qdx")), "q1.txt\r\nq2.txt\r\n");
}

INSTANTIATE_TEST_SUITE_P(OnEach, ShareGoesAwayTest,
                         ::testing::Values(test::TFileSystem{.kind = "fat"},
                                           test::TFileSystem{.kind = "sshfs"},
                                           test::TFileSystem{.kind = "smb"}),
                         test::FileSystemName);

using KilledOnAStickTest = test::TOnFileSystemTest;

// The question text of a whole question file of PlainQuestion(), or "" when the file is not one.
std::string TextOfWholeQuestion(const std::string& contents) {
    const std::string header = "Vytvoreno programem Editor otazek v1.1\r\n1\r\n";
    if (!contents.starts_with(header)) {
        return "";
    }
    const std::string text =
        contents.substr(header.size(), contents.find("\r\n", header.size()) - header.size());
    return contents == QuestionFileContents(PlainQuestion(text)) ? text : "";
}

TEST_P(KilledOnAStickTest, EveryNameHoldsAWholeQuestionOrAnEmptyClaim) {
    constexpr int kNames = 400;
    constexpr int kKills = 25;
    WriteFile("FileList.Qdx", RegisterOf(kNames));
    std::mt19937 random(12345);
    for (int kill = 0; kill < kKills; ++kill) {
        const test::TChild saver = test::StartChild([kill]() -> std::string {
            for (int save = 0;; ++save) {
                // Large enough that the writing, not the search, takes most of the time.
                const std::string text = "kill " + std::to_string(kill) + " save " +
                                         std::to_string(save) + std::string(64 * 1024, '.');
                if (SaveQuestion(Here(), PlainQuestion(text), kIgnoreWarning)) {
                    return "the register overflowed";
                }
            }
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(random() % 120));
        ::kill(saver.pid, SIGKILL);
        const test::TChildOutcome outcome = test::WaitForChild(saver);
        ASSERT_EQ(outcome.signal, SIGKILL) << outcome.report;
    }

    int whole = 0;
    int claims = 0;
    for (int i = 1; i <= kNames; ++i) {
        const std::string name = "q" + std::to_string(i) + ".txt";
        const std::optional<std::string> contents = ReadFile(name);
        if (!contents) {
            continue;
        }
        if (contents->empty()) {
            ++claims;
        } else {
            EXPECT_NE(TextOfWholeQuestion(*contents), "") << name << " holds part of a question";
            ++whole;
        }
    }
    EXPECT_GT(whole, 0);
    EXPECT_LE(claims, kKills) << "only a killed save leaves an empty claim";
    // The register was used from the top with no gaps: every claim or question lies before any
    // free name.
    EXPECT_TRUE(ReadFile("q" + std::to_string(whole + claims) + ".txt").has_value());
    EXPECT_FALSE(ReadFile("q" + std::to_string(whole + claims + 1) + ".txt").has_value());
    std::cout << "[          ] " << kKills << " kills: " << whole << " whole questions, " << claims
              << " empty claims\n";
}

INSTANTIATE_TEST_SUITE_P(OnEach, KilledOnAStickTest,
                         ::testing::Values(test::TFileSystem{.kind = "fat"}), test::FileSystemName);

}  // namespace
}  // namespace tarnel
