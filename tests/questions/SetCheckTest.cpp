// The check of a question set: one small set per state a question file or the set can be in,
// each with exactly the problems the check must find, and a whole set with none.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Cp1250.h"
#include "IoFailureAssertions.h"
#include "Question.h"
#include "SampleQuestions.h"
#include "SetCheck.h"
#include "Synchronize.h"
#include "TempFolder.h"

namespace tarnel {
namespace {

using test::Here;
using test::TTempFolderTest;
using test::WriteFile;

// Builds question sets in a temporary working folder, runs CheckQuestionSet on them and compares
// what it reports. SetCheckTest goes through a table: a row's function writes the set, the result
// is flattened by ProblemLines, and the lines must match in text, number and order. Synchronize
// writes SO.Qdx and Po.Qdx, so a row that should show only question problems calls it after
// writing the files. CheckedSetTest looks at the result itself: the state of each register line,
// the batches handed out during the check, and the count of free names.
const std::string kHeader = "Vytvoreno programem Editor otazek v1.1\r\n";

// A whole question file with these texts.
std::string Whole(const std::string& text, const std::string& answers = "A\r\nB\r\nC\r\nD") {
    // The answers come as one string already joined by CR LF, so a case can blank or repeat one:
    // "A\r\n\r\nC\r\nD" leaves answer 2 empty.
    return kHeader + "2\r\n" + text + "\r\n" + answers + "\r\n0\r\nX\r\n";
}

// Every problem the check found, as "NAME: text" lines in the order tarnel-register prints them.
std::vector<std::string> ProblemLines(const TSetCheck& check) {
    std::vector<std::string> lines;
    const auto add = [&](const std::string& name, const std::vector<TProblem>& problems) {
        for (const TProblem& problem : problems) {
            // Names are kept in the register's Windows-1250 and converted here, because the
            // expected lines are UTF-8.
            lines.push_back(Cp1250ToUtf8(name) + ": " + DescribeProblem(problem));
        }
    };
    for (const TEntryCheck& entry : check.entries) {
        add(entry.name, entry.problems);
    }
    // Empty when no question waits in ~CREATOR.QDX, as in a set that never overflowed.
    if (check.fallback) {
        add(check.fallback->name, check.fallback->problems);
    }
    add(kListName, check.listProblems);
    add(kSummaryName, check.summaryProblems);
    return lines;
}

struct TSetCase {
    const char* name;
    std::function<void()> make;  // the set, in the working folder
    // The complete expected output, in order; an empty list demands that the check finds nothing.
    std::vector<std::string> problems;
};

void PrintTo(const TSetCase& row, std::ostream* out) {
    *out << row.name;
}

// A register of q1.txt and q2.txt, q1.txt holding `bytes`, listed and summed up as End does.
std::function<void()> OneFile(const std::string& bytes) {
    // Captures the bytes by value, because the function runs in the test body, long after OneFile
    // has returned.
    return [bytes] {
        // q2.txt is named but not written, so every set made here also has a free name, which is
        // no problem.
        WriteFile("FileList.Qdx", "q1.txt\r\nq2.txt\r\n");
        WriteFile("q1.txt", bytes);
        // Without this, SO.Qdx and Po.Qdx would be missing and add two problems, as in NeverEnded.
        // The callback is required but has nothing to do here.
        Synchronize(Here(), [](std::size_t) {});
    };
}

class SetCheckTest : public TTempFolderTest, public ::testing::WithParamInterface<TSetCase> {};

TEST_P(SetCheckTest, FindsExactlyTheProblemsOfTheSet) {
    GetParam().make();
    const TSetCheck check = CheckQuestionSet(Here());
    // Compares whole vectors, so an extra, missing, repeated or misplaced problem fails the case.
    EXPECT_EQ(ProblemLines(check), GetParam().problems);
    // The count is worked out apart from ProblemLines, so this catches a problem that is counted
    // but not printed, or the reverse.
    EXPECT_EQ(check.ProblemCount(), GetParam().problems.size());
}

// Lines end only at CR LF, so BareLineFeeds is read as 1 line instead of 9. CutShort lacks the
// author and has 8. A damaged or empty file still exists and is listed and counted by Synchronize,
// which is why these rows expect no problem of SO.Qdx or Po.Qdx.
INSTANTIATE_TEST_SUITE_P(
    States, SetCheckTest,
    ::testing::Values(
        TSetCase{"WholeSet", OneFile(Whole("Q")), {}},
        TSetCase{"EmptyFile", OneFile(""), {"q1.txt: prázdný soubor"}},
        TSetCase{"BareLineFeeds",
                 OneFile("Vytvoreno\n2\nQ\nA\nB\nC\nD\n0\nX\n"),
                 {"q1.txt: poškozený soubor: 1 řádek místo 9"}},
        TSetCase{"CutShort",
                 OneFile(kHeader + "2\r\nQ\r\nA\r\nB\r\nC\r\nD\r\n0\r\n"),
                 {"q1.txt: poškozený soubor: 8 řádků místo 9"}},
        TSetCase{"BytesAfterCtrlZ",
                 OneFile(Whole("Q") + "\x1Aleftover"),
                 {"q1.txt: poškozený soubor: za 9. řádkem jsou další bajty"}},
        TSetCase{"CorrectAnswerNotOneToFour",
                 OneFile(kHeader + "12\r\nQ\r\nA\r\nB\r\nC\r\nD\r\n0\r\nX\r\n"),
                 {"q1.txt: správná odpověď není 1 až 4, ale „12“"}},
        TSetCase{"EighthLineNotZero",
                 OneFile(kHeader + "2\r\nQ\r\nA\r\nB\r\nC\r\nD\r\n1\r\nX\r\n"),
                 {"q1.txt: 8. řádek není 0, ale „1“"}},
        TSetCase{"EmptyQuestionAndAnswer",
                 OneFile(Whole("", "A\r\n\r\nC\r\nD")),
                 {"q1.txt: prázdné znění otázky", "q1.txt: prázdná odpověď 2"}},
        TSetCase{"TwoAnswersTheSame",
                 OneFile(Whole("Q", "A\r\nB\r\nA\r\nD")),
                 {"q1.txt: odpovědi 1 a 3 jsou stejné"}},
        TSetCase{
            "SameQuestionTwice",
            [] {
                WriteFile("FileList.Qdx", "q1.txt\r\nq2.txt\r\nq1.txt\r\n");
                WriteFile("q1.txt", Whole(Utf8ToCp1250("Kolik je hodin?")));
                WriteFile("q2.txt", Whole(Utf8ToCp1250("Kolik je hodin?")));
                Synchronize(Here(), [](std::size_t) {});
            },
            {"q1.txt: stejné znění otázky jako q2.txt", "q2.txt: stejné znění otázky jako q1.txt",
             "q1.txt: stejné znění otázky jako q2.txt"}},
        TSetCase{"QuestionWaitingInTheFallback",
                 [] {
                     // The trailing parentheses run the function that OneFile returns. The
                     // fallback is added on top of a whole set, and even a whole question there is
                     // a problem, since it has no name from the register.
                     OneFile(Whole("Q"))();
                     WriteFile("~CREATOR.QDX", Whole("W"));
                 },
                 {"~CREATOR.QDX: čeká na jméno (hra otázku neuvidí, dokud nedostane jméno z "
                  "rejstříku)"}},
        TSetCase{"FallbackNamedByTheRegister",
                 [] {
                     // Once the register names ~CREATOR.QDX, the file is an ordinary entry and no
                     // longer a question waiting for a name.
                     WriteFile("FileList.Qdx", "~CREATOR.QDX\r\n");
                     WriteFile("~CREATOR.QDX", Whole("W"));
                     Synchronize(Here(), [](std::size_t) {});
                 },
                 {}},
        TSetCase{"NamesNoQuestionCanBeSavedUnder",
                 [] {
                     // The second name is empty, so its expected line starts with the colon.
                     // q3.txt is simply free and adds nothing.
                     WriteFile("FileList.Qdx", "../q1.txt\r\n\r\n/tmp/q2.txt\r\nq3.txt\r\n");
                     Synchronize(Here(), [](std::size_t) {});
                 },
                 {"../q1.txt: jméno vede mimo složku sady (sem se otázka uložit nedá)",
                  ": neplatné jméno souboru (sem se otázka uložit nedá)",
                  "/tmp/q2.txt: jméno vede mimo složku sady (sem se otázka uložit nedá)"}},
        TSetCase{"ListAndSummaryBehindTheFiles",
                 [] {
                     WriteFile("FileList.Qdx", "q1.txt\r\nq2.txt\r\nq3.txt\r\n");
                     WriteFile("q1.txt", Whole("Q1"));
                     WriteFile("q2.txt", Whole("Q2"));
                     Synchronize(Here(), [](std::size_t) {});
                     // SO.Qdx now lists q1.txt and q2.txt, while q2.txt and q3.txt exist. One file
                     // went and one came, so the count of 2 in Po.Qdx still holds and only the
                     // list is reported.
                     std::filesystem::remove("q1.txt");
                     WriteFile("q3.txt", Whole("Q3"));
                 },
                 {"SO.Qdx: uvádí q1.txt, ale ten soubor neexistuje", "SO.Qdx: neuvádí q3.txt"}},
        TSetCase{"SummaryCountsOtherwise",
                 [] {
                     OneFile(Whole("Q"))();
                     WriteFile("q2.txt", Whole("Q2"));
                     // Brings the list up to date by hand, leaving Po.Qdx at the 1 that
                     // Synchronize wrote, so that the count alone is wrong.
                     WriteFile("SO.Qdx", "q1.txt\r\nq2.txt\r\n");
                 },
                 {"Po.Qdx: počítá „1“ souborů s otázkami, ale je jich 2"}},
        TSetCase{"NeverEnded",
                 [] {
                     // Synchronize is left out on purpose: both files it writes are missing, while
                     // the question itself is whole.
                     WriteFile("FileList.Qdx", "q1.txt\r\n");
                     WriteFile("q1.txt", Whole("Q"));
                 },
                 {"SO.Qdx: chybí (zapíše ho tlačítko Konec programu v editoru)",
                  "Po.Qdx: chybí (zapíše ho tlačítko Konec programu v editoru)"}}),
    [](const ::testing::TestParamInfo<TSetCase>& info) { return info.param.name; });

class CheckedSetTest : public TTempFolderTest {};

TEST_F(CheckedSetTest, StatesOfTheLinesAndWhatWasRead) {
    WriteFile("FileList.Qdx", "q1.txt\r\nq2.txt\r\nq3.txt\r\n");
    WriteFile("q1.txt", Whole("Q1"));
    // An empty file exists, so its line is in the state Problems, unlike q2.txt, which has no file
    // and is Free.
    WriteFile("q3.txt", "");
    const TSetCheck check = CheckQuestionSet(Here());
    ASSERT_EQ(check.entries.size(), 3u);
    EXPECT_EQ(check.entries[0].state, TEntryCheck::TState::Whole);
    // Lines are counted from 1, while the entries are indexed from 0.
    EXPECT_EQ(check.entries[0].line, 1u);
    // Has to stop the test on null, because the next line dereferences the pointer.
    ASSERT_NE(check.entries[0].file, nullptr);
    EXPECT_EQ(check.entries[0].file->question.Text, "Q1");
    EXPECT_EQ(check.entries[1].state, TEntryCheck::TState::Free);
    EXPECT_EQ(check.entries[1].file, nullptr);
    EXPECT_EQ(check.entries[2].state, TEntryCheck::TState::Problems);
    EXPECT_FALSE(check.fallback.has_value());
}

TEST_F(CheckedSetTest, EntriesArriveInBatchesInRegisterOrderBeforeTheCheckEnds) {
    std::string registerLines;
    for (int i = 1; i <= 150; ++i) {
        const std::string name = "q" + std::to_string(i) + ".txt";
        registerLines += name + "\r\n";
        // Leaves out every third file, so 50 of the 150 names are free at first; q150.txt is one
        // of them until it is written below.
        if (i % 3 != 0) {
            WriteFile(name, Whole("Q" + std::to_string(i)));
        }
    }
    WriteFile("FileList.Qdx", registerLines);
    WriteFile("q150.txt", Whole("Q1"));  // the same text as q1.txt, known only at the end
    std::vector<std::vector<TEntryCheck>> batches;
    // The batches are moved into the vector as they come and looked at only after the check has
    // returned.
    const TSetCheck check = CheckQuestionSet(
        Here(), [&](std::vector<TEntryCheck> batch) { batches.push_back(std::move(batch)); });

    ASSERT_GE(batches.size(), 2u) << "the first rows come before the last file is read";
    std::vector<TEntryCheck> read;
    for (const auto& batch : batches) {
        read.insert(read.end(), batch.begin(), batch.end());
    }
    // Both vectors are indexed together below, so a difference in size must end the test here.
    ASSERT_EQ(read.size(), check.entries.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].line, i + 1);
        EXPECT_EQ(read[i].name, check.entries[i].name);
        // Compares pointers: a batch and the final result share the same file read, and a free
        // name has null in both.
        EXPECT_EQ(read[i].file, check.entries[i].file);
    }
    EXPECT_EQ(read[0].state, TEntryCheck::TState::Whole);
    EXPECT_EQ(read[2].state, TEntryCheck::TState::Free);
    // A batch shows what was known when it was handed out. The final result differs for the same
    // line, as the text shared with q1.txt turns Whole into Problems once all files are read.
    EXPECT_EQ(read[149].state, TEntryCheck::TState::Whole);
    EXPECT_EQ(check.entries[149].state, TEntryCheck::TState::Problems);
}

TEST_F(CheckedSetTest, TheFreeNamesCountedWithoutReadingFilesAreTheCheckFreeOnes) {
    // Seven lines: q1.txt exists, the blank line and ../x.txt are no names to save under, and the
    // other four count as free.
    WriteFile("FileList.Qdx", "q1.txt\r\nq2.txt\r\n\r\n../x.txt\r\nq3.txt\r\nq2.txt\r\nd\r\n");
    WriteFile("q1.txt", "");
    std::filesystem::create_directory("d");
    std::size_t free = 0;
    // The range is a member of the temporary result, which keeps the whole result alive until the
    // loop ends.
    for (const TEntryCheck& entry : CheckQuestionSet(Here()).entries) {
        free += entry.state == TEntryCheck::TState::Free ? 1 : 0;
    }
    EXPECT_EQ(free, 4u);  // q2.txt twice, q3.txt and the folder d, which holds no question
    EXPECT_EQ(CountFreeNames(Here()), free);
}

TEST_F(CheckedSetTest, ASetWithoutARegisterCannotBeChecked) {
    // A missing register is a failure, not a set with no entries, so a caller has to handle it
    // apart from the problems found.
    EXPECT_IO_FAILURE(CheckQuestionSet(Here()), 2, "File not found");
}

}  // namespace
}  // namespace tarnel
