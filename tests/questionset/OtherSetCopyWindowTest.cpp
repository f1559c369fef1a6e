// Copying and moving questions to another set from the set window: two questions moved and
// brought back by Zpět byte for byte with both game lists written anew, too few free names
// refused with the offer to enlarge the other register, and a question the other set holds
// left out on request.
#include <gtest/gtest.h>

#include <QInputDialog>
#include <QItemSelectionModel>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QUndoStack>

#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include "BankFolders.h"
#include "BankPlaces.h"
#include "Question.h"
#include "QuestionSetWindowFixture.h"
#include "QuestionTableModel.h"
#include "SampleQuestions.h"
#include "Synchronize.h"
#include "TempFolder.h"

namespace tarnel {
namespace {

using test::AnswerNextBox;
using test::Czech;
using test::FolderEntries;
using test::QuestionSetWindowTest;
using test::ReadFile;
using test::WriteFile;

// The other set beside this one: three free names.
class OtherSetCopyWindowTest : public QuestionSetWindowTest {
protected:
    void SetUp() override {
        QuestionSetWindowTest::SetUp();
        std::filesystem::create_directory("../other");
        WriteFile("../other/FileList.Qdx", "o1.txt\r\no2.txt\r\no3.txt\r\n");
        m_other = QString::fromStdString(std::filesystem::absolute("../other").string());
    }
    void SelectFirstTwo() {
        Select(0);
        window->Table()->selectionModel()->select(
            window->Table()->model()->index(1, 0),
            QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // Presses the button of the next message box whose text it is.
    static void PressInNextBox(const QString& button, QString& text) {
        AnswerNextBox([button, &text](QWidget* box) {
            auto* messageBox = qobject_cast<QMessageBox*>(box);
            ASSERT_NE(messageBox, nullptr);
            text = messageBox->text();
            for (QAbstractButton* shown : messageBox->buttons()) {
                if (shown->text() == button) {
                    shown->click();
                    return;
                }
            }
            ADD_FAILURE() << "no button " << button.toStdString();
            messageBox->reject();
        });
    }
    void WaitForAll() {
        WaitForWork();
        WaitForReading();
    }

    QString m_other;
};

TEST_F(OtherSetCopyWindowTest, TwoQuestionsMoveAndComeBackWithUndoByteForByte) {
    Open();
    const std::optional<std::string> first = ReadFile("q1.txt");
    const std::optional<std::string> second = ReadFile("q2.txt");
    const std::optional<std::string> list = ReadFile("SO.Qdx");
    SelectFirstTwo();
    window->Copying()->CopySelectedTo(m_other, true);
    WaitForAll();
    EXPECT_FALSE(std::filesystem::exists("q1.txt"));
    EXPECT_FALSE(std::filesystem::exists("q2.txt"));
    EXPECT_EQ(ReadFile("../other/o1.txt"), first);
    EXPECT_EQ(ReadFile("../other/o2.txt"), second);
    EXPECT_EQ(ReadFile("../other/SO.Qdx"), "o1.txt\r\no2.txt\r\n");
    EXPECT_EQ(ReadFile("SO.Qdx"), "q3.txt\r\n");
    EXPECT_EQ(Rows(), 4);
    EXPECT_EQ(window->Changes()->undoText(), "přesun 2 otázek do jiné sady");

    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&*window));
    QTest::keyClick(&*window, Qt::Key_Z, Qt::ControlModifier);
    WaitForAll();
    EXPECT_EQ(ReadFile("q1.txt"), first);
    EXPECT_EQ(ReadFile("q2.txt"), second);
    EXPECT_EQ(ReadFile("SO.Qdx"), list);
    EXPECT_FALSE(std::filesystem::exists("../other/o1.txt"));
    EXPECT_FALSE(std::filesystem::exists("../other/o2.txt"));
    EXPECT_EQ(ReadFile("../other/SO.Qdx"), "");
    EXPECT_EQ(Cell(0, TQuestionTableModel::Question), "Jakou barvu má citron?");

    window->History()->Redo();
    WaitForAll();
    EXPECT_EQ(ReadFile("../other/o1.txt"), first);
    EXPECT_FALSE(std::filesystem::exists("q1.txt"));
}

TEST_F(OtherSetCopyWindowTest, UndoIsRefusedWhereACopyChangedMeanwhile) {
    Open();
    Select(0);
    window->Copying()->CopySelectedTo(m_other, false);
    WaitForAll();
    ASSERT_TRUE(std::filesystem::exists("../other/o1.txt"));
    WriteFile("../other/o1.txt", QuestionFileContents(Czech("Jinak", "A")));
    QString refusal;
    PressInNextBox("OK", refusal);
    window->History()->Undo();
    WaitForAll();
    EXPECT_TRUE(refusal.contains("o1.txt se od té doby změnil")) << refusal.toStdString();
    EXPECT_TRUE(std::filesystem::exists("../other/o1.txt"));
    EXPECT_TRUE(std::filesystem::exists("q1.txt"));
}

TEST_F(OtherSetCopyWindowTest, TooFewFreeNamesChangeNothingUntilTheOtherRegisterGrows) {
    WriteFile("../other/FileList.Qdx", "o1.txt\r\n");
    Open();
    const auto here = FolderEntries();
    SelectFirstTwo();
    QString asked;
    PressInNextBox("Zrušit", asked);
    window->Copying()->CopySelectedTo(m_other, true);
    WaitForAll();
    EXPECT_TRUE(QTest::qWaitFor([&asked] { return !asked.isEmpty(); }, 5'000));
    EXPECT_EQ(asked, QStringLiteral("Sada %1 má jen 1 volné jméno, otázky potřebují 2 volná "
                                    "jména: chybí 1 volné jméno. Nic jsem nezměnil.")
                         .arg(m_other));
    EXPECT_EQ(FolderEntries(), here);
    EXPECT_EQ(FolderEntries("../other"), std::set<std::string>({"FileList.Qdx"}));

    PressInNextBox("Rozšířit rejstřík…", asked);
    AnswerNextBox([](QWidget* box) {
        auto* dialog = qobject_cast<QInputDialog*>(box);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->intValue(), 1);
        dialog->accept();
    });
    window->Copying()->CopySelectedTo(m_other, true);
    ASSERT_TRUE(QTest::qWaitFor([] { return std::filesystem::exists("../other/o2.txt"); }, 10'000));
    WaitForAll();
    EXPECT_FALSE(std::filesystem::exists("q1.txt"));
    EXPECT_FALSE(std::filesystem::exists("q2.txt"));
}

TEST_F(OtherSetCopyWindowTest, AQuestionTheOtherSetHoldsIsLeftOutOnRequest) {
    WriteFile("../other/o3.txt", QuestionFileContents(Czech("Kolik je 2 + 2?", "4")));
    Open();
    SelectFirstTwo();
    QString asked;
    PressInNextBox("Vynechat", asked);
    window->Copying()->CopySelectedTo(m_other, false);
    ASSERT_TRUE(QTest::qWaitFor([] { return std::filesystem::exists("../other/o1.txt"); }, 10'000));
    WaitForAll();
    EXPECT_TRUE(asked.contains("q2.txt „Kolik je 2 + 2?“ – stejné znění má o3.txt"))
        << asked.toStdString();
    EXPECT_EQ(ReadFile("../other/o1.txt"), ReadFile("q1.txt"));
    EXPECT_FALSE(std::filesystem::exists("../other/o2.txt"));
}

// A question a third set of the bank (the sets beside this one) holds too: named with that set,
// still copied unless the author leaves it out, the other set's own duplicates asked about after.
TEST_F(OtherSetCopyWindowTest, AQuestionAThirdSetHoldsIsNamedAndLeftOutOnRequest) {
    std::filesystem::create_directory("../treti");
    WriteFile("../treti/t9.txt", QuestionFileContents(Czech("jakou barvu ma citron", "Žlutá")));
    WriteFile("../treti/FileList.Qdx", "t9.txt\r\n");
    WriteFile("../other/o3.txt", QuestionFileContents(Czech("Kolik je 2 + 2?", "4")));
    WriteBankFolders(BankFoldersFile(), {Folder().string()});
    Open();
    SelectFirstTwo();
    QString elsewhere;
    QString held;
    AnswerNextBox([&](QWidget* box) {
        auto* messageBox = qobject_cast<QMessageBox*>(box);
        ASSERT_NE(messageBox, nullptr);
        elsewhere = messageBox->text();
        EXPECT_EQ(messageBox->defaultButton()->text(), "Přesto zkopírovat");
        PressInNextBox("Přesto zkopírovat", held);
        for (QAbstractButton* shown : messageBox->buttons()) {
            if (shown->text() == "Vynechat") {
                shown->click();
            }
        }
    });
    window->Copying()->CopySelectedTo(m_other, false);
    ASSERT_TRUE(QTest::qWaitFor([] { return std::filesystem::exists("../other/o1.txt"); }, 10'000));
    WaitForAll();
    EXPECT_TRUE(elsewhere.contains("q1.txt „Jakou barvu má citron?“ – už je v sadě treti, t9.txt"))
        << elsewhere.toStdString();
    EXPECT_FALSE(elsewhere.contains("q2.txt")) << elsewhere.toStdString();
    // q1 left out; q2, which the other set holds, copied all the same as asked.
    EXPECT_TRUE(held.contains("q2.txt „Kolik je 2 + 2?“ – stejné znění má o3.txt"))
        << held.toStdString();
    EXPECT_EQ(ReadFile("../other/o1.txt"), ReadFile("q2.txt"));
    EXPECT_FALSE(std::filesystem::exists("../other/o2.txt"));
}

}  // namespace
}  // namespace tarnel
