// The printable test as a teacher prints it, read back with poppler's pdftotext and pdffonts:
// the set's name, every question numbered with its four lettered answers in Czech letters,
// page numbers, the key on a page of its own, and the font embedded.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Cp1250.h"
#include "Interchange.h"
#include "PdfText.h"
#include "ProgramRun.h"
#include "Question.h"
#include "SampleQuestions.h"
#include "TempFolder.h"

namespace tarnel {
namespace {

using test::RunProgram;
using test::TTempFolderTest;
using test::WriteFile;

class PrintableTestTest : public TTempFolderTest {
protected:
    void SetUp() override {
        TTempFolderTest::SetUp();
        if (!test::HasPdfToText()) {
            GTEST_SKIP() << "pdftotext is missing (scripts/deps installs poppler-utils)";
        }
    }
    // The PDF's text, a page at a time, as pdftotext lays it out.
    std::vector<std::string> Pages(const std::string& pdf) {
        std::vector<std::string> pages;
        const std::string text = test::PdfText(pdf);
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
    const std::string pdf = WriteQuestions(TFormat::Pdf, questions, details);
    const std::vector<std::string> pages = Pages(pdf);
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
    WriteFile("test.pdf", pdf);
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

// What one printed group holds: its questions in print order, each with its lettered
// answers, and its key's letters.
struct TPrintedGroup {
    std::vector<std::string> texts;
    std::vector<std::array<std::string, 4>> answers;
    std::vector<char> key;
};

// Reads the groups back from pdftotext's text: "Skupina X" starts a group's questions ("N. text"
// and "A) answer" lines), "Klíč správných odpovědí – Skupina X" its key ("N. L" lines).
std::map<char, TPrintedGroup> ReadGroups(const std::vector<std::string>& pages) {
    std::map<char, TPrintedGroup> groups;
    TPrintedGroup* group = nullptr;
    bool inKey = false;
    const std::regex question(R"(^(\d+)\. (.+)$)");
    const std::regex answer(R"(^([A-D])\) (.*)$)");
    const std::regex keyEntry(R"(^(\d+)\. ([A-D])$)");
    const std::string keyHeading = "Klíč správných odpovědí – Skupina ";
    for (const std::string& page : pages) {
        std::istringstream lines(page);
        for (std::string line; std::getline(lines, line);) {
            std::smatch match;
            if (line.size() == 9 && line.starts_with("Skupina ")) {
                group = &groups[line.back()];
                inKey = false;
            } else if (line.starts_with(keyHeading)) {
                group = &groups[line.back()];
                inKey = true;
            } else if (group == nullptr) {
                continue;
            } else if (inKey && std::regex_match(line, match, keyEntry)) {
                EXPECT_EQ(std::stoul(match[1]), group->key.size() + 1) << line;
                group->key.push_back(match[2].str()[0]);
            } else if (!inKey && std::regex_match(line, match, answer)) {
                group->answers.back()[static_cast<std::size_t>(match[1].str()[0] - 'A')] = match[2];
            } else if (!inKey && std::regex_match(line, match, question)) {
                EXPECT_EQ(std::stoul(match[1]), group->texts.size() + 1) << line;
                group->texts.push_back(match[2]);
                group->answers.emplace_back();
            }
        }
    }
    return groups;
}

// Two groups from one seed: each holds every question once, in an order of its own, with the
// same four answers shuffled; each key names the printed place of the right answer; the same
// seed prints the same test, another seed other groups.
TEST_F(PrintableTestTest, GroupsShuffleQuestionsAndAnswersAndTheirKeysFollow) {
    std::vector<TOutgoingQuestion> questions;
    std::map<std::string, std::pair<std::set<std::string>, std::string>> truth;
    for (int i = 1; i <= 12; ++i) {
        const std::string n = std::to_string(i);
        const std::vector<std::string> answers = {"první " + n, "druhá " + n, "třetí " + n,
                                                  "čtvrtá " + n};
        const int right = (i * 7) % 4 + 1;
        questions.push_back(
            {"q" + n + ".txt", test::CzechQuestion("Otázka číslo " + n + "?", answers, right)});
        truth["Otázka číslo " + n + "?"] = {{answers.begin(), answers.end()},
                                            answers[static_cast<std::size_t>(right - 1)]};
    }
    TExportDetails details;
    details.title = "Dějepis";
    details.variants = 2;
    details.seed = 7;
    const std::string pdf = WriteQuestions(TFormat::Pdf, questions, details);
    const std::vector<std::string> pages = Pages(pdf);
    std::string all;
    for (const std::string& page : pages) {
        all += page;
    }
    for (const char* text :
         {"Jméno", "Třída", "Datum",
          "Číslo rozložení skupin: 7 (stejné skupiny vytiskne znovu volba --variants 2 "
          "--seed 7)"}) {
        EXPECT_NE(all.find(text), std::string::npos) << text;
    }
    const std::map<char, TPrintedGroup> groups = ReadGroups(pages);
    ASSERT_EQ(groups.size(), 2u);
    for (const auto& [letter, group] : groups) {
        ASSERT_EQ(group.texts.size(), questions.size()) << letter;
        ASSERT_EQ(group.key.size(), questions.size()) << letter;
        EXPECT_EQ(std::set<std::string>(group.texts.begin(), group.texts.end()).size(),
                  questions.size());
        for (std::size_t i = 0; i < group.texts.size(); ++i) {
            const auto& [answers, right] = truth.at(group.texts[i]);
            EXPECT_EQ(std::set<std::string>(group.answers[i].begin(), group.answers[i].end()),
                      answers)
                << letter << " " << group.texts[i];
            EXPECT_EQ(group.answers[i][static_cast<std::size_t>(group.key[i] - 'A')], right)
                << letter << " " << group.texts[i];
        }
    }
    EXPECT_NE(groups.at('A').texts, groups.at('B').texts);

    EXPECT_EQ(WriteQuestions(TFormat::Pdf, questions, details), pdf);
    details.seed = 8;
    EXPECT_NE(ReadGroups(Pages(WriteQuestions(TFormat::Pdf, questions, details))).at('A').texts,
              groups.at('A').texts);
}

// One group prints the set as it is, with the name lines, and 60 answers' key fits one page.
TEST_F(PrintableTestTest, OneGroupKeepsTheSetsOrderAndItsKeyFitsOnePage) {
    std::vector<TOutgoingQuestion> questions;
    for (int i = 1; i <= 60; ++i) {
        questions.push_back({"q" + std::to_string(i) + ".txt",
                             test::CzechQuestion("Kolik je " + std::to_string(i) + " + 1?",
                                                 {"0", std::to_string(i + 1), "1", "2"}, 2)});
    }
    const std::vector<std::string> pages = Pages(WriteQuestions(TFormat::Pdf, questions, {}));
    EXPECT_NE(pages.front().find("Jméno"), std::string::npos);
    EXPECT_EQ(pages.front().find("Skupina"), std::string::npos);
    const std::string& key = pages.back();
    EXPECT_NE(key.find("Klíč správných odpovědí\n"), std::string::npos) << key;
    for (int i = 1; i <= 60; ++i) {
        EXPECT_NE(key.find(std::to_string(i) + ". B\n"), std::string::npos) << i;
    }
    EXPECT_EQ(pages[pages.size() - 2].find("Klíč"), std::string::npos);
}

TEST_F(PrintableTestTest, AMissingFontIsTheExportsFailure) {
    TExportDetails details;
    details.fontFolder = "/nonexistent";
    EXPECT_THROW(WriteQuestions(TFormat::Pdf, {}, details), std::runtime_error);
}

}  // namespace
}  // namespace tarnel
