// tarnel-register: shows the register "FileList.Qdx" of a question set as the editor reads it,
// enlarges it, on Linux where the game's own register tool does not run, checks the set, and
// moves questions in and out of it. Here the command is chosen; each lives in its own file.
#include <iostream>
#include <new>
#include <string>

#include "Arguments.h"
#include "CommandLine.h"
#include "Commands.h"
#include "IoFailure.h"
#include "System.h"
#include "WorkingFolder.h"

using namespace register_tool;

int main(int argc, char* argv[]) {
    try {
        const TArguments arguments = ParseArguments(register_tool::Utf8Arguments(argc, argv));
        if (arguments.help) {
            std::cout << kUsage;
            return 0;
        }
        const std::string start = tarnel::TWorkingFolder().Path();
        if (arguments.otherSet) {
            // The files' folder is the set they come from.
            const std::string folder = SetOfFiles(arguments.files);
            EnterFolder(folder, true);
            return CopyToOtherSet(FromStartingFolder(*arguments.otherSet, start),
                                  *arguments.otherSet, NamesOfFiles(arguments.files),
                                  arguments.move, arguments.withDuplicates);
        }
        EnterFolder(arguments.folder, arguments.add.has_value() || arguments.import.has_value() ||
                                          arguments.balanceAnswers);
        if (arguments.check) {
            return CheckSet(arguments.folder, arguments.spelling);
        }
        if (arguments.balanceAnswers) {
            return BalanceAnswers(arguments.folder);
        }
        if (arguments.import) {
            return ImportFile(
                FromStartingFolder(*arguments.import, start), *arguments.import, *arguments.format,
                arguments.author,
                {.skipRefused = arguments.skipRefused, .skipDuplicates = arguments.skipDuplicates});
        }
        if (arguments.exportTo) {
            return ExportFile(
                FromStartingFolder(*arguments.exportTo, start), *arguments.format,
                {.title = arguments.title, .variants = arguments.variants, .seed = arguments.seed});
        }
        return arguments.add ? AddNames(*arguments.add) : ShowRegister(arguments.folder);
    } catch (const TUsageError& error) {
        return Fail(error.message);
    } catch (const tarnel::TIoFailure& failure) {
        return Fail(failure.Message());
    } catch (const std::bad_alloc&) {
        return Fail("nedostatek paměti", kUnexpectedFailure);
    } catch (const std::exception& other) {
        return Fail(other.what(), kUnexpectedFailure);
    } catch (...) {
        return Fail("neznámá chyba", kUnexpectedFailure);
    }
}
