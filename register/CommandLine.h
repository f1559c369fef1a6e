// What every command of tarnel-register shares: its failures, how it names files and paths,
// and entering the set's folder.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "RegisterEnlargement.h"
#include "Utf8Paths.h"

namespace register_tool {

inline constexpr const char* kProgram = "tarnel-register";

// A wrong use or a failure: one line on standard error, exit status 1.
struct TUsageError {
    std::string message;
};

// The exit status of a failure no command foresaw (memory that ran out, a library's own error):
// the tool still says what happened, never ending without a word.
inline constexpr int kUnexpectedFailure = 2;

// Says `message` on standard error; returns `status`.
int Fail(const std::string& message, int status = 1);

// „text“
std::string Quoted(std::string_view text);

// Paths are UTF-8 here on every platform.
using tarnel::PathOfUtf8;
using tarnel::Utf8OfPath;

// The register of the working folder, as a full path for the author to find it.
std::string RegisterPath();

// A register name (Windows-1250) as the author reads it.
std::string Shown(const std::string& name);

// A path given before entering the set's folder, as the program sees it from there.
std::string FromStartingFolder(const std::string& path, const std::string& start);

// Makes `folder` the working folder; a TUsageError says why it cannot.
void EnterFolder(const std::string& folder, bool forWriting);

// The register in the working folder; a TUsageError when it cannot be read.
tarnel::TRegisterContents ReadRegister();

}  // namespace register_tool
