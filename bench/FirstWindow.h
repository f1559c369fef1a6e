// Starting a program and waiting for its first window to be mapped on the X display.
#pragma once

#include <X11/Xlib.h>
#include <sys/types.h>

namespace tarnel::bench {

struct TStartedProgram {
    pid_t pid = -1;
    Window window = 0;
    // From the start to the window being mapped.
    double milliseconds = 0;
};

// Starts `program` in `folder` (the current folder when null) and waits for the first window
// mapped on `display`, whose root window the caller watches (SubstructureNotifyMask). The editor
// `withoutDictionary` is started with TARNEL_DICTIONARY naming no dictionary.
TStartedProgram StartAndWaitForWindow(Display* display, const char* program,
                                      const char* folder = nullptr, bool withoutDictionary = false);

}  // namespace tarnel::bench
