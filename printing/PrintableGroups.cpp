// Shuffling the groups of a printed test, the same on every platform for a seed.
#include "PrintableGroups.h"

#include <algorithm>
#include <random>

namespace tarnel {

namespace {

// A number below `bound` from the generator. The modulo's bias is far below what a printed
// test could show; unlike std::uniform_int_distribution, it is the same on every platform, so a
// seed prints the same groups everywhere.
std::size_t Below(std::mt19937& generator, std::size_t bound) {
    return static_cast<std::size_t>(generator()) % bound;
}

template <typename T>
void Shuffle(std::vector<T>& items, std::mt19937& generator) {
    for (std::size_t i = items.size(); i > 1; --i) {
        std::swap(items[i - 1], items[Below(generator, i)]);
    }
}

}  // namespace

std::vector<std::vector<TQuestion>> PrintedGroups(const std::vector<TOutgoingQuestion>& questions,
                                                  std::size_t variants, std::uint32_t seed) {
    std::vector<std::vector<TQuestion>> groups;
    std::mt19937 generator(seed);
    for (std::size_t group = 0; group < std::max<std::size_t>(variants, 1); ++group) {
        std::vector<TQuestion> printed;
        for (const TOutgoingQuestion& question : questions) {
            printed.push_back(question.question);
        }
        if (variants > 1) {
            Shuffle(printed, generator);
            for (TQuestion& question : printed) {
                std::vector<std::string> answers;
                for (const std::string* answer : question.Answers()) {
                    answers.push_back(*answer);
                }
                std::vector<int> order = {1, 2, 3, 4};
                Shuffle(order, generator);
                const auto places = question.Answers();
                for (std::size_t place = 0; place < order.size(); ++place) {
                    *places[place] = answers[static_cast<std::size_t>(order[place] - 1)];
                }
                question.Correct = static_cast<int>(std::ranges::find(order, question.Correct) -
                                                    order.begin() + 1);
            }
        }
        groups.push_back(std::move(printed));
    }
    return groups;
}

std::uint32_t NewSeed() {
    return std::random_device()() % 1'000'000;
}

std::string TestTitle(const TPrintDetails& details) {
    return details.title.empty() ? "Test" : details.title;
}

std::string NameLine() {
    return "Jméno: ______________________________   Třída: ________   Datum: ____________";
}

std::string KeyEntry(std::size_t number, const TQuestion& question) {
    return std::to_string(number) + ". " + AnswerLetter(question.Correct);
}

std::string GroupName(std::size_t group) {
    return std::string("Skupina ") + static_cast<char>('A' + group);
}

std::string KeyTitle(std::size_t groups, std::size_t group) {
    return groups > 1 ? "Klíč správných odpovědí – " + GroupName(group)
                      : std::string("Klíč správných odpovědí");
}

std::string SeedNote(std::size_t groups, std::uint32_t seed) {
    if (groups <= 1) {
        return {};
    }
    return "Číslo rozložení skupin: " + std::to_string(seed) +
           " (stejné skupiny vytiskne znovu volba --variants " + std::to_string(groups) +
           " --seed " + std::to_string(seed) + ")";
}

}  // namespace tarnel
