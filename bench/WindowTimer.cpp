// window-timer [--without-dictionary] RUNS EDITOR [NAMES]: Save and End through the real editor,
// in a folder whose register has NAMES names (200,000 by default) with a question file behind
// all but the last ten, against the lstat floors of the same work. Each run starts the editor,
// clicks "Uložit" and times until the question file is there, then clicks "Konec programu" and
// times until the program has ended. Prints the medians as two rows of the benchmark table. With
// --without-dictionary each run also starts the editor without its dictionary
// (TARNEL_DICTIONARY naming none), for two more rows.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "BenchFolder.h"
#include "FirstWindow.h"
#include "Floors.h"

namespace tarnel::bench {
namespace {

using TClock = std::chrono::steady_clock;

constexpr int kFreeNames = 10;
// Where the form places "Uložit" and "Konec programu": their middles, in the window. (Alt+U
// would show the button pressed for a tenth of a second before it acts, as Qt does for every
// mnemonic; a click acts on its release.)
constexpr int kButtonsX = 210 + 301 / 2;
constexpr int kSaveButtonY = 234 + 91 / 2;
constexpr int kEndButtonY = 336 + 25 / 2;
const std::string kQuestion =
    "Vytvoreno programem Editor otazek v1.1\r\n1\r\na\r\n\r\n\r\n\r\n\r\n0\r\n\r\n";

double MillisecondsSince(TClock::time_point start) {
    return std::chrono::duration<double, std::milli>(TClock::now() - start).count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void Press(Display* display, KeySym symbol, bool down) {
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, symbol), down ? True : False, 0);
}

void Click(Display* display) {
    XTestFakeButtonEvent(display, 1, True, 0);
    XTestFakeButtonEvent(display, 1, False, 0);
    XSync(display, False);
}

void MovePointerInto(Display* display, Window window, int x, int y) {
    int rootX = 0;
    int rootY = 0;
    Window child = 0;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), x, y, &rootX, &rootY,
                          &child);
    XTestFakeMotionEvent(display, -1, rootX, rootY, 0);
    XSync(display, False);
}

bool Exists(const std::string& name) {
    struct stat entry {};
    return ::lstat(name.c_str(), &entry) == 0;
}

// A tenth of a millisecond more, or the end of the benchmark after ten seconds.
void WaitOrFail(TClock::time_point started, const char* failure) {
    if (MillisecondsSince(started) > 10'000) {
        std::fprintf(stderr, "window-timer: %s\n", failure);
        std::exit(1);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(100));
}

struct TRun {
    double save = 0;
    double end = 0;
};

TRun RunOnce(Display* display, const char* editor, const std::string& folder,
             const std::string& freeName, bool withoutDictionary) {
    const TStartedProgram program =
        StartAndWaitForWindow(display, editor, folder.c_str(), withoutDictionary);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // painted and idle
    // No window manager gives it the focus: the keys go to the window that has it.
    XSetInputFocus(display, program.window, RevertToParent, CurrentTime);
    MovePointerInto(display, program.window, kButtonsX, 40);
    // An author types the question before saving it: the first key press sets up the keyboard's
    // handling (compose tables and the like), which is no part of saving.
    Press(display, XK_a, true);
    Press(display, XK_a, false);
    XSync(display, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    TRun run;
    // Save: a click on its button, until the question file is in place.
    MovePointerInto(display, program.window, kButtonsX, kSaveButtonY);
    auto started = TClock::now();
    Click(display);
    while (!Exists(freeName)) {
        WaitOrFail(started, "the question file was not saved");
    }
    run.save = MillisecondsSince(started);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // the click has sounded
    // End: a click on its button, until the program has ended: End writes the list and the
    // summary, and whatever the program does before it ends is End's time too.
    MovePointerInto(display, program.window, kButtonsX, kEndButtonY);
    started = TClock::now();
    Click(display);
    for (bool gone = false; !gone;) {
        while (!gone && XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            gone = (event.type == UnmapNotify && event.xunmap.window == program.window) ||
                   (event.type == DestroyNotify && event.xdestroywindow.window == program.window);
        }
        if (!gone) {
            WaitOrFail(started, "the editor's window did not close (a message box in the way?)");
        }
    }
    int status = 0;
    while (::waitpid(program.pid, &status, WNOHANG) == 0) {
        WaitOrFail(started, "the editor did not end");
    }
    run.end = MillisecondsSince(started);
    std::filesystem::remove(freeName);
    return run;
}

void PrintRow(const char* name, int names, double time, double floor) {
    std::printf("%-24s %8d %8.2f ms %8.2f ms %5.2fx\n", name, names, time, floor, time / floor);
}

}  // namespace
}  // namespace tarnel::bench

int main(int argc, char* argv[]) {
    using namespace tarnel::bench;
    const bool withoutDictionary = argc > 1 && std::string(argv[1]) == "--without-dictionary";
    if (withoutDictionary) {
        --argc;
        ++argv;
    }
    if (argc < 3) {
        std::fprintf(stderr, "usage: window-timer [--without-dictionary] RUNS EDITOR [NAMES]\n");
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    const char* editor = argv[2];
    const int names = argc > 3 ? std::atoi(argv[3]) : 200'000;
    Display* display = XOpenDisplay(nullptr);
    int event = 0;
    int error = 0;
    int major = 0;
    int minor = 0;
    if (display == nullptr || !XTestQueryExtension(display, &event, &error, &major, &minor)) {
        std::fprintf(stderr, "window-timer: no X display with the XTEST extension\n");
        return 1;
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);

    const std::string folder = RegisterFolder(names - kFreeNames, kFreeNames);
    // The editor plays the click from the working folder.
    std::filesystem::copy_file(TARNEL_CLICK_SOUND, folder + "/Click.wav",
                               std::filesystem::copy_options::skip_existing);
    const std::vector<std::string> walked = RegisterNames(names - kFreeNames + 1);
    const std::vector<std::string> whole = RegisterNames(names);
    const std::vector<std::string> taken = RegisterNames(names - kFreeNames);
    const std::string freeName = folder + "/" + walked.back();
    std::vector<double> saves;
    std::vector<double> ends;
    std::vector<double> savesWithout;
    std::vector<double> endsWithout;
    std::vector<double> saveFloors;
    std::vector<double> endFloors;
    for (int run = 0; run < runs; ++run) {
        const TRun timed = RunOnce(display, editor, folder, freeName, false);
        saves.push_back(timed.save);
        ends.push_back(timed.end);
        if (withoutDictionary) {
            const TRun without = RunOnce(display, editor, folder, freeName, true);
            savesWithout.push_back(without.save);
            endsWithout.push_back(without.end);
        }
        // The floors, in the same folder: the lstats of the walk and the writes.
        const std::filesystem::path previous = std::filesystem::current_path();
        std::filesystem::current_path(folder);
        auto started = TClock::now();
        LstatEach(walked);
        WriteAndSync(walked.back().c_str(), kQuestion);
        saveFloors.push_back(MillisecondsSince(started));
        started = TClock::now();
        LstatEach(whole);
        std::vector<std::string> listed = taken;
        listed.push_back(walked.back());
        WriteListAndSummary(listed);
        ListFolder();
        endFloors.push_back(MillisecondsSince(started));
        std::filesystem::remove(walked.back());
        std::filesystem::current_path(previous);
    }
    PrintRow("window.Save", names, Median(saves), Median(saveFloors));
    PrintRow("window.End", names, Median(ends), Median(endFloors));
    if (withoutDictionary) {
        PrintRow("window.Save.nodictionary", names, Median(savesWithout), Median(saveFloors));
        PrintRow("window.End.nodictionary", names, Median(endsWithout), Median(endFloors));
    }
    XCloseDisplay(display);
    return 0;
}
