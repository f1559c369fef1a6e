// Running pdftotext on a PDF held in memory.
#include "PdfText.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "ProgramRun.h"
#include "TempFolder.h"

namespace tarnel::test {

namespace {

// Reads PDFs back by running poppler's two programs on a copy written to the working folder.
// PdfText has pdftotext write a text file and returns its contents, and PdfPages cuts that text
// into pages. PdfPageCount takes its number from what pdfinfo prints instead.
constexpr const char* kPdfToText = "/usr/bin/pdftotext";
constexpr const char* kPdfInfo = "/usr/bin/pdfinfo";

}  // namespace

bool HasPdfToText() {
    return RunProgram(kPdfToText, {"-v"}).status == 0;
}

std::string PdfText(const std::string& pdf, TPdfTextLayout layout) {
    WriteFile("shown.pdf", pdf);
    // Only what stands on an A4 page is printed: text off its edges is not read.
    std::vector<std::string> arguments = {"-x",  "0",  "-y",  "0",         "-W",
                                          "595", "-H", "842", "shown.pdf", "shown.txt"};
    if (layout == TPdfTextLayout::AsPrinted) {
        // Put in front because options must come before the two file names.
        arguments.insert(arguments.begin(), "-layout");
    }
    const TProgramRun run = RunProgram(kPdfToText, arguments);
    EXPECT_EQ(run.status, 0) << run.err;
    return ReadFile("shown.txt").value_or("");
}

std::vector<std::string> PdfPages(const std::string& pdf, TPdfTextLayout layout) {
    std::vector<std::string> pages;
    const std::string text = PdfText(pdf, layout);
    for (std::size_t start = 0; start < text.size();) {
        // The cap stops the loop after a last page without a form feed, where npos + 1 would wrap
        // to 0. "a\fb" gives "a" and "b"; "a\f" gives just "a".
        const std::size_t end = std::min(text.find('\f', start), text.size());
        pages.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pages;
}

std::size_t PdfPageCount(const std::string& pdf) {
    WriteFile("counted.pdf", pdf);
    const TProgramRun run = RunProgram(kPdfInfo, {"counted.pdf"});
    EXPECT_EQ(run.status, 0) << run.err;
    const std::size_t line = run.out.find("\nPages:");
    if (line == std::string::npos) {
        ADD_FAILURE() << "pdfinfo names no pages: " << run.out;
        return 0;
    }
    // Skips the 7 characters of "\nPages:"; stoul passes over the blanks and stops after the
    // digits.
    return std::stoul(run.out.substr(line + 7));
}

}  // namespace tarnel::test
