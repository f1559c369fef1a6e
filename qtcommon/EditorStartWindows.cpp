// Starting the editor on Windows, where a program cannot become another: the launcher starts
// the editor in the set's folder and ends. The installer puts the click beside the programs.
#include <windows.h>

#include <string>

#include "EditorStart.h"
#include "LongPaths.h"
#include "ProgramFolder.h"
#include "WideText.h"

namespace tarnel {

namespace {

// The system's text for its last error.
std::string LastErrorText() {
    wchar_t* text = nullptr;
    ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, ::GetLastError(), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string utf8 = text != nullptr ? Utf8Of(text) : "neznámá chyba";
    ::LocalFree(text);
    while (!utf8.empty() && (utf8.back() == '\n' || utf8.back() == '\r' || utf8.back() == '.')) {
        utf8.pop_back();
    }
    return utf8;
}

// Without the click the editor still works; only Save and Clear report the missing sound.
void BringClick() {
    if (::GetFileAttributesW(L"Click.wav") != INVALID_FILE_ATTRIBUTES) {
        return;
    }
    ::CopyFileW((ProgramFolder() / L"Click.wav").c_str(), L"Click.wav", TRUE);
}

}  // namespace

std::string WhyFolderCannotBeEntered(const std::string& folder) {
    const std::string systemText = LastErrorText();
    const std::size_t length = FullPathLength(WidePathOf(folder));
    if (length > kLongestWorkingFolder) {
        return "cesta ke složce má " + std::to_string(length) +
               " znaků, a Windows pracuje jen ve složkách s cestou nejvýš " +
               std::to_string(kLongestWorkingFolder) +
               " znaků, dokud správce nezapne dlouhé cesty (zásada LongPathsEnabled). Zkraťte "
               "názvy složek nebo sadu přesuňte blíž ke kořeni disku (" +
               systemText + ")";
    }
    return systemText;
}

std::optional<std::string> StartEditorIn(const std::string& folder) {
    if (!::SetCurrentDirectoryW(WidePathOf(folder).c_str())) {
        return "složku „" + folder + "“ nelze otevřít: " + WhyFolderCannotBeEntered(folder);
    }
    BringClick();
    // The folder just entered, by its full path, as the author will find it again.
    RememberQuestionSet(Utf8Of(FullPathOf(L".")));
    const std::string editor = SiblingProgram("tarnel-editor");
    std::wstring commandLine = L"\"" + WideOf(editor) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &startup, &started)) {
        return "editor „" + editor + "“ nelze spustit: " + LastErrorText();
    }
    ::CloseHandle(started.hThread);
    ::CloseHandle(started.hProcess);
    return std::nullopt;
}

std::string SiblingProgram(const char* name) {
    return Utf8Of(ProgramFolder().wstring()) + "\\" + name + ".exe";
}

}  // namespace tarnel
