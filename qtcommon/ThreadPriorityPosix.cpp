// Linux keeps a nice value per thread: the thread's own id names it alone.
#include "ThreadPriority.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>

namespace tarnel {

namespace {

// Below the window, yet well above what a busy machine's background work leaves it.
constexpr int kNicer = 5;

}  // namespace

void LowerThisThreadsPriority() {
    const auto thread = static_cast<id_t>(::gettid());
    errno = 0;
    const int nice = ::getpriority(PRIO_PROCESS, thread);
    if (errno == 0) {
        // A thread that cannot be lowered runs as it is; nothing depends on its priority.
        (void)::setpriority(PRIO_PROCESS, thread, nice + kNicer);
    }
}

}  // namespace tarnel
