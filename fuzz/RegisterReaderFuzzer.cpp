// Fuzzes the register reader: any bytes as "FileList.Qdx" read to the same names as the plain
// model of the rules, and the walk always ends.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "FileRegister.h"
#include "FuzzFolder.h"
#include "RegisterModel.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    tarnel::fuzz::TFuzzFolder folder;
    std::ofstream(tarnel::kRegisterName, std::ios::binary) << bytes;

    tarnel::TFileRegister fileRegister;
    fileRegister.Open(tarnel::TSetFolder("."));
    std::vector<std::string> names;
    do {
        names.push_back(fileRegister.ReadName());
        if (names.size() > size + 1) {
            __builtin_trap();  // the walk does not end
        }
    } while (!fileRegister.AtEnd());
    fileRegister.Close();

    if (names != tarnel::fuzz::ModelNames(bytes)) {
        __builtin_trap();
    }
    return 0;
}
