// soffice --convert-to, into a folder of its own under the working folder.
#include "LibreOffice.h"

#include <gtest/gtest.h>

#include <optional>

#include "ProgramRun.h"
#include "TempFolder.h"

namespace tarnel::test {

namespace {

constexpr const char* kSoffice = "/usr/bin/soffice";

}  // namespace

bool HasLibreOffice() {
    return RunProgram(kSoffice, {"--version"}).status == 0;
}

std::string ConvertedByLibreOffice(const std::string& file, const std::string& format,
                                   const std::filesystem::path& profile) {
    const TProgramRun run = RunProgram(
        kSoffice, {"-env:UserInstallation=file://" + profile.string(), "--headless", "--norestore",
                   "--convert-to", format, "--outdir", "converted", file});
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string name = file.substr(0, file.rfind('.')) + "." + format;
    const std::optional<std::string> bytes = ReadFile("converted/" + name);
    EXPECT_TRUE(bytes) << "soffice wrote no " << name << ": " << run.out << run.err;
    return bytes.value_or("");
}

}  // namespace tarnel::test
