// A printed test's text, as poppler's pdftotext reads it.
#pragma once

#include <string>

namespace tarnel::test {

// True where pdftotext can be run (scripts/deps installs poppler-utils).
bool HasPdfToText();

// The PDF's text as pdftotext lays it out, a form feed after each page. It goes through two
// files in the working folder; a failure is a failure of the test.
std::string PdfText(const std::string& pdf);

}  // namespace tarnel::test
