// Counting the right answers' letters, and reordering the fewest questions to even them out.
#include "AnswerBalance.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include "QuestionCorrection.h"
#include "Synchronize.h"

namespace tarnel {

namespace {

constexpr int kLetters = 4;

// A file that a correction writes back as it was, apart from the answers' order: whole, as the
// editor saves it.
bool IsAsSaved(const TEntryCheck& entry) {
    return entry.file && entry.state == TEntryCheck::TState::Whole &&
           entry.file->header == kQuestionHeader;
}

}  // namespace

std::size_t TAnswerSpread::Total() const {
    return std::accumulate(counts.begin(), counts.end(), std::size_t{0});
}

TAnswerSpread SpreadOf(const TSetCheck& check) {
    TAnswerSpread spread;
    const auto count = [&spread](const TEntryCheck& entry) {
        if (HoldsQuestion(entry)) {
            ++spread.counts[static_cast<std::size_t>(entry.file->question.Correct - 1)];
        }
    };
    std::ranges::for_each(check.entries, count);
    if (check.fallback) {
        count(*check.fallback);
    }
    return spread;
}

std::string DescribeSpread(const TAnswerSpread& spread) {
    const std::size_t total = spread.Total();
    if (total == 0) {
        return {};
    }
    std::string described = "Správné odpovědi:";
    for (int letter = 1; letter <= kLetters; ++letter) {
        const std::size_t count = spread.counts[static_cast<std::size_t>(letter - 1)];
        described += (letter > 1 ? ", " : " ") + std::string(1, AnswerLetter(letter)) + " " +
                     std::to_string((count * 100 + total / 2) / total) + " %";
    }
    return described;
}

std::optional<std::string> SpreadWarning(const TAnswerSpread& spread) {
    const std::size_t total = spread.Total();
    for (int letter = 1; letter <= kLetters; ++letter) {
        const std::size_t count = spread.counts[static_cast<std::size_t>(letter - 1)];
        // More than twice a quarter: more than half of all.
        if (count * 2 > total && total >= 2) {
            return "správná je příliš často odpověď " + std::string(1, AnswerLetter(letter)) +
                   " (" + std::to_string((count * 100 + total / 2) / total) + " %)";
        }
    }
    return std::nullopt;
}

std::vector<TAnswerMove> PlanAnswerBalance(const TSetCheck& check) {
    const TAnswerSpread spread = SpreadOf(check);
    const std::size_t total = spread.Total();
    // The even counts: each letter a quarter, and the letters holding most keep one more each
    // where the total does not divide by four, which makes the fewest moves.
    std::array<int, kLetters> order = {1, 2, 3, 4};
    std::ranges::stable_sort(order, [&spread](int a, int b) {
        return spread.counts[static_cast<std::size_t>(a - 1)] >
               spread.counts[static_cast<std::size_t>(b - 1)];
    });
    std::array<std::size_t, kLetters> target{};
    for (std::size_t rank = 0; rank < order.size(); ++rank) {
        target[static_cast<std::size_t>(order[rank] - 1)] =
            total / kLetters + (rank < total % kLetters ? 1 : 0);
    }
    // Questions leave the letters above their count, the last in the register first.
    std::array<std::vector<std::string>, kLetters> movable;
    for (const TEntryCheck& entry : check.entries) {
        if (IsAsSaved(entry)) {
            movable[static_cast<std::size_t>(entry.file->question.Correct - 1)].push_back(
                entry.name);
        }
    }
    std::vector<TAnswerMove> moves;
    std::array<std::size_t, kLetters> counts = spread.counts;
    int to = 1;
    for (int from = 1; from <= kLetters; ++from) {
        const auto fromIndex = static_cast<std::size_t>(from - 1);
        while (counts[fromIndex] > target[fromIndex] && !movable[fromIndex].empty()) {
            while (to <= kLetters && counts[static_cast<std::size_t>(to - 1)] >=
                                         target[static_cast<std::size_t>(to - 1)]) {
                ++to;
            }
            if (to > kLetters) {
                return moves;
            }
            moves.push_back({movable[fromIndex].back(), from, to});
            movable[fromIndex].pop_back();
            --counts[fromIndex];
            ++counts[static_cast<std::size_t>(to - 1)];
        }
    }
    return moves;
}

TQuestion WithRightAnswerAt(TQuestion question, int to) {
    const auto answers = question.Answers();
    std::swap(*answers[static_cast<std::size_t>(question.Correct - 1)],
              *answers[static_cast<std::size_t>(to - 1)]);
    question.Correct = to;
    return question;
}

TBalanceResult BalanceAnswers(const TSetFolder& set, const std::vector<TAnswerMove>& moves) {
    TBalanceResult result;
    for (const TAnswerMove& move : moves) {
        const TQuestionToCorrect read = ReadQuestionToCorrect(set, move.name);
        try {
            if (read.question.Correct != move.from) {
                throw TChangedOnDisk();
            }
            const TQuestion moved = WithRightAnswerAt(read.question, move.to);
            CorrectQuestion(set, move.name, read.bytes, moved);
            result.moved.push_back({move, read.bytes, QuestionFileContents(moved)});
        } catch (const TChangedOnDisk&) {
            result.changedMeanwhile.push_back(move);
        }
    }
    if (!result.moved.empty()) {
        Synchronize(set, [](std::size_t) {});
    }
    return result;
}

}  // namespace tarnel
