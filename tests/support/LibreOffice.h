// LibreOffice opening what the tests write, headless, with a profile of the test's own.
#pragma once

#include <filesystem>
#include <string>

namespace tarnel::test {

// True where soffice can be run (scripts/deps installs libreoffice-writer-nogui).
bool HasLibreOffice();

// Converts `file` of the working folder to `format` ("pdf", "odt", "docx") as Writer saves it,
// with its profile in `profile`; the converted file's bytes. A failure is a failure of the test.
std::string ConvertedByLibreOffice(const std::string& file, const std::string& format,
                                   const std::filesystem::path& profile);

}  // namespace tarnel::test
