// Taking back a change made to the set's question files, and making it again: each step
// refuses, changing nothing, when a file is no longer as the change left it.
#pragma once

#include <string>
#include <string_view>

#include "SetFolder.h"

namespace tarnel {

// Replaces the question file of the register name `name` (Windows-1250) with `bytes`, keeping
// its permission bits, provided it still holds `bytesNow`. Throws TChangedOnDisk when it does
// not, TIoFailure when it cannot be written.
void ReplaceQuestionBytes(const TSetFolder& set, std::string_view name, const std::string& bytesNow,
                          const std::string& bytes);

// Saves `bytes` as the file of the register name `name`, which must hold nothing: false, and
// nothing written, when it does. Throws TIoFailure when it cannot be written.
bool PutQuestionBytes(const TSetFolder& set, std::string_view name, const std::string& bytes);

// Removes the file of the register name `name` provided it still holds `bytes`. Throws
// TChangedOnDisk when it does not, TIoFailure when it is gone or cannot be removed.
void RemoveUnchangedQuestion(const TSetFolder& set, std::string_view name,
                             const std::string& bytes);

// The question the move out of "~CREATOR.QDX" saved under `name` waits there again, provided
// its file still holds `bytes`; false, and nothing changed, when another question waits there
// by now. Throws TChangedOnDisk and TIoFailure as RemoveUnchangedQuestion does.
bool ReturnWaitingQuestion(const TSetFolder& set, std::string_view name, const std::string& bytes);

}  // namespace tarnel
