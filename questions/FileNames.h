// Register names as the file system sees them, and the existence test every walk uses.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "SetFolder.h"

namespace tarnel {

// A name can be a file's name when it is not empty and holds no control character (a byte
// below 32), as on the platform the game runs on.
bool IsValidFileName(std::string_view name);

// The file-system path of a register name (Windows-1250 bytes): the name in UTF-8.
// Throws the "Invalid filename" failure for a name that cannot be a file's name.
std::string PathOfName(std::string_view name);

// True when a path stays inside the folder it is taken in, by its letters alone: it is not
// absolute and has no ".." component. (A subfolder that is a symbolic link is found out only
// when the path is opened.)
bool StaysInFolder(std::string_view path);

// A register name a question can be saved under: a valid file name that stays in the set's
// folder. The set's check counts only these as free, and the import and the move of the
// waiting question take only these.
bool CanHoldAQuestion(std::string_view name);

// A name split around the number that ends it before its extension: "q0100.txt" is "q", "0100"
// and ".txt", "otazka7" is "otazka", "7" and "". Register names run through such numbers.
struct TNumberedName {
    std::string_view prefix;
    std::string_view digits;  // at least one
    std::string_view extension;
};
std::optional<TNumberedName> SplitNumberedName(std::string_view name);

// A name exists when the set's folder holds something under it that is not a folder. A symbolic
// link to a folder counts as a folder; every other link, a dangling one too, counts as a file.
// Empty and invalid names never exist.
bool NameExists(const TSetFolder& set, std::string_view name);

// Whether the set's folder holds a folder, or a symbolic link to one, under the name now.
bool NameHoldsFolder(const TSetFolder& set, std::string_view name);

}  // namespace tarnel
