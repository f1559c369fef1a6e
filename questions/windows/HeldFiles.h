// Another program may hold a file for a moment: an antivirus scan, the search indexer, the game
// reading the list. Windows then refuses a replace with ERROR_ACCESS_DENIED, an open with
// ERROR_SHARING_VIOLATION and a locked range with ERROR_LOCK_VIOLATION, where a moment later
// the same call goes through.
#pragma once

#include <windows.h>

#include <functional>

namespace tarnel {

// Calls `attempt` (a Windows call that sets the last error when it returns false) until it
// succeeds or fails for another reason, pausing longer each time, about 1.4 s in all: SQLite's
// os_win.c waits so (10 tries, 25 ms × n between them). On failure the last error is the last
// attempt's.
bool TryWhileHeld(const std::function<bool()>& attempt);

}  // namespace tarnel
