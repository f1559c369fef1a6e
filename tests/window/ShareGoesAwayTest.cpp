// The share under the working folder goes away while the editor runs (its FUSE daemon is
// killed): Save and End show the error box and the editor goes on; once the share is mounted
// again, the next Save lands there.
#include <gtest/gtest.h>

#include <QApplication>

#include <filesystem>
#include <vector>

#include "Form1.h"
#include "MessageBoxes.h"
#include "Share.h"
#include "TempFolder.h"

namespace tarnel {
namespace {

using test::ReadFile;
using test::WriteFile;

class ShareGoesAwayTest : public test::TOnFileSystemTest {
protected:
    void SetUp() override {
        TOnFileSystemTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        // A copy by bytes: SMB over gvfs cannot take a copy's permission bits.
        WriteFile("Click.wav", ReadFile(TARNEL_ASSETS "/Click.wav").value_or(""));
        SetMessageResponder([this](const TMessage& message) { shown.push_back(message); });
        form.emplace();
    }
    void TearDown() override {
        form.reset();
        SetMessageResponder(nullptr);
        TOnFileSystemTest::TearDown();
    }

    std::vector<TMessage> shown;
    std::optional<TForm1> form;
};

TEST_P(ShareGoesAwayTest, SaveAndEndShowTheErrorBoxAndTheNextSaveWorksOnceItIsBack) {
    WriteFile("FileList.Qdx", "a.txt\r\nb.txt\r\n");
    // The editor opens its set again by this path once the share is back; the test's own
    // working folder stays the dead one.
    const std::filesystem::path set = std::filesystem::current_path();
    form->Edit1->setText("before");
    form->Button1->click();
    ASSERT_TRUE(shown.empty());
    const std::optional<std::string> first = ReadFile("a.txt");
    ASSERT_TRUE(first.has_value());

    Share().Kill();
    ASSERT_EQ(Share().Failure(), "");
    form->Edit1->setText("after");
    form->Button1->click();
    form->Button3->click();
    ASSERT_EQ(shown.size(), 2u);
    for (const TMessage& message : shown) {
        EXPECT_EQ(message.icon, QMessageBox::Critical);
        EXPECT_EQ(message.title, "Editor otázek logického kvízu Tarnel");
        EXPECT_TRUE(message.text.startsWith("I/O error ")) << message.text.toStdString();
    }
    EXPECT_EQ(form->Button1->text(), "Počkejte...");
    EXPECT_TRUE(form->isEnabled());

    Share().Remount();
    ASSERT_EQ(Share().SkipReason() + Share().Failure(), "");
    form->Button1->click();
    EXPECT_EQ(shown.size(), 2u);
    EXPECT_EQ(form->Button1->text(), "&Uložit");
    EXPECT_EQ(ReadFile((set / "a.txt").string()), first);
    const std::optional<std::string> second = ReadFile((set / "b.txt").string());
    ASSERT_TRUE(second.has_value());
    EXPECT_NE(second->find("\r\nafter\r\n"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(OnEach, ShareGoesAwayTest,
                         ::testing::Values(test::TFileSystem{.kind = "sshfs"},
                                           test::TFileSystem{.kind = "smb"}),
                         test::FileSystemName);

}  // namespace
}  // namespace tarnel
