// Starting the editor in a question set's folder: the part of the launcher that needs no window.
#pragma once

#include <optional>
#include <string>

namespace tarnel {

// The folder of a question set given as its register (or any file in it) or as the folder
// itself.
std::string QuestionSetFolder(const std::string& registerOrFolder);

// The last question set the launcher started the editor in, or the set window opened, or "" the
// first time.
std::string LastQuestionSet();
void RememberQuestionSet(const std::string& folder);

// Enters `folder`, puts the packaged click sound there when the folder has none and can take it,
// remembers the folder as the last question set, and starts the editor there: on Linux this
// process becomes the editor, on Windows the editor is started beside it. Returns the reason
// for the author when that fails; nothing once the editor runs beside this process.
std::optional<std::string> StartEditorIn(const std::string& folder);

// Why the system would not enter `folder`, in words for the author, right after it refused. On
// Windows a folder whose path is longer than a working folder's may be (258 characters without
// the LongPathsEnabled policy) is named as such.
std::string WhyFolderCannotBeEntered(const std::string& folder);

// The program beside this one (the editor, tarnel-register), as the package or the installer
// puts them.
std::string SiblingProgram(const char* name);

}  // namespace tarnel
