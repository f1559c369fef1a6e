// Entering the folder, the click, the remembered folder and the exec.
#include "EditorStart.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QSettings>
#include <QString>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace tarnel {

namespace {

constexpr const char* kLastQuestionSetKey = "LastQuestionSet";

std::filesystem::path ProgramFolder() {
    std::error_code unknown;
    return std::filesystem::read_symlink("/proc/self/exe", unknown).parent_path();
}

// Kept in ~/.config/tarnel/tarnel-editor-open.conf (or under $XDG_CONFIG_HOME).
QSettings Settings() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("tarnel"),
                     QStringLiteral("tarnel-editor-open"));
}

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

std::string QuestionSetFolder(const std::string& registerOrFolder) {
    const std::filesystem::path path(registerOrFolder);
    std::error_code unreadable;
    if (std::filesystem::is_directory(path, unreadable)) {
        return path.string();
    }
    const std::filesystem::path folder = path.parent_path();
    return folder.empty() ? "." : folder.string();
}

std::string LastQuestionSet() {
    return Settings().value(kLastQuestionSetKey).toString().toStdString();
}

void RememberQuestionSet(const std::string& folder) {
    QSettings settings = Settings();
    settings.setValue(kLastQuestionSetKey, QString::fromStdString(folder));
    settings.sync();
}

std::string StartEditorIn(const std::string& folder) {
    if (::chdir(folder.c_str()) != 0) {
        return "složku „" + folder + "“ nelze otevřít: " + std::strerror(errno);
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
