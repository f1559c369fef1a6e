// Starting the editor in a question set's folder: the part of the launcher that needs no window.
#pragma once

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
// remembers the folder as the last question set, and replaces this process with the editor.
// Returns only when that fails, with the reason for the author.
std::string StartEditorIn(const std::string& folder);

// The program beside this one (the editor, tarnel-register), as the package installs them.
std::string SiblingProgram(const char* name);

}  // namespace tarnel
