// The walk for a free name.
#include "FileRegister.h"

#include "RegisterWalk.h"

namespace tarnel {

std::optional<std::string> FindFreeFileName() {
    TRegisterWalk walk(TExistenceTest::TAbsentNames::Confirm);
    while (walk.Next()) {
        if (!walk.Exists()) {
            walk.Close();
            return walk.TakeName();
        }
    }
    walk.Close();
    return std::nullopt;
}

}  // namespace tarnel
