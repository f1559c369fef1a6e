// The start and the first MapNotify.
#include "FirstWindow.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>

namespace tarnel::bench {

TStartedProgram StartAndWaitForWindow(Display* display, const char* program, const char* folder,
                                      bool withoutDictionary) {
    // Windows mapped before, by an earlier run, are not this program's.
    XSync(display, True);
    const auto started = std::chrono::steady_clock::now();
    TStartedProgram start;
    start.pid = ::fork();
    if (start.pid == 0) {
        if (folder != nullptr && ::chdir(folder) != 0) {
            ::_exit(126);
        }
        if (withoutDictionary) {
            ::setenv("TARNEL_DICTIONARY", "/nonexistent/cs_CZ.aff", 1);
        }
        ::execl(program, program, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MapNotify) {
            start.window = event.xmap.window;
            break;
        }
    }
    start.milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
            .count();
    return start;
}

}  // namespace tarnel::bench
