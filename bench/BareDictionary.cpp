// bare-dictionary: Hunspell holding the Czech dictionary in a program of its own, with nothing
// else, the floor of what the editor's spelling may cost in memory. Prints its peak resident
// size before and after opening the dictionary, in kilobytes, and the opening's time in
// milliseconds, on one line.
#include <hunspell.hxx>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "SpellingFiles.h"

namespace {

double PeakKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("VmHWM:")) {
            return std::atof(line.c_str() + 6);
        }
    }
    return 0;
}

}  // namespace

int main() {
    const tarnel::TSpellingFiles files = tarnel::SpellingFiles();
    const double before = PeakKilobytes();
    const auto started = std::chrono::steady_clock::now();
    const auto hunspell =
        std::make_unique<Hunspell>(files.affixFile.c_str(), files.wordFile.c_str());
    const double milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
            .count();
    // One word looked up, as the editor looks up the words typed.
    if (hunspell->spell(std::string("pavouk")) == 0) {
        std::fprintf(stderr, "bare-dictionary: the dictionary does not know \"pavouk\"\n");
        return 1;
    }
    std::printf("%.0f %.0f %.1f\n", before, PeakKilobytes(), milliseconds);
    return 0;
}
