// The shared parts of tarnel-register's commands.
#include "CommandLine.h"

#include <iostream>

#include "Cp1250.h"
#include "FileRegister.h"
#include "IoFailure.h"
#include "System.h"
#include "WorkingFolder.h"

namespace register_tool {

int Fail(const std::string& message, int status) {
    std::cerr << kProgram << ": " << message << '\n';
    return status;
}

std::string Quoted(std::string_view text) {
    return "„" + std::string(text) + "“";
}

std::string RegisterPath() {
    const std::string folder = tarnel::TWorkingFolder().Path();
    return Utf8OfPath(PathOfUtf8(folder.empty() ? "." : folder) / tarnel::kRegisterName);
}

std::string Shown(const std::string& name) {
    return name.empty() ? "(prázdný řádek)" : tarnel::Cp1250ToUtf8(name);
}

std::string FromStartingFolder(const std::string& path, const std::string& start) {
    return PathOfUtf8(path).is_absolute() ? path : Utf8OfPath(PathOfUtf8(start) / PathOfUtf8(path));
}

void EnterFolder(const std::string& folder, bool forWriting) {
    switch (EnterSystemFolder(folder, forWriting)) {
        case TFolderEntry::Entered:
            return;
        case TFolderEntry::Missing:
            throw TUsageError{"složka " + Quoted(folder) + " neexistuje"};
        case TFolderEntry::NotEnterable:
            throw TUsageError{"do složky " + Quoted(folder) + " nelze vstoupit"};
        case TFolderEntry::TooLong:
            throw TUsageError{"do složky " + Quoted(folder) +
                              " nelze vstoupit: Windows pracuje jen ve složkách s cestou nejvýš "
                              "258 znaků, dokud správce nezapne dlouhé cesty (zásada "
                              "LongPathsEnabled)"};
        case TFolderEntry::NotWritable:
            throw TUsageError{"do složky " + Quoted(folder) + " nelze zapisovat"};
    }
}

tarnel::TRegisterContents ReadRegister() {
    try {
        return tarnel::ReadRegister();
    } catch (const tarnel::TIoFailure& failure) {
        throw TUsageError{"rejstřík " + Quoted(RegisterPath()) +
                          " nelze přečíst: " + failure.Message()};
    }
}

}  // namespace register_tool
