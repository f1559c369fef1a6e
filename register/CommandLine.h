// What every command of tarnel-register shares: its failures, how it names files and paths,
// and opening the set's folder.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "RegisterEnlargement.h"
#include "SetFolder.h"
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

// The set's register, as a full path for the author to find it.
std::string RegisterPath(const tarnel::TSetFolder& set);

// A register name (Windows-1250) as the author reads it.
std::string Shown(const std::string& name);

// Opens the set in `folder` (as the author gave it); with `forWriting`, also makes sure files can
// be made in it. A TUsageError says why it cannot.
tarnel::TSetFolder OpenSet(const std::string& folder, bool forWriting);

// The set's register; a TUsageError when it cannot be read.
tarnel::TRegisterContents ReadSetRegister(const tarnel::TSetFolder& set);

}  // namespace register_tool
