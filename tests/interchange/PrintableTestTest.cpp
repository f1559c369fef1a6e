// The printable test as a teacher prints it, read back with poppler's pdftotext and pdffonts:
// the set's name, every question numbered with its four lettered answers in Czech letters,
// page numbers, the key on a page of its own, and the font embedded.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "Cp1250.h"
#include "Interchange.h"
#include "ProgramRun.h"
#include "Question.h"
#include "SampleQuestions.h"
#include "TempFolder.h"

namespace tarnel {
namespace {

using test::ReadFile;
using test::RunProgram;
using test::TTempFolderTest;
using test::WriteFile;

class PrintableTestTest : public TTempFolderTest {
protected:
    void SetUp() override {
        TTempFolderTest::SetUp();
        if (RunProgram("/usr/bin/pdftotext", {"-v"}).status != 0) {
            GTEST_SKIP() << "pdftotext is missing (scripts/deps installs poppler-utils)";
        }
    }
    // The PDF's text, a page at a time, as pdftotext lays it out.
    std::vector<std::string> Pages(const std::string& pdf) {
        WriteFile("test.pdf", pdf);
        const test::TProgramRun run = RunProgram("/usr/bin/pdftotext", {"test.pdf", "test.txt"});
        EXPECT_EQ(run.status, 0) << run.err;
        std::vector<std::string> pages;
        std::string text = ReadFile("test.txt").value_or("");
        for (std::size_t start = 0; start < text.size();) {
            const std::size_t end = std::min(text.find('\f', start), text.size());
            pages.push_back(text.substr(start, end - start));
            start = end + 1;
        }
        return pages;
    }
};

TEST_F(PrintableTestTest, HoldsEveryQuestionItsLetteredAnswersPageNumbersAndTheKey) {
    std::vector<TOutgoingQuestion> questions;
    questions.push_back(
        {"q1.txt", test::CzechQuestion("Jakou barvu má zralý citron?",
                                       {"Žlutou", "Modrou", "Červenou", "Zelenou"}, 1)});
    // A long text wraps inside the page; many questions fill more than one page.
    questions.push_back(
        {"q2.txt",
         test::CzechQuestion("Která z těchto řek protéká Prahou, hlavním městem České republiky, a "
                             "vlévá se u Mělníka do Labe, které pak teče přes Německo do moře?",
                             {"Morava", "Vltava", "Odra", "Dyje"}, 2)});
    for (int i = 3; i <= 40; ++i) {
        questions.push_back({"q" + std::to_string(i) + ".txt",
                             test::CzechQuestion("Kolik je " + std::to_string(i) + " + 1?",
                                                 {"0", std::to_string(i + 1), "1", "ďábel"}, 2)});
    }
    TExportDetails details;
    details.title = "Přírodověda 5.B";
    const std::vector<std::string> pages = Pages(WriteQuestions(TFormat::Pdf, questions, details));
    ASSERT_GE(pages.size(), 3u);
    std::string all;
    for (const std::string& page : pages) {
        all += page;
    }
    EXPECT_EQ(pages.front().find("Přírodověda 5.B"), 0u) << pages.front();
    EXPECT_NE(all.find("1. Jakou barvu má zralý citron?"), std::string::npos);
    for (const char* answer : {"A) Žlutou", "B) Modrou", "C) Červenou", "D) Zelenou", "D) ďábel",
                               "40. Kolik je 40 + 1?", "B) 41"}) {
        EXPECT_NE(all.find(answer), std::string::npos) << answer;
    }
    EXPECT_NE(all.find("Mělníka"), std::string::npos);
    // The key on pages of its own, after the questions: one line a question.
    std::size_t keyPage = 0;
    while (keyPage < pages.size() &&
           pages[keyPage].find("Klíč správných odpovědí") == std::string::npos) {
        ++keyPage;
    }
    ASSERT_LT(keyPage, pages.size());
    EXPECT_EQ(pages[keyPage].find("Kolik je"), std::string::npos);
    std::string key;
    for (std::size_t page = keyPage; page < pages.size(); ++page) {
        key += pages[page];
    }
    EXPECT_NE(key.find("1. A\n"), std::string::npos) << key;
    EXPECT_NE(key.find("2. B\n"), std::string::npos) << key;
    EXPECT_NE(key.find("40. B\n"), std::string::npos) << key;
    for (std::size_t page = 0; page < pages.size(); ++page) {
        const std::string number =
            "Strana " + std::to_string(page + 1) + " z " + std::to_string(pages.size());
        EXPECT_NE(pages[page].find(number), std::string::npos) << number;
    }
    const test::TProgramRun fonts = RunProgram("/usr/bin/pdffonts", {"test.pdf"});
    // Each font's line: its name, type, encoding, then whether it is embedded.
    std::istringstream lines(fonts.out);
    std::size_t embedded = 0;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string name, type, encoding, emb;
        words >> name >> type >> encoding >> emb;
        if (name.find("LiberationSans") != std::string::npos) {
            EXPECT_EQ(emb, "yes") << line;
            ++embedded;
        }
    }
    EXPECT_EQ(embedded, 2u) << fonts.out;
}

TEST_F(PrintableTestTest, AMissingFontIsTheExportsFailure) {
    TExportDetails details;
    details.fontFolder = "/nonexistent";
    EXPECT_THROW(WriteQuestions(TFormat::Pdf, {}, details), std::runtime_error);
}

}  // namespace
}  // namespace tarnel
