// The walk for a free name.
#include "FileRegister.h"

#include "FileNames.h"
#include "RegisterWalk.h"

namespace tarnel {

namespace {

// The first name with no file behind it that `usable` takes.
template <typename TUsable>
std::optional<std::string> FindFirstFree(const TSetFolder& set, TUsable usable) {
    TRegisterWalk walk(set, TExistenceTest::TAbsentNames::Confirm);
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

std::optional<std::string> FindFreeFileName(const TSetFolder& set) {
    return FindFirstFree(set, [](const std::string&) { return true; });
}

std::optional<std::string> FindUsableFreeName(const TSetFolder& set) {
    return FindFirstFree(set, [](const std::string& name) { return CanHoldAQuestion(name); });
}

}  // namespace tarnel
