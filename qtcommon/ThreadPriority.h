// Work the user does not wait for runs below the window's thread.
#pragma once

namespace tarnel {

// Lowers the calling thread's priority, and only its own: it still runs when a core is free,
// and gives way to the window's thread when none is.
void LowerThisThreadsPriority();

}  // namespace tarnel
