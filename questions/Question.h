// One question as the author entered it, and saving it under the next free register name.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "SetFolder.h"

namespace tarnel {

inline constexpr const char* kFallbackName = "~CREATOR.QDX";
// The first line of every question file the editor writes.
inline constexpr const char* kQuestionHeader = "Vytvoreno programem Editor otazek v1.1";

// Texts are Windows-1250 bytes exactly as entered: single-line, any length, possibly empty.
struct TQuestion {
    std::string Text;
    std::string Answer1;
    std::string Answer2;
    std::string Answer3;
    std::string Answer4;
    int Correct = 1;  // the number of the correct answer, 1 to 4
    std::string Author;

    // The four answers in their order: the one way the programs go through them.
    std::array<const std::string*, 4> Answers() const {
        return {&Answer1, &Answer2, &Answer3, &Answer4};
    }
    std::array<std::string*, 4> Answers() { return {&Answer1, &Answer2, &Answer3, &Answer4}; }
    const std::string& RightAnswer() const { return *Answers()[Correct - 1]; }
};

// The letter the programs show for the answer `number` (1 to 4): 'A' to 'D'.
constexpr char AnswerLetter(int number) {
    return static_cast<char>('A' + number - 1);
}

// Shows a text (UTF-8) to the author and returns once they have acknowledged it.
using TWarn = std::function<void(const std::string& text)>;

// The warning shown when every register name is taken.
extern const char* const kRegisterExhaustedWarning;

// The nine lines of a question file, each ended by CR LF.
std::string QuestionFileContents(const TQuestion& question);

// Which free name a question goes to: the first one, as the editor's Save searches
// (FindFreeFileName), or the first one that can hold a question (FindUsableFreeName), as the
// import and the move of the waiting question take them.
enum class TFreeName { First, FirstUsable };

// Saves `contents` as the file of the register name `name`, provided it holds nothing: the file
// appears complete or not at all. False when another editor took the name meanwhile; throws
// TIoFailure ("Access denied") where something other than a file (a folder) holds it.
bool SaveUnderNameIfFree(const TSetFolder& set, const std::string& name,
                         const std::string& contents);

// Saves `contents` under the first free register name, and returns that name; nullopt when the
// register is exhausted, and nothing is written then. The file appears complete or not at all,
// and only under a name that is still free: when another editor takes the chosen name
// meanwhile, the search starts again.
std::optional<std::string> SaveUnderFreeName(const TSetFolder& set, const std::string& contents,
                                             TFreeName which = TFreeName::First);

// Saves the question under the first free register name and returns false. When the register is
// exhausted, calls `warn` first, saves to the fallback file "~CREATOR.QDX" and returns true
// (overflow). The file appears complete or not at all; when another editor takes the chosen
// name meanwhile, the search starts again.
bool SaveQuestion(const TSetFolder& set, const TQuestion& question, const TWarn& warn);

}  // namespace tarnel
