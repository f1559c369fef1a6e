// A file another program holds for a moment is waited for; one held for long fails as before,
// with nothing changed and no temporary file left. The holder is a small program of the tests'
// own (hold-file), as the game or an antivirus scan would be.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <set>
#include <string>

#include "FileSystem.h"
#include "IoFailureAssertions.h"
#include "SaveFile.h"
#include "TempFolder.h"
#include "WideText.h"

namespace tarnel {
namespace {

using test::FolderEntries;
using test::Here;
using test::ReadFile;
using test::TTempFolderTest;
using test::WriteFile;

// Starts hold-file on `name` and returns once the file is held; ends it with the object.
// hold-file says "held" on its output once it holds the file: a probe of the file's state
// would race it (an open probe makes hold-file's exclusive open fail), and a probe starved on a
// busy machine could miss a hold of a second.
class THeldFile {
public:
    THeldFile(const std::string& name, int milliseconds) {
        SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
        HANDLE readEnd = nullptr;
        HANDLE writeEnd = nullptr;
        if (!::CreatePipe(&readEnd, &writeEnd, &inherited, 0)) {
            ADD_FAILURE() << "no pipe: " << ::GetLastError();
            return;
        }
        ::SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
        std::wstring command = L"\"" + WideOf(TARNEL_HOLD_FILE) + L"\" \"" + WideOf(name) + L"\" " +
                               std::to_wstring(milliseconds);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdOutput = writeEnd;
        startup.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
        PROCESS_INFORMATION started{};
        const BOOL ran = ::CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0,
                                          nullptr, nullptr, &startup, &started);
        const DWORD error = ::GetLastError();
        // Only hold-file writes to the pipe now: its end closes the pipe.
        ::CloseHandle(writeEnd);
        if (!ran) {
            ::CloseHandle(readEnd);
            ADD_FAILURE() << "hold-file did not start: " << error;
            return;
        }
        ::CloseHandle(started.hThread);
        m_process = started.hProcess;
        std::string said;
        char buffer[64];
        DWORD read = 0;
        while (said.find('\n') == std::string::npos &&
               ::ReadFile(readEnd, buffer, sizeof buffer, &read, nullptr) && read > 0) {
            said.append(buffer, read);
        }
        ::CloseHandle(readEnd);
        if (!said.starts_with("held")) {
            ADD_FAILURE() << "hold-file never held " << name << " (it said: " << said << ")";
        }
    }
    ~THeldFile() {
        if (m_process != nullptr) {
            ::TerminateProcess(m_process, 0);
            ::WaitForSingleObject(m_process, INFINITE);
            ::CloseHandle(m_process);
        }
    }
    THeldFile(const THeldFile&) = delete;
    THeldFile& operator=(const THeldFile&) = delete;

private:
    HANDLE m_process = nullptr;
};

void Replace(const std::string& name, const std::string& bytes) {
    TSaveFile file(Here(), name, TSaveFile::TPlacement::Replace);
    file.Write(bytes);
    file.Commit();
}

TEST_F(TTempFolderTest, AFileHeldForAMomentIsReplacedOnceLetGo) {
    WriteFile("SO.Qdx", "old list");
    {
        const THeldFile held("SO.Qdx", 1000);
        Replace("SO.Qdx", "new list");
    }
    EXPECT_EQ(ReadFile("SO.Qdx"), "new list");
    EXPECT_EQ(FolderEntries(), std::set<std::string>{"SO.Qdx"});
}

TEST_F(TTempFolderTest, AFileHeldForLongFailsAsBeforeWithNothingChanged) {
    WriteFile("SO.Qdx", "old list");
    {
        const THeldFile held("SO.Qdx", 20000);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_IO_FAILURE(Replace("SO.Qdx", "new list"), 5, "File access denied");
        // It waited before it gave up.
        EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
    }
    EXPECT_EQ(ReadFile("SO.Qdx"), "old list");
    EXPECT_EQ(FolderEntries(), std::set<std::string>{"SO.Qdx"});
    // Once let go, the same write goes through.
    Replace("SO.Qdx", "new list");
    EXPECT_EQ(ReadFile("SO.Qdx"), "new list");
}

TEST_F(TTempFolderTest, AFileHeldForAMomentIsRemovedOnceLetGo) {
    WriteFile("q1.txt", "question");
    {
        const THeldFile held("q1.txt", 1000);
        EXPECT_TRUE(RemoveFile(Here(), "q1.txt"));
    }
    EXPECT_TRUE(FolderEntries().empty());
}

}  // namespace
}  // namespace tarnel
