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
using test::ReadFile;
using test::TTempFolderTest;
using test::WriteFile;

// Starts hold-file on `name` and returns once the file is held; ends it with the object.
class THeldFile {
public:
    THeldFile(const std::string& name, int milliseconds) {
        std::wstring command = L"\"" + WideOf(TARNEL_HOLD_FILE) + L"\" \"" + WideOf(name) + L"\" " +
                               std::to_wstring(milliseconds);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION started{};
        if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                              &startup, &started)) {
            ADD_FAILURE() << "hold-file did not start: " << ::GetLastError();
            return;
        }
        ::CloseHandle(started.hThread);
        m_process = started.hProcess;
        const std::wstring path = WideOf(name);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < until) {
            const HANDLE probe = ::CreateFileW(
                path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
            if (probe == INVALID_HANDLE_VALUE && ::GetLastError() == ERROR_SHARING_VIOLATION) {
                return;
            }
            if (probe != INVALID_HANDLE_VALUE) {
                ::CloseHandle(probe);
            }
            ::Sleep(5);
        }
        ADD_FAILURE() << "hold-file never held " << name;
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
    TSaveFile file(name, TSaveFile::TPlacement::Replace);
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
        EXPECT_TRUE(RemoveFile("q1.txt"));
    }
    EXPECT_TRUE(FolderEntries().empty());
}

}  // namespace
}  // namespace tarnel
