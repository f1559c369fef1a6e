// startup-timer RUNS EDITOR FLOOR: starts the two programs in turn, RUNS times each, on the X
// display of $DISPLAY, and measures from the start of each to its first window being mapped,
// and its peak resident size once idle. Prints the medians as one row of the benchmark table.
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

TStart StartOnce(Display* display, const char* program) {
    const tarnel::bench::TStartedProgram started =
        tarnel::bench::StartAndWaitForWindow(display, program);
    TStart start;
    start.milliseconds = started.milliseconds;
    std::this_thread::sleep_for(std::chrono::seconds(1));  // idle after the first paint
    start.peakKilobytes = PeakKilobytes(started.pid);
    ::kill(started.pid, SIGTERM);
    ::waitpid(started.pid, nullptr, 0);
    return start;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: startup-timer RUNS EDITOR FLOOR...\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "startup-timer: no X display\n");
        return 1;
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);
    const int runs = std::atoi(argv[1]);
    const int programs = argc - 2;
    std::vector<std::vector<double>> times(static_cast<std::size_t>(programs));
    std::vector<std::vector<double>> peaks(static_cast<std::size_t>(programs));
    for (int run = 0; run < runs; ++run) {
        for (int program = 0; program < programs; ++program) {
            const TStart start = StartOnce(display, argv[2 + program]);
            times[static_cast<std::size_t>(program)].push_back(start.milliseconds);
            peaks[static_cast<std::size_t>(program)].push_back(start.peakKilobytes);
        }
    }
    const double editorTime = Median(times[0]);
    const double editorPeak = Median(peaks[0]);
    // One row per floor: the editor against it.
    for (int floor = 1; floor < programs; ++floor) {
        const char* name = std::strrchr(argv[2 + floor], '/');
        const double floorTime = Median(times[static_cast<std::size_t>(floor)]);
        const double floorPeak = Median(peaks[static_cast<std::size_t>(floor)]);
        std::printf("%-24s %8d %8.2f ms %8.2f ms %5.2fx %-14s %5.1f MB %5.1f MB %.2fx\n",
                    "start-up", runs, editorTime, floorTime, editorTime / floorTime,
                    name ? name + 1 : argv[2 + floor], editorPeak / 1024, floorPeak / 1024,
                    editorPeak / floorPeak);
    }
    XCloseDisplay(display);
    return 0;
}
