// tarnel-register --find: the questions of every set beneath the folders given, or the bank's
// own, one line each, sorted by path; the status says whether anything was found, and whether a
// folder could not be read.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Cp1250.h"
#include "ProgramRun.h"
#include "QuestionFile.h"
#include "SampleQuestions.h"
#include "SpellingFiles.h"
#include "TempFolder.h"

namespace tarnel {
namespace {

using test::TTempFolderTest;
using test::WriteFile;

void WriteSet(const std::filesystem::path& folder,
              const std::vector<std::pair<std::string, std::string>>& questions) {
    std::filesystem::create_directories(folder);
    std::string names;
    for (const auto& [name, text] : questions) {
        names += name + "\r\n";
        WriteFile((folder / name).string(),
                  QuestionFileContents(test::CzechQuestion(text, {"a", "b", "c", "d"}, 1)));
    }
    WriteFile((folder / "FileList.Qdx").string(), names);
}

class FindToolTest : public TTempFolderTest {
protected:
    void SetUp() override {
        TTempFolderTest::SetUp();
        // The index and the bank's folders of the test's own.
        ::setenv("XDG_CACHE_HOME", (Folder() / "cache").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (Folder() / "config").c_str(), 1);
        WriteSet("bank/2024/prirodopis",
                 {{"q1.txt", "Kolik nohou má pavouk?"}, {"q2.txt", "Kde žije velryba?"}});
        WriteSet("bank/zemepis", {{"q1.txt", "Je Země kulatá?"}});
        WriteSet("druha/sada", {{"q7.txt", "Kolik nohou má moucha?"}});
    }
    void TearDown() override {
        ::unsetenv("XDG_CACHE_HOME");
        ::unsetenv("XDG_CONFIG_HOME");
        TTempFolderTest::TearDown();
    }
    static test::TProgramRun Find(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), "--find");
        return test::RunProgram(TARNEL_REGISTER_TOOL, arguments);
    }
};

TEST_F(FindToolTest, ListsTheQuestionsFoundByPath) {
    test::TProgramRun run = Find({"pavouk nohy", "bank"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "bank/2024/prirodopis/q1.txt: Kolik nohou má pavouk?\n");
    EXPECT_EQ(run.err, "");

    run = Find({"zeme", "bank"});
    EXPECT_EQ(run.out, "bank/zemepis/q1.txt: Je Země kulatá?\n");

    // Two folders, sorted by path whatever their order.
    run = Find({"kolik", "druha", "bank"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              "bank/2024/prirodopis/q1.txt: Kolik nohou má pavouk?\n"
              "druha/sada/q7.txt: Kolik nohou má moucha?\n");

    run = Find({"slon", "bank"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
}

TEST_F(FindToolTest, AFolderThatCannotBeReadIsNamedAndTheRestStillSearched) {
    const test::TProgramRun run = Find({"nohou", "neni", "bank"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "bank/2024/prirodopis/q1.txt: Kolik nohou má pavouk?\n");
    EXPECT_TRUE(run.err.starts_with("tarnel-register: složku „neni“ nelze přečíst: ")) << run.err;
}

TEST_F(FindToolTest, WithoutAFolderTheBanksOwnAreSearched) {
    test::TProgramRun run = Find({"nohou"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("chybí složky se sadami"), std::string::npos) << run.err;

    std::filesystem::create_directories(Folder() / "config" / "tarnel");
    WriteFile((Folder() / "config" / "tarnel" / "bank-folders.txt").string(),
              (Folder() / "druha").string() + "\n");
    run = Find({"nohou"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              (Folder() / "druha" / "sada" / "q7.txt").string() + ": Kolik nohou má moucha?\n");
}

// tarnel-register --duplicates: a question copied into another set with its answers reordered and
// its punctuation changed is the same, one reworded with the same right answer is similar, and
// Slovakia's capital is never Poland's.
TEST_F(FindToolTest, DuplicatesAreGroupedByKindAndCounted) {
    if (!std::filesystem::exists(SpellingFiles().wordFile)) {
        GTEST_SKIP() << "the Czech dictionary (hunspell-cs) is not installed";
    }
    const auto write = [](const std::filesystem::path& folder, const std::string& name,
                          const TQuestion& question) {
        std::filesystem::create_directories(folder);
        WriteFile((folder / name).string(), QuestionFileContents(question));
        WriteFile((folder / "FileList.Qdx").string(), "q1.txt\r\nq2.txt\r\nq3.txt\r\n");
    };
    write("banka/6a", "q1.txt",
          test::CzechQuestion("Jaké je hlavní město Slovenska?",
                              {"Bratislava", "Košice", "Žilina", "Nitra"}, 1));
    write("banka/6a", "q2.txt",
          test::CzechQuestion("Kolik nohou má pavouk?", {"Šest", "Osm", "Deset", "Čtyři"}, 2));
    write("banka/7a/zemepis", "q1.txt",
          test::CzechQuestion("Jaké je hlavní město Polska?",
                              {"Varšava", "Krakov", "Gdaňsk", "Poznaň"}, 1));
    write("banka/7a/zemepis", "q3.txt",
          test::CzechQuestion("Které město je hlavním městem Slovenska?",
                              {"Prešov", "Bratislava", "Trnava", "Nitra"}, 2));
    write("banka/8a", "q2.txt",
          test::CzechQuestion("kolik nohou ma pavouk", {"Osm", "Čtyři", "Šest", "Deset"}, 1));

    test::TProgramRun run = test::RunProgram(TARNEL_REGISTER_TOOL, {"--duplicates", "banka"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out,
              "stejné\n"
              "banka/6a/q2.txt: Kolik nohou má pavouk?\n"
              "banka/8a/q2.txt: kolik nohou ma pavouk\n"
              "\n"
              "podobné\n"
              "banka/6a/q1.txt: Jaké je hlavní město Slovenska?\n"
              "banka/7a/zemepis/q3.txt: Které město je hlavním městem Slovenska?\n"
              "\n"
              "Skupin: 2\n");

    run = test::RunProgram(TARNEL_REGISTER_TOOL, {"--duplicates", "bank", "neni"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "Skupin: 0\n");
    EXPECT_TRUE(run.err.starts_with("tarnel-register: složku „neni“ nelze přečíst: ")) << run.err;
}

}  // namespace
}  // namespace tarnel
