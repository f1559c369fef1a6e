// Starting the editor on Linux: the launcher enters the folder and becomes the editor (exec),
// so the desktop sees one program start.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "EditorStart.h"
#include "ProgramFolder.h"

namespace tarnel {

namespace {

void BringClick() {
    struct stat entry {};
    if (::lstat("Click.wav", &entry) == 0 || ::access(".", W_OK) != 0) {
        return;
    }
    // Without the click the editor still works; only Save and Clear report the missing sound.
    std::error_code ignored;
    std::filesystem::copy_file(ProgramFolder() / "../share/tarnel-editor/Click.wav", "Click.wav",
                               ignored);
}

}  // namespace

std::string WhyFolderCannotBeEntered(const std::string& /*folder*/) {
    return std::strerror(errno);
}

std::optional<std::string> StartEditorIn(const std::string& folder) {
    if (::chdir(folder.c_str()) != 0) {
        return "složku „" + folder + "“ nelze otevřít: " + WhyFolderCannotBeEntered(folder);
    }
    BringClick();
    std::error_code unnamed;
    RememberQuestionSet(std::filesystem::current_path(unnamed).string());
    const std::string editor = SiblingProgram("tarnel-editor");
    char* const arguments[] = {const_cast<char*>("tarnel-editor"), nullptr};
    ::execv(editor.c_str(), arguments);
    return "editor „" + editor + "“ nelze spustit: " + std::strerror(errno);
}

std::string SiblingProgram(const char* name) {
    return (ProgramFolder() / name).string();
}

}  // namespace tarnel
