// The printable test as a document to edit (.docx, .odt): it imports back to the same
// questions, and LibreOffice opens it whole, with its lists numbered, its key on a page of its
// own and its page numbers. A test typed in Word with bold answers, saved again by Writer as
// .odt and as .docx, still imports with the same right answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Interchange.h"
#include "LibreOffice.h"
#include "PdfText.h"
#include "PrintableTest.h"
#include "Question.h"
#include "SampleQuestions.h"
#include "TempFolder.h"
#include "ZipWriter.h"

namespace tarnel {
namespace {

using test::ReadFile;
using test::TTempFolderTest;
using test::WriteFile;

// Two routes run through these tests. The parameterized one hands the bytes of WritePrintableTest
// straight to ReadQuestions; the LibreOffice ones write a file, let soffice convert it, and then
// look at the text of the resulting PDF or import the converted document. SampleSet feeds both
// routes, and its first question is also what the hand-built Word file has to come back as. File
// names are relative, so writing, converting and reading must all happen in the same working
// folder.
const auto& Q = test::CzechQuestion;

// The right answer is counted from 1, so q1's 2 is Bratislava and shows in the key as "1. B", and
// q3's 4 shows as "3. D". q2 carries characters that XML must escape, and q3 has texts that look
// like list numbers and letters, which the import must not take for its own marks.
std::vector<TOutgoingQuestion> SampleSet() {
    return {{"q1.txt", Q("Jaké je hlavní město Slovenska?",
                         {"Košice", "Bratislava", "Nitra", "Žilina"}, 2, "Učitel")},
            {"q2.txt", Q("Která řeka teče Prahou? <b> & „uvozovky“",
                         {"Vltava", "  Morava", "Labe", "Odra"}, 1, "Učitel")},
            {"q3.txt", Q("Kolik je 1. 2. a 3)?", {"a) nic", "2", "3", "*4"}, 4, "Učitel")},
            // Answers left empty still show their letters.
            {"q4.txt", Q("Kolik je 2 + 2?", {"3", "4", "", ""}, 2, "Učitel")}};
}

class PrintableDocumentsTest : public TTempFolderTest,
                               public ::testing::WithParamInterface<TFormat> {};

TEST_P(PrintableDocumentsTest, OneGroupImportsBackToTheSameQuestionsByItsKey) {
    TPrintDetails details;
    details.title = "Zeměpis 4.A";
    const std::vector<TOutgoingQuestion> set = SampleSet();
    const TIncoming incoming =
        ReadQuestions(GetParam(), WritePrintableTest(GetParam(), set, details), "Učitel");
    // These failures do not stop the test, so each refusal is reported before the size check below
    // ends it.
    for (const TRefusal& refusal : incoming.refusals) {
        ADD_FAILURE() << refusal.line << ": " << refusal.reason;
    }
    // Has to be fatal, because the loop indexes the imported questions by the positions of the
    // set.
    ASSERT_EQ(incoming.questions.size(), set.size());
    for (std::size_t i = 0; i < set.size(); ++i) {
        TQuestion expected = set[i].question;
        // A document shows no spaces at a text's ends.
        expected.Answer2 = expected.Answer2 == "  Morava" ? "Morava" : expected.Answer2;
        EXPECT_EQ(QuestionFileContents(incoming.questions[i].question),
                  QuestionFileContents(expected))
            << i;
        // Shows which evidence settled the right answer: here the key at the end, where the typed
        // test further down expects bold type.
        EXPECT_EQ(incoming.questions[i].rightBy, "klíč na konci");
    }
}

// LibreOffice, with a profile of its own in the test's folder.
class LibreOfficeTest : public TTempFolderTest {
protected:
    void SetUp() override {
        TTempFolderTest::SetUp();
        if (!test::HasLibreOffice()) {
            GTEST_SKIP()
                << "LibreOffice is missing (scripts/deps installs libreoffice-writer-nogui)";
        }
        if (!test::HasPdfToText()) {
            GTEST_SKIP() << "pdftotext is missing (scripts/deps installs poppler-utils)";
        }
    }

    // Converts the file to `format` ("pdf", "odt", "docx") as Writer saves it; its bytes.
    std::string Convert(const std::string& file, const std::string& format) {
        return test::ConvertedByLibreOffice(file, format, Folder() / "profile");
    }
};

TEST_F(LibreOfficeTest, OpensTheExportedTestWithItsListsKeyAndPageNumbers) {
    TPrintDetails details;
    details.title = "Zeměpis 4.A";
    for (const TFormat format : {TFormat::Docx, TFormat::Odt}) {
        const std::string file = format == TFormat::Docx ? "test.docx" : "test.odt";
        WriteFile(file, WritePrintableTest(format, SampleSet(), details));
        const std::string text = test::PdfText(Convert(file, "pdf"));
        SCOPED_TRACE(file + ":\n" + text);
        // The numbers and letters are the lists' own, as Writer lays them out.
        for (const char* shown :
             {"Zeměpis 4.A", "1.", "Jaké je hlavní město Slovenska?", "a)", "Košice", "d)", "3.",
              "Kolik je 1. 2. a 3)?", "Klíč správných odpovědí", "1. B", "3. D", "Strana 1",
              "Strana 2"}) {
            EXPECT_NE(text.find(shown), std::string::npos) << shown;
        }
        // The key is on a page of its own.
        const std::size_t key = text.find("Klíč správných odpovědí");
        // The checks below use this position as a bound, so they make sense only if the heading
        // was found.
        ASSERT_NE(key, std::string::npos);
        // pdftotext ends each page with a form feed, so one ahead of the heading means the key is
        // not on the first page.
        EXPECT_NE(text.rfind('\f', key), std::string::npos);
        // The loop above found "1. B" somewhere; its absence before the heading places it in the
        // key.
        EXPECT_EQ(text.substr(0, key).find("1. B"), std::string::npos);
    }
}

// Each group numbers its questions from 1, and the groups' keys share a page after the last.
TEST_F(LibreOfficeTest, EachGroupNumbersItsQuestionsFromOneAndTheKeysShareAPage) {
    TPrintDetails details;
    details.title = "Zeměpis";
    details.variants = 2;
    // A fixed seed makes the shuffle repeatable.
    details.seed = 7;
    for (const TFormat format : {TFormat::Docx, TFormat::Odt}) {
        const std::string file = format == TFormat::Docx ? "groups.docx" : "groups.odt";
        WriteFile(file, WritePrintableTest(format, SampleSet(), details));
        const std::string text = test::PdfText(Convert(file, "pdf"));
        SCOPED_TRACE(file + ":\n" + text);
        // The first match is the heading over the group's questions, since the key that names the
        // group again comes later.
        const std::size_t second = text.find("Skupina B");
        ASSERT_NE(second, std::string::npos);
        EXPECT_NE(text.find("1.", second), std::string::npos);
        // Numbers that went on from the first group's would reach 5 to 8.
        for (const char* number : {"5.", "6.", "7.", "8."}) {
            // The sample texts hold no digit above 4, so they cannot cause a match themselves.
            EXPECT_EQ(text.find(number), std::string::npos) << number;
        }
        const std::size_t firstKey = text.find("Klíč správných odpovědí – Skupina A");
        const std::size_t secondKey = text.find("Klíč správných odpovědí – Skupina B");
        ASSERT_NE(firstKey, std::string::npos);
        ASSERT_NE(secondKey, std::string::npos);
        // Compares the start of group B with the last page break ahead of the first key.
        EXPECT_LT(second, text.rfind('\f', firstKey));
        // No form feed between the two headings means they stand on one page.
        EXPECT_EQ(text.substr(firstKey, secondKey - firstKey).find('\f'), std::string::npos);
        EXPECT_LT(firstKey, text.find("Číslo rozložení skupin: 7"));
    }
}

// Binds the w: prefix used by the paragraphs and the document element below.
constexpr const char* kWordNamespaces =
    "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"";

TEST_F(LibreOfficeTest, ATestSavedAgainByWriterKeepsItsBoldAnswers) {
    std::string body;
    // Appends one paragraph to body. The text goes in unescaped, so it must not hold & or <.
    const auto paragraph = [&](const std::string& text, bool bold) {
        body += std::string("<w:p><w:r>") + (bold ? "<w:rPr><w:b/></w:rPr>" : "") +
                "<w:t xml:space=\"preserve\">" + text + "</w:t></w:r></w:p>";
    };
    // A bold line outside the answers, which must not count as a question or as a right answer.
    paragraph("Test z vlastivědy", true);
    paragraph("1. Jaké je hlavní město Slovenska?", false);
    for (const char* answer : {"a) Košice", "b) Bratislava", "c) Nitra", "d) Žilina"}) {
        // Only "b) Bratislava" is bold, matching the right answer 2 of the sample's first
        // question.
        paragraph(answer, answer[0] == 'b');
    }
    TZipWriter zip;
    zip.Add("[Content_Types].xml",
            "<?xml version=\"1.0\"?><Types "
            "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
            "<Default Extension=\"rels\" "
            "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
            "<Override PartName=\"/word/document.xml\" ContentType=\"application/"
            "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/></Types>");
    // The target must be the name under which the document part is added next, or the package has
    // no main document.
    zip.Add("_rels/.rels",
            "<?xml version=\"1.0\"?><Relationships "
            "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
            "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/"
            "2006/relationships/officeDocument\" Target=\"word/document.xml\"/></Relationships>");
    zip.Add("word/document.xml", std::string("<?xml version=\"1.0\"?><w:document ") +
                                     kWordNamespaces + "><w:body>" + body +
                                     "</w:body></w:document>");
    WriteFile("typed.docx", zip.Finish());
    // Convert leaves its result in "converted"; this copy beside the original is the input of the
    // next conversion.
    WriteFile("typed.odt", Convert("typed.docx", "odt"));
    const std::string writerDocx = Convert("typed.odt", "docx");
    for (const auto& [format, bytes] :
         {std::pair(TFormat::Odt, *ReadFile("typed.odt")), std::pair(TFormat::Docx, writerDocx)}) {
        const TIncoming incoming = ReadQuestions(format, bytes, "Učitel");
        // The message is evaluated only on failure, when there is a first refusal to read.
        ASSERT_TRUE(incoming.refusals.empty()) << incoming.refusals[0].reason;
        ASSERT_EQ(incoming.questions.size(), 1U);
        EXPECT_EQ(QuestionFileContents(incoming.questions[0].question),
                  QuestionFileContents(SampleSet()[0].question));
        EXPECT_EQ(incoming.questions[0].rightBy, "tučně");
    }
}

INSTANTIATE_TEST_SUITE_P(Documents, PrintableDocumentsTest,
                         ::testing::Values(TFormat::Docx, TFormat::Odt), [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so
                             // FormatName's text cannot serve directly. Any format but Word
                             // becomes "Odt", so a third one in the list would need a name of its
                             // own, as duplicates are rejected.
                             return std::string(FormatName(info.param)) == "Word (.docx)"
                                        ? std::string("Docx")
                                        : std::string("Odt");
                         });

}  // namespace
}  // namespace tarnel
