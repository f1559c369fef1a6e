// startup-timer [--without-dictionary] [--bare-dictionary PROGRAM] RUNS EDITOR FLOOR...: starts
// the programs in turn, RUNS times each, on the X display of $DISPLAY, and measures from the
// start of each to its first window being mapped, and its peak resident size once idle (its
// dictionary open). Prints the medians as rows of the benchmark table: the editor against each
// floor. With --without-dictionary the editor is also started without its dictionary
// (TARNEL_DICTIONARY naming none), in the same runs, and has rows of its own. With
// --bare-dictionary the editor's memory is set against the form's and that of Hunspell holding
// the same dictionary in PROGRAM (bench/bare-dictionary), in a row of its own.
#include <X11/Xlib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "FirstWindow.h"

namespace {

struct TStart {
    double milliseconds = 0;
    double peakKilobytes = 0;
};

double PeakKilobytes(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("VmHWM:")) {
            return std::atof(line.c_str() + 6);
        }
    }
    return 0;
}

TStart StartOnce(Display* display, const char* program, bool withoutDictionary = false) {
    const tarnel::bench::TStartedProgram started =
        tarnel::bench::StartAndWaitForWindow(display, program, nullptr, withoutDictionary);
    TStart start;
    start.milliseconds = started.milliseconds;
    // Idle after the first paint, the dictionary opened after it.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    start.peakKilobytes = PeakKilobytes(started.pid);
    ::kill(started.pid, SIGTERM);
    ::waitpid(started.pid, nullptr, 0);
    return start;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct TBareDictionary {
    double beforeKilobytes = 0;
    double peakKilobytes = 0;
};

// Runs the bare dictionary program once and reads its line.
TBareDictionary RunBareDictionary(const char* program) {
    FILE* output = ::popen(program, "r");
    TBareDictionary bare;
    double milliseconds = 0;
    if (output == nullptr ||
        std::fscanf(output, "%lf %lf %lf", &bare.beforeKilobytes, &bare.peakKilobytes,
                    &milliseconds) != 3 ||
        ::pclose(output) != 0) {
        std::fprintf(stderr, "startup-timer: %s did not say its memory\n", program);
        std::exit(1);
    }
    return bare;
}

void PrintRow(const char* row, int runs, double time, double peak, double floorTime,
              double floorPeak, const char* floorName) {
    std::printf("%-24s %8d %8.2f ms %8.2f ms %5.2fx %-14s %5.1f MB %5.1f MB %.2fx\n", row, runs,
                time, floorTime, time / floorTime, floorName, peak / 1024, floorPeak / 1024,
                peak / floorPeak);
}

const char* NameOf(const char* path) {
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

}  // namespace

int main(int argc, char* argv[]) {
    bool withoutDictionary = false;
    const char* bareDictionary = nullptr;
    int first = 1;
    for (; first < argc && std::strncmp(argv[first], "--", 2) == 0; ++first) {
        if (std::strcmp(argv[first], "--without-dictionary") == 0) {
            withoutDictionary = true;
        } else if (std::strcmp(argv[first], "--bare-dictionary") == 0 && first + 1 < argc) {
            bareDictionary = argv[++first];
        } else {
            first = argc;
        }
    }
    if (argc - first < 3) {
        std::fprintf(stderr,
                     "usage: startup-timer [--without-dictionary] [--bare-dictionary PROGRAM] "
                     "RUNS EDITOR FLOOR...\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "startup-timer: no X display\n");
        return 1;
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);
    const int runs = std::atoi(argv[first]);
    const char* const* programs = argv + first + 1;
    const auto count = static_cast<std::size_t>(argc - first - 1);
    // The programs' figures, and the editor's without its dictionary last.
    std::vector<std::vector<double>> times(count + 1);
    std::vector<std::vector<double>> peaks(count + 1);
    std::vector<double> bareBefore;
    std::vector<double> barePeaks;
    for (int run = 0; run < runs; ++run) {
        for (std::size_t program = 0; program < count; ++program) {
            const TStart start = StartOnce(display, programs[program]);
            times[program].push_back(start.milliseconds);
            peaks[program].push_back(start.peakKilobytes);
        }
        if (withoutDictionary) {
            const TStart start = StartOnce(display, programs[0], true);
            times[count].push_back(start.milliseconds);
            peaks[count].push_back(start.peakKilobytes);
        }
        if (bareDictionary != nullptr) {
            const TBareDictionary bare = RunBareDictionary(bareDictionary);
            bareBefore.push_back(bare.beforeKilobytes);
            barePeaks.push_back(bare.peakKilobytes);
        }
    }
    // One row per floor: the editor against it, with its dictionary and without.
    for (std::size_t floor = 1; floor < count; ++floor) {
        const double floorTime = Median(times[floor]);
        const double floorPeak = Median(peaks[floor]);
        PrintRow("start-up", runs, Median(times[0]), Median(peaks[0]), floorTime, floorPeak,
                 NameOf(programs[floor]));
        if (withoutDictionary) {
            PrintRow("start-up.nodictionary", runs, Median(times[count]), Median(peaks[count]),
                     floorTime, floorPeak, NameOf(programs[floor]));
        }
    }
    if (bareDictionary != nullptr) {
        // The editor's memory against the form file's (the last floor) and Hunspell's in a
        // bare program; the dictionary's own is what opening it added there.
        const double editor = Median(peaks[0]) / 1024;
        const double form = Median(peaks[count - 1]) / 1024;
        const double bare = Median(barePeaks) / 1024;
        const double own = bare - Median(bareBefore) / 1024;
        std::printf(
            "%-24s %8d %5.1f MB against %s %.1f MB + bare dictionary %.1f MB = %.1f MB "
            "%.2fx; the dictionary's own %.1f MB: %.1f MB %.2fx\n",
            "memory", runs, editor, NameOf(programs[count - 1]), form, bare, form + bare,
            editor / (form + bare), own, form + own, editor / (form + own));
    }
    XCloseDisplay(display);
    return 0;
}
