// How the right answers of a set spread over the letters A to D, and evening them out: pupils
// learn that the right answer is mostly A, so the fewest questions are reordered, each keeping
// its text, its answers and which answer is right.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "Question.h"
#include "SetCheck.h"

namespace tarnel {

// How many of the set's questions have their right answer at A, B, C and D. Counted are the
// questions the game reads: every register file without damage, and the waiting question.
struct TAnswerSpread {
    std::array<std::size_t, 4> counts{};

    std::size_t Total() const;
};
TAnswerSpread SpreadOf(const TSetCheck& check);

// "Správné odpovědi: A 40 %, B 20 %, C 25 %, D 15 %" (UTF-8); empty for a set without questions.
std::string DescribeSpread(const TAnswerSpread& spread);
// The warning when one letter holds more than twice its share (more than half the questions):
// "správná je příliš často odpověď A (62 %)"; nullopt otherwise.
std::optional<std::string> SpreadWarning(const TAnswerSpread& spread);

// One question to reorder: its right answer moves from the letter `from` to `to` (1 to 4).
struct TAnswerMove {
    std::string name;  // the register name (Windows-1250)
    int from = 1;
    int to = 1;

    friend bool operator==(const TAnswerMove&, const TAnswerMove&) = default;
};

// The fewest moves after which the right answers differ by at most one between any two
// letters. Only questions whose file is exactly as the editor saves it are moved, so that a
// move changes nothing but the answers' order; where too few are, the spread gets as even as
// they allow. Empty for a set already even.
std::vector<TAnswerMove> PlanAnswerBalance(const TSetCheck& check);

// The question with its answers `question.Correct` and `to` swapped: the right answer, the same
// text, now stands at `to`.
TQuestion WithRightAnswerAt(TQuestion question, int to);

// A question reordered: its file's bytes before and after.
struct TBalancedQuestion {
    TAnswerMove move;
    std::string before;
    std::string after;
};

struct TBalanceResult {
    std::vector<TBalancedQuestion> moved;
    std::vector<TAnswerMove> changedMeanwhile;  // the file changed since the check: left as it is
};

// Makes each planned move as a correction is saved: the file is replaced in one step, provided
// it still holds the question the check read. Then writes "SO.Qdx" and "Po.Qdx" anew, as End
// does, when any question moved. Throws TIoFailure when a file cannot be read or written; the
// moves made before it stay, each whole.
TBalanceResult BalanceAnswers(const TSetFolder& set, const std::vector<TAnswerMove>& moves);

}  // namespace tarnel
