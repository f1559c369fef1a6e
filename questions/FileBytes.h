// A whole file's bytes, for the small files the programs read whole: a register before it is
// enlarged, a question file before it is corrected.
#pragma once

#include <string>

#include "NativeHandle.h"
#include "SetFolder.h"

namespace tarnel {

// The bytes of the set's file at `path`. Throws TIoFailure when it cannot be opened or read.
std::string ReadFileBytes(const TSetFolder& set, const std::string& path);
// The bytes of a file the author chose, by its full path (OpenForReading).
std::string ReadFileBytes(const std::string& path);

// The bytes from an open file up to the end of the file.
std::string ReadAllBytes(TNativeHandle file);

}  // namespace tarnel
