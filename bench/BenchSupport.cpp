// The walks as they were before they could list the folder.
#include "BenchSupport.h"

#include <ctime>

#include "FileNames.h"
#include "FileRegister.h"
#include "SaveFile.h"
#include "Synchronize.h"
#include "TemporaryFiles.h"

namespace tarnel::bench {

std::optional<std::string> TodaysFindFreeFileName() {
    TFileRegister fileRegister;
    fileRegister.Open(Here());
    for (;;) {
        std::string name = fileRegister.ReadName();
        // The first name without a file ends the walk, so a free name behind 1000 taken ones costs
        // 1001 lookups.
        if (!NameExists(Here(), name)) {
            fileRegister.Close();
            return name;
        }
        // Asked only once the name just read proved taken, so a free last name is still returned.
        if (fileRegister.AtEnd()) {
            fileRegister.Close();
            return std::nullopt;
        }
    }
}

void TodaysSaveQuestion(const TQuestion& question) {
    const std::optional<std::string> name = TodaysFindFreeFileName();
    TSaveFile file(Here(), PathOfName(*name), TSaveFile::TPlacement::NewName);
    file.Write(QuestionFileContents(question));
    file.Commit();
}

void TodaysSynchronize() {
    TFileRegister fileRegister;
    fileRegister.Open(Here());
    TSaveFile list(Here(), kListName, TSaveFile::TPlacement::Replace);
    std::size_t count = 0;
    do {
        const std::string name = fileRegister.ReadName();
        // A name without a file is left out and the rest keep their order: three names with one
        // missing give two lines and a count of 2.
        if (NameExists(Here(), name)) {
            list.WriteLine(name);
            ++count;
        }
    } while (!fileRegister.AtEnd());
    fileRegister.Close();
    list.Commit();
    // One clock reading serves both the summary's local time and the removal of stale temporary
    // files.
    const std::time_t now = std::time(nullptr);
    std::tm moment{};
    ::localtime_r(&now, &moment);
    TSaveFile summary(Here(), kSummaryName, TSaveFile::TPlacement::Replace);
    summary.Write(SummaryContents(count, CurrentRegionalSettings(), moment));
    summary.Commit();
    RemoveStaleTemporaryFiles(Here(), now);
}

// The table divides a case's time by this counter: 5 ms over 1000 names shows as 5.00 us, and zero
// as "-".
void SetNames(benchmark::State& state, double names) {
    state.counters["names"] = names;
}

}  // namespace tarnel::bench
