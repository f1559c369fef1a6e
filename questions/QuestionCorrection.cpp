// The checked replacement of a question file, and the move out of the fallback file.
#include "QuestionCorrection.h"

#include <unistd.h>

#include <cerrno>

#include "FileBytes.h"
#include "FileNames.h"
#include "IoFailure.h"
#include "SaveFile.h"

namespace tarnel {

const char* TChangedOnDisk::what() const noexcept {
    return "Soubor s otázkou se mezitím na disku změnil.";
}

void CorrectQuestion(std::string_view name, const std::string& bytesAsRead,
                     const TQuestion& corrected) {
    const std::string path = PathOfName(name);
    TSaveFile file(path, TSaveFile::TPlacement::Replace);
    file.Write(QuestionFileContents(corrected));
    // Compared as late as can be: only a change in the moment before the rename goes unseen.
    if (ReadFileBytes(path) != bytesAsRead) {
        throw TChangedOnDisk();
    }
    file.Commit();
}

std::optional<std::string> MoveWaitingQuestion() {
    const std::string waiting = ReadFileBytes(kFallbackName);
    std::optional<std::string> name = SaveUnderFreeName(waiting);
    if (!name) {
        return std::nullopt;
    }
    // A question that overflowed meanwhile waits on: only the one that was moved goes. The
    // fallback file may be gone already, which is as good.
    if (ReadFileBytes(kFallbackName) == waiting && ::unlink(kFallbackName) != 0 &&
        errno != ENOENT) {
        ThrowIoFailureFromErrno();
    }
    return name;
}

}  // namespace tarnel
