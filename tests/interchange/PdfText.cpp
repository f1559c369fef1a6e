// Running pdftotext on a PDF held in memory.
#include "PdfText.h"

#include <gtest/gtest.h>

#include "ProgramRun.h"
#include "TempFolder.h"

namespace tarnel::test {

namespace {

constexpr const char* kPdfToText = "/usr/bin/pdftotext";

}  // namespace

bool HasPdfToText() {
    return RunProgram(kPdfToText, {"-v"}).status == 0;
}

std::string PdfText(const std::string& pdf) {
    WriteFile("shown.pdf", pdf);
    const TProgramRun run = RunProgram(kPdfToText, {"shown.pdf", "shown.txt"});
    EXPECT_EQ(run.status, 0) << run.err;
    return ReadFile("shown.txt").value_or("");
}

}  // namespace tarnel::test
