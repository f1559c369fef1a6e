// A printed test's text, as poppler's pdftotext reads it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tarnel::test {

// True where pdftotext can be run (scripts/deps installs poppler-utils).
bool HasPdfToText();

// How pdftotext arranges the text: in reading order, a column after a column, or as the page
// shows it, text side by side on one line.
enum class TPdfTextLayout { ReadingOrder, AsPrinted };

// The PDF's text as pdftotext lays it out, a form feed after each page; only what stands on
// the A4 page, as a printer prints it. It goes through two
// files in the working folder; a failure is a failure of the test.
std::string PdfText(const std::string& pdf, TPdfTextLayout layout = TPdfTextLayout::ReadingOrder);

// The same a page at a time.
std::vector<std::string> PdfPages(const std::string& pdf,
                                  TPdfTextLayout layout = TPdfTextLayout::ReadingOrder);

// The number of pages, as pdfinfo counts them.
std::size_t PdfPageCount(const std::string& pdf);

}  // namespace tarnel::test
