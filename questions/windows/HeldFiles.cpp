#include "HeldFiles.h"

namespace tarnel {

namespace {

constexpr int kRetries = 10;
constexpr DWORD kPauseStepMs = 25;

bool MayBeHeld(DWORD error) {
    return error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION ||
           error == ERROR_LOCK_VIOLATION;
}

}  // namespace

bool TryWhileHeld(const std::function<bool()>& attempt) {
    for (int retry = 1;; ++retry) {
        if (attempt()) {
            return true;
        }
        const DWORD error = ::GetLastError();
        if (!MayBeHeld(error) || retry > kRetries) {
            ::SetLastError(error);
            return false;
        }
        ::Sleep(kPauseStepMs * static_cast<DWORD>(retry));
    }
}

}  // namespace tarnel
