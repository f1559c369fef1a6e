// Windows sets a thread's priority relative to its process's class.
#include "ThreadPriority.h"

#include <windows.h>

namespace tarnel {

void LowerThisThreadsPriority() {
    // A thread that cannot be lowered runs as it is; nothing depends on its priority.
    (void)::SetThreadPriority(::GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL);
}

}  // namespace tarnel
