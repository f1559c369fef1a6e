// Paths longer than MAX_PATH reach the wide calls with the "\\?\" prefix, made absolute as
// Windows would make them; shorter ones are left as they are.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "LongPaths.h"
#include "SaveFile.h"
#include "TempFolder.h"
#include "WideText.h"

namespace tarnel {
namespace {

using test::TTempFolderTest;

// A folder of the current one, nested until its absolute path is over 300 characters, made
// through the prefixed calls; returns its absolute path without the prefix.
std::wstring MakeLongFolder() {
    std::wstring folder(MAX_PATH, L'\0');
    folder.resize(::GetCurrentDirectoryW(MAX_PATH, folder.data()));
    while (folder.size() < 300) {
        folder += L"\\Přírodopis 6.B – pololetí";
        EXPECT_TRUE(::CreateDirectoryW((L"\\\\?\\" + folder).c_str(), nullptr)) << ::GetLastError();
    }
    return folder;
}

TEST_F(TTempFolderTest, ShortPathsStayAsTheyAre) {
    for (const wchar_t* path : {L"q1.txt", L"sada\\q1.txt", L"C:\\sada\\q1.txt", L"\\\\?\\C:\\a"}) {
        EXPECT_EQ(LongPathOf(path), path);
    }
}

TEST_F(TTempFolderTest, LongPathsGetThePrefixAndLoseWhatWindowsWouldDrop) {
    const std::wstring share = L"\\\\server\\share\\" + std::wstring(300, L'a') + L"\\q1.txt";
    EXPECT_EQ(LongPathOf(share),
              L"\\\\?\\UNC\\server\\share\\" + std::wstring(300, L'a') + L"\\q1.txt");
    const std::wstring drive = L"C:\\" + std::wstring(300, L'b') + L"\\sub\\..\\q1.txt. ";
    EXPECT_EQ(LongPathOf(drive), L"\\\\?\\C:\\" + std::wstring(300, L'b') + L"\\q1.txt");
}

TEST_F(TTempFolderTest, AFullPathIsCountedAsTheWorkingFolderWouldHoldIt) {
    std::wstring current(MAX_PATH, L'\0');
    current.resize(::GetCurrentDirectoryW(MAX_PATH, current.data()));
    EXPECT_EQ(FullPathLength(L"sada"), current.size() + 1 + 4);
    EXPECT_EQ(FullPathLength(L"sada\\..\\jiná\\."), current.size() + 1 + 4);
    const std::wstring longest = L"C:\\" + std::wstring(kLongestWorkingFolder - 3, L'a');
    EXPECT_EQ(FullPathLength(longest), kLongestWorkingFolder);
    EXPECT_EQ(FullPathLength(longest + L"b"), kLongestWorkingFolder + 1);
}

TEST_F(TTempFolderTest, AFileIsSavedInAFolderOfOver300Characters) {
    const std::wstring folder = MakeLongFolder();
    TSaveFile file(Utf8Of(folder), "q1.txt", TSaveFile::TPlacement::Replace);
    file.Write("question");
    EXPECT_TRUE(file.Commit());
    const std::wstring saved = L"\\\\?\\" + folder + L"\\q1.txt";
    EXPECT_NE(::GetFileAttributesW(saved.c_str()), INVALID_FILE_ATTRIBUTES);
    // Taken down through the prefixed calls too: the fixture's own clean-up cannot reach so far.
    ::DeleteFileW(saved.c_str());
    for (std::wstring part = folder; part.find(L"Přírodopis") != std::wstring::npos;
         part.resize(part.rfind(L'\\'))) {
        ::RemoveDirectoryW((L"\\\\?\\" + part).c_str());
    }
}

}  // namespace
}  // namespace tarnel
