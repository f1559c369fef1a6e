// The set window on an sshfs share, as a teacher opens a set kept on a school server: with a
// cold cache and 10,000 questions it answers its events within 100 ms (in a plain build) while it
// reads the set and exports it, and on a share that stopped answering it closes without waiting.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "Question.h"
#include "QuestionSetWindow.h"
#include "QuestionTableModel.h"
#include "SampleQuestions.h"
#include "SetReader.h"
#include "Share.h"
#include "TempFolder.h"

namespace tarnel::test {
namespace {

constexpr int kQuestions = 10'000;

// Under the sanitizers the window's own drawing is some three times slower: its longest waits
// were 24 to 36 ms in a plain build and 60 to 119 ms there, most of it redrawing the table. A
// wait for the share, which is what this test is after, takes seconds in either.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TARNEL_SANITIZED
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(TARNEL_SANITIZED)
constexpr qint64 kLongestWaitMs = 300;
#else
constexpr qint64 kLongestWaitMs = 100;
#endif

// Writes a register of `count` names and a whole question under each, on the share's far side.
void MakeSet(const std::filesystem::path& folder, int count) {
    std::filesystem::create_directories(folder);
    std::ofstream registerFile(folder / "FileList.Qdx", std::ios::binary);
    for (int i = 1; i <= count; ++i) {
        const std::string name = "q" + std::to_string(i) + ".txt";
        registerFile << name << "\r\n";
        TQuestion question = PlainQuestion("Otázka číslo " + std::to_string(i) + "?");
        question.Answer1 = "a";
        question.Answer2 = "b";
        question.Answer3 = "c";
        question.Answer4 = "d";
        std::ofstream(folder / name, std::ios::binary) << QuestionFileContents(question);
    }
}

// The longest time the window's event loop left a 10 ms timer waiting, until `done`.
template <typename TDone>
qint64 LongestWait(TDone done, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    qint64 longest = 0;
    QTimer ping;
    QObject::connect(&ping, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    ping.start(10);
    EXPECT_TRUE(QTest::qWaitFor(done, timeoutMs)) << "not done in " << timeoutMs << " ms";
    return longest;
}

class SlowShareTest : public TTempFolderTest {
protected:
    // Mounts the share, cold where `cold`: sshfs asks the server for every folder and file.
    bool Mount(bool cold) {
        if (cold) {
            ::setenv("SHARE_SSHFS_OPTIONS",
                     "dir_cache=no,entry_timeout=0,attr_timeout=0,negative_timeout=0", 1);
        }
        m_share.emplace("sshfs");
        ::unsetenv("SHARE_SSHFS_OPTIONS");
        EXPECT_EQ(m_share->Failure(), "");
        return m_share->SkipReason().empty() && m_share->Failure().empty();
    }
    void EnterSet() {
        m_previous = std::filesystem::current_path();
        std::filesystem::current_path(std::filesystem::path(m_share->Folder()) / "set");
    }
    void TearDown() override {
        window.reset();
        if (m_share) {
            m_share->Thaw();
            // A reading left on the share ends before the share goes.
            EXPECT_TRUE(
                QTest::qWaitFor([] { return TSetReader::ReadingsUnderWay() == 0; }, 60'000));
        }
        if (!m_previous.empty()) {
            std::filesystem::current_path(m_previous);
        }
        m_share.reset();
        TTempFolderTest::TearDown();
    }

    std::optional<TShare> m_share;
    std::filesystem::path m_previous;
    std::optional<TQuestionSetWindow> window;
};

TEST_F(SlowShareTest, TheWindowAnswersWithin100msWhileItReadsAndExportsAColdShare) {
    if (!Mount(true)) {
        GTEST_SKIP() << m_share->SkipReason();
    }
    MakeSet(m_share->FarSide() / "set", kQuestions);
    EnterSet();
    const std::filesystem::path exported = Folder() / "sada.txt";
    window.emplace();
    window->show();
    window->ExportTo(QString::fromStdString(exported.string()));
    ASSERT_TRUE(window->Working());
    const qint64 longest =
        LongestWait([this] { return !window->Loading() && !window->Working(); }, 120'000);
    RecordProperty("LongestWaitMs", static_cast<int>(longest));
    EXPECT_LT(longest, kLongestWaitMs) << "the window's events waited " << longest << " ms";
    EXPECT_EQ(window->Model()->rowCount(), kQuestions);
    const std::string text = ReadFile(exported.string()).value_or("");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), kQuestions * 7);
}

// The share stops answering while the window reads it: closing the window, and destroying it,
// wait for nothing.
TEST_F(SlowShareTest, ClosingWaitsForNoShare) {
    if (!Mount(false)) {
        GTEST_SKIP() << m_share->SkipReason();
    }
    MakeSet(m_share->FarSide() / "set", 100);
    EnterSet();
    window.emplace();
    window->show();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !window->Loading(); }, 20'000));

    m_share->Freeze();
    window->Reload();
    QTest::qWait(200);
    ASSERT_TRUE(window->Loading());
    QElapsedTimer clock;
    clock.start();
    window->close();
    EXPECT_FALSE(window->isVisible());
    window.reset();
    EXPECT_LT(clock.elapsed(), 500);
    EXPECT_EQ(TSetReader::ReadingsUnderWay(), 1);
}

}  // namespace
}  // namespace tarnel::test
