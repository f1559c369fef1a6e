// The walk for a free name.
#include "FileRegister.h"

#include "FileNames.h"
#include "RegisterWalk.h"

namespace tarnel {

namespace {

// The first name with no file behind it that `usable` takes.
template <typename TUsable>
std::optional<std::string> FindFirstFree(TUsable usable) {
    TRegisterWalk walk(TExistenceTest::TAbsentNames::Confirm);
    while (walk.Next()) {
        if (!walk.Exists() && usable(walk.Name())) {
            walk.Close();
            return walk.TakeName();
        }
    }
    walk.Close();
    return std::nullopt;
}

}  // namespace

std::optional<std::string> FindFreeFileName() {
    return FindFirstFree([](const std::string&) { return true; });
}

std::optional<std::string> FindUsableFreeName() {
    return FindFirstFree([](const std::string& name) { return CanHoldAQuestion(name); });
}

}  // namespace tarnel
