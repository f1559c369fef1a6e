// The walk for a free name.
#include "FileRegister.h"

#include "ExistenceTest.h"

namespace tarnel {

std::optional<std::string> FindFreeFileName() {
    TFileRegister fileRegister;
    fileRegister.Open();
    TExistenceTest existence(TExistenceTest::TAbsentNames::Confirm);
    for (;;) {
        std::string name = fileRegister.ReadName();
        if (!existence.Exists(name)) {
            fileRegister.Close();
            return name;
        }
        if (fileRegister.AtEnd()) {
            fileRegister.Close();
            return std::nullopt;
        }
    }
}

}  // namespace tarnel
