// The bank's index beside a share that stopped answering (a real sshfs mount, frozen): what was
// read before is written and told, and the index is free for others, while a set there waits.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "BankSearch.h"
#include "BankWatch.h"
#include "SampleQuestions.h"
#include "Share.h"
#include "TempFolder.h"

namespace tarnel::test {
namespace {

namespace fs = std::filesystem;

void WriteSet(const fs::path& folder, const std::string& text) {
    fs::create_directories(folder);
    WriteFile((folder / "q1.txt").string(),
              QuestionFileContents(
                  CzechQuestion(text, {"Osm", "Šest", "Čtyři", "Deset"}, 1, "Jana Nováková")));
    WriteFile((folder / "FileList.Qdx").string(), "q1.txt\r\n");
}

// What the refresh told, as it told it.
class TTold {
public:
    void Add(const std::string& set) {
        {
            const std::lock_guard lock(m_lock);
            m_sets.push_back(set);
        }
        m_changed.notify_all();
    }
    bool WaitFor(std::size_t count, std::chrono::seconds patience) {
        std::unique_lock lock(m_lock);
        return m_changed.wait_for(lock, patience, [&] { return m_sets.size() >= count; });
    }
    std::vector<std::string> Sets() {
        const std::lock_guard lock(m_lock);
        return m_sets;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<std::string> m_sets;
};

class BankShareTest : public TTempFolderTest {};

TEST_F(BankShareTest, TheSetsReadBeforeAFrozenShareAreWrittenAndToldWhileItWaits) {
    TShare share("sshfs");
    if (!share.SkipReason().empty()) {
        GTEST_SKIP() << share.SkipReason();
    }
    ASSERT_EQ(share.Failure(), "");
    const std::vector<std::string> sets = {(Folder() / "a-doma").string(),
                                           (Folder() / "b-doma").string(),
                                           share.Folder() + "/c-na-sdilene"};
    WriteSet(sets[0], "Kolik nohou má pavouk?");
    WriteSet(sets[1], "Kde žije velryba?");
    WriteSet(sets[2], "Jak se jmenuje hlavní město Slovenska?");
    const std::string indexFile = (Folder() / "cache" / "bank-index.sqlite").string();
    fs::create_directories(Folder() / "cache");
    const TCzechWords words = CzechWords();
    TSearchIndex index(indexFile, words);

    share.Freeze();
    TTold told;
    std::optional<std::string> failure;
    std::thread refreshing([&] {
        try {
            index.Refresh(sets, {Folder().string(), share.Folder()}, {}, {},
                          [&told](const std::string& set) { told.Add(set); });
        } catch (const std::exception& error) {
            failure = error.what();
        }
    });
    // The two sets on the disk are told while the third waits for the share.
    const bool toldBeforeTheShare = told.WaitFor(2, std::chrono::seconds(30));
    EXPECT_TRUE(toldBeforeTheShare);
    EXPECT_EQ(told.Sets(), std::vector<std::string>(sets.begin(), sets.begin() + 2));
    if (toldBeforeTheShare) {
        // Another program writes the index meanwhile, waiting for no one.
        WriteSet(Folder() / "d-jinde", "Která řeka teče Prahou?");
        TSearchIndex other(indexFile, words, std::chrono::seconds(2));
        EXPECT_NO_THROW(other.Refresh({(Folder() / "d-jinde").string()},
                                      {(Folder() / "d-jinde").string()}, {}));
        EXPECT_EQ(other.Search(ReadBankQuery("velryba")).size(), 1u);
    }
    share.Thaw();
    refreshing.join();
    EXPECT_EQ(failure, std::nullopt);
    EXPECT_EQ(told.Sets(), sets);
    EXPECT_EQ(index.Search(ReadBankQuery("slovenska")).size(), 1u);
}

// Another computer changes a share without a word to this one: the set window reads a set there
// again at every search, and one on this computer's disk only once the system reports a change.
TEST_F(BankShareTest, TheWindowReadsASetOnAShareAtEverySearch) {
    TShare share("sshfs");
    if (!share.SkipReason().empty()) {
        GTEST_SKIP() << share.SkipReason();
    }
    ASSERT_EQ(share.Failure(), "");
    WriteSet(Folder() / "doma" / "a", "Kolik nohou má pavouk?");
    WriteSet(share.Folder() + "/b", "Kde žije velryba?");
    const std::vector<std::string> bank = {(Folder() / "doma").string(), share.Folder()};
    const std::string indexFile = (Folder() / "cache" / "bank-index.sqlite").string();
    const TCzechWords words = CzechWords();
    TBankWatch watch;
    const auto search = [&] {
        return SearchBank(bank, "velryba", indexFile, words, kIndexLockWait, {}, &watch);
    };
    ASSERT_EQ(search().setsRead, 2u);
    const TBankSearch again = search();
    EXPECT_EQ(again.setsRead, 1u);
    EXPECT_EQ(again.questions.size(), 1u);
    WriteSet(Folder() / "doma" / "a", "Kolik nohou má moucha?");
    EXPECT_EQ(search().setsRead, 2u);
}

}  // namespace
}  // namespace tarnel::test
