// Faults while saving and synchronising: a full disk, denied access and a killed process never
// leave a half-written file under a name the game reads, and the old files stay as they were.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fcntl.h>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "ChildProcess.h"
#include "FileRegister.h"
#include "IoFailure.h"
#include "Question.h"
#include "SampleQuestions.h"
#include "Synchronize.h"
#include "TempFolder.h"

namespace tarnel {
namespace {

using test::FolderEntries;
using test::Here;
using test::kIgnoreWarning;
using test::PlainQuestion;
using test::ReadFile;
using test::TTempFolderTest;
using test::WriteFile;

// Faults are provoked in child processes, so that a tiny file system, dropped privileges or a kill
// never touches the test process itself. A child that checks things gathers its complaints in a
// TReport and returns the text, where an empty text means success; the parent then looks at the
// folder. The kill tests first time one undisturbed run, then kill further runs at fractions of
// that time, and accept only whole old or whole new files. Each round has to restore the starting
// files, or the next one would measure something else.
const TOnCounted kIgnoreCount = [](std::size_t) {};

// In a child, where gtest's assertions do not reach the parent: what went wrong, or nothing.
class TReport {
public:
    // A failed check is noted and the child goes on, so one run can report several faults.
    void Check(bool condition, const std::string& what) {
        if (!condition) {
            m_text += what + "\n";
        }
    }
    // Only a TIoFailure is judged here; any other exception passes through to whoever runs the
    // child. Returning without a failure counts as a fault too.
    void FailsWith(const std::function<void()>& action, int code, const std::string& what) {
        try {
            action();
            m_text += what + ": did not fail\n";
        } catch (const TIoFailure& failure) {
            Check(failure.Code() == code, what + ": failed with " + failure.Message());
        }
    }
    const std::string& Text() const { return m_text; }

private:
    std::string m_text;
};

// Fills the file system of the working folder until not one more byte fits.
std::string FillTheDisk() {
    const int fd = ::open("filler", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) {
        return "cannot create the filler";
    }
    const std::string block(4096, 'f');
    std::size_t chunk = block.size();
    while (chunk > 0) {
        // A full disk may refuse 4096 bytes and still take fewer, so each refusal halves the
        // chunk: 4096, 2048 and so on down to 1. When even one byte is refused, 1 / 2 gives 0 and
        // the loop ends. A write that succeeds keeps the chunk size.
        if (::write(fd, block.data(), chunk) < 0) {
            // Any other error would end the filling with room still left, and the tests would then
            // fail for the wrong reason.
            if (errno != ENOSPC) {
                ::close(fd);
                return "filling failed";
            }
            chunk /= 2;
        }
    }
    ::close(fd);
    return "";
}

// The expected bytes are spelled out here instead of calling QuestionFileContents, so a fault in
// that function cannot hide itself. The first line end after the text closes it, and the next four
// are the empty answers.
std::string QuestionFile(const std::string& text) {
    return "Vytvoreno programem Editor otazek v1.1\r\n1\r\n" + text +
           "\r\n\r\n\r\n\r\n\r\n0\r\nunknown\r\n";
}

class SaveFaultsTest : public TTempFolderTest {
protected:
    // Runs `body` in a child whose working folder is a tiny tmpfs of its own.
    test::TChildOutcome OnATinyDisk(const std::function<std::string()>& body) {
        // The path is taken before the child starts, because the child needs it both for mounting
        // and for entering the folder.
        const std::string folder = Folder().string();
        return test::RunInChild([&]() -> std::string {
            if (std::string why = test::MountTinyTmpfs(folder, 64 * 1024); !why.empty()) {
                return why;
            }
            // A process that already stands in the folder stays in the one beneath the mount, so
            // it has to enter the path again to reach the tmpfs.
            if (::chdir(folder.c_str()) != 0) {
                return "cannot enter the tmpfs";
            }
            return body();
        });
    }
};

TEST_F(SaveFaultsTest, AFullDiskLeavesNoQuestionFileAndTheSaveWorksOnceThereIsRoom) {
    EXPECT_CHILD_PASSED(OnATinyDisk([] {
        TReport report;
        // The register has to be written before the disk is filled, as nothing fits afterwards.
        WriteFile("FileList.Qdx", "a.txt\r\nb.txt\r\n");
        report.Check(FillTheDisk().empty(), "the disk did not fill");
        report.FailsWith([] { SaveQuestion(Here(), PlainQuestion("Q"), kIgnoreWarning); }, 101,
                         "full save");
        // Only the register and the filler may remain, so neither a.txt nor a temporary file
        // survives the failure.
        report.Check(FolderEntries() == std::set<std::string>{"FileList.Qdx", "filler"},
                     "the failed save left a file behind");
        std::filesystem::remove("filler");
        // SaveQuestion returns true when it had to use the fallback file; here a.txt must still be
        // free after the failed attempt.
        report.Check(!SaveQuestion(Here(), PlainQuestion("Q"), kIgnoreWarning),
                     "the save overflowed");
        report.Check(ReadFile("a.txt") == QuestionFile("Q"), "a.txt is not the question");
        return report.Text();
    }));
}

TEST_F(SaveFaultsTest, AFullDiskKeepsTheOldFallback) {
    EXPECT_CHILD_PASSED(OnATinyDisk([] {
        TReport report;
        WriteFile("FileList.Qdx", "a.txt\r\n");
        // With its only name taken, the save has to go to the fallback file, which already holds
        // an older question.
        WriteFile("a.txt", "taken");
        WriteFile("~CREATOR.QDX", QuestionFile("older"));
        report.Check(FillTheDisk().empty(), "the disk did not fill");
        report.FailsWith([] { SaveQuestion(Here(), PlainQuestion("newer"), kIgnoreWarning); }, 101,
                         "overflow save");
        report.Check(ReadFile("~CREATOR.QDX") == QuestionFile("older"), "the fallback changed");
        // The four are the register, a.txt, the fallback and the filler.
        report.Check(FolderEntries().size() == 4, "the failed save left a file behind");
        return report.Text();
    }));
}

TEST_F(SaveFaultsTest, AFullDiskKeepsTheOldListAndSummary) {
    EXPECT_CHILD_PASSED(OnATinyDisk([] {
        TReport report;
        WriteFile("FileList.Qdx", "a.txt\r\n");
        WriteFile("a.txt", "");
        WriteFile("SO.Qdx", "old list");
        WriteFile("Po.Qdx", "old summary");
        report.Check(FillTheDisk().empty(), "the disk did not fill");
        report.FailsWith([] { Synchronize(Here(), kIgnoreCount); }, 101, "synchronising");
        // The old list survives only if the new one is written completely before it takes the
        // name.
        report.Check(ReadFile("SO.Qdx") == "old list", "the list changed");
        report.Check(ReadFile("Po.Qdx") == "old summary", "the summary changed");
        // The register, a.txt, the list, the summary and the filler make five.
        report.Check(FolderEntries().size() == 5, "the failed synchronisation left a file");
        std::filesystem::remove("filler");
        Synchronize(Here(), kIgnoreCount);
        report.Check(ReadFile("SO.Qdx") == "a.txt\r\n", "the list was not written with room");
        return report.Text();
    }));
}

TEST_F(SaveFaultsTest, AnUnreadableRegisterIsDenied) {
    WriteFile("FileList.Qdx", "a.txt\r\n");
    ASSERT_EQ(::chmod("FileList.Qdx", 0), 0);
    // The folder is open to everyone, so the denial can only come from the register itself.
    ASSERT_EQ(::chmod(".", 0777), 0);
    EXPECT_CHILD_PASSED(test::RunInChild([] {
        // Permission bits do not stop root, so the child gives up its privileges first; the parent
        // keeps its own for cleaning up.
        if (std::string why = test::DropToNobody(); !why.empty()) {
            return why;
        }
        TReport report;
        report.FailsWith([] { FindFreeFileName(Here()); }, 5, "search");
        report.FailsWith([] { Synchronize(Here(), kIgnoreCount); }, 5, "synchronising");
        return report.Text();
    }));
    EXPECT_EQ(FolderEntries(), std::set<std::string>{"FileList.Qdx"});
}

TEST_F(SaveFaultsTest, AReadOnlyWorkingFolderIsDenied) {
    WriteFile("FileList.Qdx", "a.txt\r\n");
    // The folder can still be read and entered, so the register opens and the failure comes from
    // creating a file.
    ASSERT_EQ(::chmod(".", 0555), 0);
    EXPECT_CHILD_PASSED(test::RunInChild([] {
        if (std::string why = test::DropToNobody(); !why.empty()) {
            return why;
        }
        TReport report;
        report.FailsWith([] { SaveQuestion(Here(), PlainQuestion("Q"), kIgnoreWarning); }, 5,
                         "save");
        report.FailsWith([] { Synchronize(Here(), kIgnoreCount); }, 5, "synchronising");
        return report.Text();
    }));
    EXPECT_EQ(FolderEntries(), std::set<std::string>{"FileList.Qdx"});
}

// Starts a child that saves `text` and reports when it starts and when the save is done.
struct TSavingChild {
    pid_t pid = -1;
    int progress = -1;  // reads 's' when the save starts, 'd' when it is done
};

// The child writes one byte before the save and one after it, and the parent gets the reading end.
// The parent closes its copy of the writing end, so a child that dies gives an end of file instead
// of a read that blocks forever. The child leaves through _exit, which skips the exit handlers and
// buffered output it inherited from the test program. If no pipe can be made, both members stay
// -1.
TSavingChild StartSaving(const std::string& text) {
    int channel[2];
    if (::pipe(channel) != 0) {
        return {};
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(channel[0]);
        (void)!::write(channel[1], "s", 1);
        try {
            SaveQuestion(Here(), PlainQuestion(text), kIgnoreWarning);
        } catch (...) {
            ::_exit(1);
        }
        (void)!::write(channel[1], "d", 1);
        ::_exit(0);
    }
    ::close(channel[1]);
    return {pid, channel[0]};
}

// Blocks until the child reports; 0 means that the pipe ended without a further mark.
char NextProgress(const TSavingChild& child) {
    char mark = 0;
    return ::read(child.progress, &mark, 1) == 1 ? mark : 0;
}

// Closes the pipe and reaps the child, so it may be called only once for each child.
int WaitForStatus(const TSavingChild& child) {
    ::close(child.progress);
    int status = 0;
    ::waitpid(child.pid, &status, 0);
    return status;
}

// Waits until the folder holds more than the register: the save has started writing.
std::chrono::steady_clock::time_point WaitUntilWritingStarts() {
    // The register alone makes one entry and the file being written makes two, so nothing else may
    // be in the folder when this is called.
    while (FolderEntries().size() < 2) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return std::chrono::steady_clock::now();
}

TEST_F(SaveFaultsTest, AKilledSaveLeavesTheWholeQuestionOrNone) {
    WriteFile("FileList.Qdx", "a.txt\r\n");
    // 64 MiB keep the writing going long enough for the kills to land inside it.
    const std::string text(64 * 1024 * 1024, 'q');
    const std::string expected = QuestionFile(text);

    // One save left alone tells how long writing takes here.
    TSavingChild timed = StartSaving(text);
    ASSERT_EQ(NextProgress(timed), 's');
    const auto writing = WaitUntilWritingStarts();
    // This read blocks until the save is done, so the time taken on the next line covers the whole
    // writing and placing.
    ASSERT_EQ(NextProgress(timed), 'd');
    const auto writeTime = std::chrono::steady_clock::now() - writing;
    ASSERT_EQ(WaitForStatus(timed), 0);
    // Comparing inside ASSERT_TRUE keeps gtest from printing 64 MiB when the contents differ.
    ASSERT_TRUE(ReadFile("a.txt") == expected);
    // The register has just this one name, so it must be free again or the next save would go to
    // the fallback file.
    std::filesystem::remove("a.txt");

    // Then kills at points spread over the writing: each leaves the whole question or none.
    int killedBeforePlacing = 0;
    for (const int percent : {0, 15, 30, 45, 60, 75, 90, 110}) {
        TSavingChild child = StartSaving(text);
        ASSERT_EQ(NextProgress(child), 's');
        WaitUntilWritingStarts();
        // If writing took 200 ms, 45 percent kills after 90 ms; 110 percent aims past the end,
        // where the whole file should be in place.
        std::this_thread::sleep_for(writeTime * percent / 100);
        ::kill(child.pid, SIGKILL);
        const int status = WaitForStatus(child);
        // The save may finish before the signal arrives, so a normal exit with status 0 is
        // accepted as well.
        ASSERT_TRUE(WIFSIGNALED(status) || WEXITSTATUS(status) == 0) << "the save failed";

        const std::optional<std::string> saved = ReadFile("a.txt");
        if (saved) {
            // The size is checked apart from the bytes because it gives a short, readable message
            // for a file cut off midway.
            EXPECT_EQ(saved->size(), expected.size()) << "killed at " << percent << "%";
            EXPECT_TRUE(*saved == expected) << "killed at " << percent << "%";
            std::filesystem::remove("a.txt");
        } else {
            ++killedBeforePlacing;
        }
        // A killed save may leave its hidden temporary file; the game never reads it.
        for (const std::string& entry : FolderEntries()) {
            // A leftover would also count as a second entry, and WaitUntilWritingStarts would
            // return before the next save had written anything.
            if (entry.starts_with(".")) {
                std::filesystem::remove(entry);
            }
        }
    }
    // With no kill ever landing before the file was placed, nothing was tried.
    EXPECT_GT(killedBeforePlacing, 0);
}

TEST_F(SaveFaultsTest, AKilledSynchronisationLeavesTheOldFilesOrWholeNewOnes) {
    // This many names stretch the synchronisation enough for kills to land at different stages of
    // it.
    constexpr int kNames = 50'000;
    std::string registerBytes;
    std::string newList;
    for (int i = 0; i < kNames; ++i) {
        const std::string name = "q" + std::to_string(i) + ".txt";
        registerBytes += name + "\r\n";
        newList += name + "\r\n";
        // Every name gets an empty file, so the new list must repeat the register line for line.
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        ::close(fd);
    }
    WriteFile("FileList.Qdx", registerBytes);
    const auto restoreOldFiles = [] {
        WriteFile("SO.Qdx", "old list");
        WriteFile("Po.Qdx", "old summary");
    };
    const auto synchronize = []() -> std::string {
        Synchronize(Here(), kIgnoreCount);
        return "";
    };

    restoreOldFiles();
    const auto started = std::chrono::steady_clock::now();
    // The measured time includes starting the child, as do the pauses before the kills below.
    EXPECT_CHILD_PASSED(test::RunInChild(synchronize));
    const auto synchronizeTime = std::chrono::steady_clock::now() - started;
    ASSERT_TRUE(ReadFile("SO.Qdx") == newList);

    int killedBeforeTheList = 0;
    for (const int percent : {5, 20, 35, 50, 65, 80, 95, 110}) {
        // A round that finished leaves new files behind; without the old ones back, the next round
        // could not tell whether its own run had written them.
        restoreOldFiles();
        const test::TChild child = test::StartChild(synchronize);
        std::this_thread::sleep_for(synchronizeTime * percent / 100);
        ::kill(child.pid, SIGKILL);
        test::WaitForChild(child);

        const std::optional<std::string> list = ReadFile("SO.Qdx");
        const std::optional<std::string> summary = ReadFile("Po.Qdx");
        // Both names must exist at every moment: a new file replaces the old one without a gap
        // between them.
        ASSERT_TRUE(list && summary);
        EXPECT_TRUE(*list == "old list" || *list == newList) << "killed at " << percent << "%";
        // The summary ends with the time it was made, so it cannot be compared whole. Its
        // beginning with the count of 50000 and its closing words together show that it was not
        // cut short.
        EXPECT_TRUE(*summary == "old summary" || (summary->starts_with("10\r\n50000\r\n") &&
                                                  summary->ends_with(" hodin. ---\r\n")))
            << "killed at " << percent << "%: " << *summary;
        killedBeforeTheList += *list == "old list" ? 1 : 0;
    }
    // If each kill came after the list was placed, the loop would have shown nothing about an
    // interrupted run.
    EXPECT_GT(killedBeforeTheList, 0) << "no kill landed before the list was in place";
}

}  // namespace
}  // namespace tarnel
