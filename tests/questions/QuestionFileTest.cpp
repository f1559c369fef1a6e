// Reading a question file back: what the editor saved comes back field for field, and a damaged
// file reads as far as it goes, with what is wrong with it.
#include <gtest/gtest.h>

#include <string>

#include "Cp1250.h"
#include "IoFailureAssertions.h"
#include "Question.h"
#include "QuestionFile.h"
#include "SampleQuestions.h"
#include "TempFolder.h"

namespace tarnel {
namespace {

using test::Here;
using test::TTempFolderTest;
using test::WriteFile;

// Each test puts a file into a temporary folder, through SaveQuestion or as raw bytes, and reads
// it back with ReadQuestionFile. The result carries the question together with facts about the
// file itself: its header, zero line, line count and whether bytes follow the text. Damage is not
// an exception: fields that could not be read keep their defaults, and those facts tell the caller
// what is wrong. Only a failure to open the file is thrown.
const std::string kHeader = "Vytvoreno programem Editor otazek v1.1";

class QuestionFileTest : public TTempFolderTest {};

TEST_F(QuestionFileTest, WhatTheEditorSavedComesBackFieldForField) {
    TQuestion saved;
    // The spaces at both ends belong to the text, so a reader or writer that trimmed lines would
    // fail here.
    saved.Text = Utf8ToCp1250("  Které z těchto slov je „české“?  ");
    saved.Answer1 = Utf8ToCp1250("Žluťoučký");
    saved.Answer2 = "";
    // A single space must stay distinct from the empty answer before it.
    saved.Answer3 = " ";
    saved.Answer4 = Utf8ToCp1250("kůň úpěl");
    saved.Correct = 4;
    saved.Author = Utf8ToCp1250("Jiří Novák ");
    WriteFile("FileList.Qdx", "q1.txt\r\n");
    ASSERT_FALSE(SaveQuestion(Here(), saved, test::kIgnoreWarning));

    const TQuestionFile read = ReadQuestionFile(Here(), "q1.txt");
    EXPECT_EQ(read.question.Text, saved.Text);
    EXPECT_EQ(read.question.Answer1, saved.Answer1);
    EXPECT_EQ(read.question.Answer2, saved.Answer2);
    EXPECT_EQ(read.question.Answer3, saved.Answer3);
    EXPECT_EQ(read.question.Answer4, saved.Answer4);
    EXPECT_EQ(read.question.Correct, 4);
    EXPECT_EQ(read.question.Author, saved.Author);
    EXPECT_EQ(read.header, kHeader);
    EXPECT_EQ(read.zeroLine, "0");
    // Header, number of the correct answer, question, four answers, zero line and author make nine
    // lines.
    EXPECT_EQ(read.lineCount, 9u);
    EXPECT_FALSE(read.bytesAfterText);
    EXPECT_EQ(QuestionFileContents(read.question), QuestionFileContents(saved));
}

// One broken file and what must still be read from it; lineCount also counts a last line that has
// no line end.
struct TDamagedFile {
    const char* name;
    std::string bytes;
    std::size_t lineCount;
    bool bytesAfterText;
    std::string text;  // the question as far as it could be read
    std::string author;
    int correct;
};

// gtest finds this by its name and prints the row's name instead of the raw bytes.
void PrintTo(const TDamagedFile& row, std::ostream* out) {
    *out << row.name;
}

class DamagedFileTest : public TTempFolderTest,
                        public ::testing::WithParamInterface<TDamagedFile> {};

TEST_P(DamagedFileTest, ReadsAsFarAsItGoes) {
    WriteFile("q.txt", GetParam().bytes);
    const TQuestionFile read = ReadQuestionFile(Here(), "q.txt");
    EXPECT_EQ(read.lineCount, GetParam().lineCount);
    EXPECT_EQ(read.bytesAfterText, GetParam().bytesAfterText);
    EXPECT_EQ(read.question.Text, GetParam().text);
    EXPECT_EQ(read.question.Author, GetParam().author);
    EXPECT_EQ(read.question.Correct, GetParam().correct);
}

// Only CR LF ends a line, so the file with bare line feeds counts as one line and yields no
// question. A file cut after its third line still gives the number 3 and the text Q. A tenth line
// is counted but changes no field, and the number 5, with only four answers to choose from, reads
// as 1.
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedFileTest,
    ::testing::Values(
        TDamagedFile{"Empty", "", 0, false, "", "", 1},
        // A Linux editor's save: bare LF line ends, one line for the game.
        TDamagedFile{"BareLineFeeds", kHeader + "\n2\nQ\nA\nB\nC\nD\n0\nX\n", 1, false, "", "", 1},
        TDamagedFile{"CutAfterTheQuestion", kHeader + "\r\n3\r\nQ\r\n", 3, false, "Q", "", 3},
        TDamagedFile{"NoFinalLineEnd", kHeader + "\r\n2\r\nQ\r\nA\r\nB\r\nC\r\nD\r\n0\r\nX", 9,
                     false, "Q", "X", 2},
        TDamagedFile{"TenLines", kHeader + "\r\n2\r\nQ\r\nA\r\nB\r\nC\r\nD\r\n0\r\nX\r\nY\r\n", 10,
                     false, "Q", "X", 2},
        TDamagedFile{"BytesAfterCtrlZ",
                     kHeader + "\r\n2\r\nQ\r\nA\r\nB\r\nC\r\nD\r\n0\r\nX\r\n\x1A junk", 9, true,
                     "Q", "X", 2},
        TDamagedFile{"CorrectAnswerOutOfRange",
                     kHeader + "\r\n5\r\nQ\r\nA\r\nB\r\nC\r\nD\r\n0\r\nX\r\n", 9, false, "Q", "X",
                     1}),
    [](const ::testing::TestParamInfo<TDamagedFile>& info) { return info.param.name; });

// A missing file must not look like an empty one, which reads without failing and has a line count
// of 0.
TEST_F(QuestionFileTest, AMissingFileFailsAsOpeningIt) {
    EXPECT_IO_FAILURE(ReadQuestionFile(Here(), "missing.txt"), 2, "File not found");
}

}  // namespace
}  // namespace tarnel
