// Correcting a saved question in place, and giving the question waiting in the fallback file a
// register name.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "Failure.h"
#include "Question.h"
#include "SetFolder.h"

namespace tarnel {

// The file changed on disk since it was read (another author on a share, the editor saving a
// question there): nothing was written.
class TChangedOnDisk : public TFailure {
public:
    TChangedOnDisk();
};

// A question file as the correction dialog starts from it: its bytes, which CorrectQuestion
// compares against, and the question they hold.
struct TQuestionToCorrect {
    std::string bytes;
    TQuestion question;
};

// Reads the question file of the register name `name` (Windows-1250) for correcting. Throws
// TIoFailure when it cannot be read.
TQuestionToCorrect ReadQuestionToCorrect(const TSetFolder& set, std::string_view name);

// Replaces the question file of the register name `name` (Windows-1250) with `corrected`, in one
// step, keeping its permission bits, provided it still holds `bytesAsRead`. Throws
// TChangedOnDisk when it does not, TIoFailure when it cannot be written (a read-only file is
// not replaced); the file is left as it was either way.
void CorrectQuestion(const TSetFolder& set, std::string_view name, const std::string& bytesAsRead,
                     const TQuestion& corrected);

// Deletes the question file of the register name `name` for good (where there is no trash to
// move it to). Throws TIoFailure when it cannot.
void RemoveQuestionFile(const TSetFolder& set, std::string_view name);

// Saves the bytes of "~CREATOR.QDX" under the first free register name that can hold a question
// (FindUsableFreeName), as a save takes a name,
// then removes the fallback file, unless another overflow has replaced it meanwhile. Returns the
// name; nullopt when every register name is taken, and nothing changes then.
std::optional<std::string> MoveWaitingQuestion(const TSetFolder& set);

}  // namespace tarnel
