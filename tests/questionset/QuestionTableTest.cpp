// The set window's table as an author reads it: every column at the first size, the whole
// question of the current row under the table, sorting by a header in Czech order, and the
// questions with problems alone; search, selection and undo on the sorted view.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSplitter>
#include <QTableView>
#include <QTest>

#include <filesystem>
#include <optional>
#include <string>

#include "Cp1250.h"
#include "Question.h"
#include "QuestionPreview.h"
#include "QuestionSetWindowFixture.h"
#include "QuestionTable.h"
#include "QuestionTableModel.h"
#include "Synchronize.h"
#include "TempFolder.h"

namespace tarnel {
namespace {

using test::Czech;
using test::Here;
using test::Press;
using test::QuestionSetWindowTest;
using test::ReadFile;
using test::WriteFile;

// Six lines: two questions whose order tells Czech collation ("ch" after "h") from the code
// points', an empty file, a free name, and a question far longer than the window is wide.
class QuestionTableTest : public QuestionSetWindowTest {
protected:
    // Extends the base fixture's set to six registered names. Only q4.txt and q5.txt are written
    // here; q6.txt stays a name without a file. Synchronize comes last so that it works on the new
    // register and both new files.
    void SetUp() override {
        QuestionSetWindowTest::SetUp();
        WriteFile("FileList.Qdx", "q1.txt\r\nq2.txt\r\nq3.txt\r\nq4.txt\r\nq5.txt\r\nq6.txt\r\n");
        WriteFile("q4.txt", QuestionFileContents(Czech("Chata stojí v lese?", "Ano")));
        WriteFile("q5.txt", QuestionFileContents(Czech("Hrad Karlštejn založil?", "Karel IV.")));
        Synchronize(Here(), [](std::size_t) {});
    }

    // Walks the view's rows from the top, so one list tells both the sort order and which rows a
    // filter left out.
    QStringList FileNamesInOrder() const {
        QStringList names;
        for (int row = 0; row < Rows(); ++row) {
            names << Cell(row, TQuestionTableModel::FileName);
        }
        return names;
    }
    // Sends a real click, so the sort goes through the header's own handling. The section's
    // position is in viewport coordinates, hence the viewport is the target; four pixels in keeps
    // the click off the section's left edge.
    void ClickHeader(int column) {
        QHeaderView* header = window->Table()->horizontalHeader();
        QTest::mouseClick(
            header->viewport(), Qt::LeftButton, {},
            QPoint(header->sectionViewportPosition(column) + 4, header->height() / 2));
    }
    TQuestionPreview* Preview() const { return window->Questions()->Preview(); }
};

TEST_F(QuestionTableTest, EveryColumnShowsAtTheFirstSizeAndTheQuestionTakesTheRest) {
    // Thirty times 43 characters, 1,290 in all: no column could show it whole, so the widths
    // cannot simply follow the contents.
    std::string longText;
    for (int i = 0; i < 30; ++i) {
        longText += "Která z následujících možností je správná? ";
    }
    TQuestion question = Czech(longText.c_str(), "Tato");
    WriteFile("q1.txt", QuestionFileContents(question));
    WriteFile("q3.txt", "jeden řádek\r\n");
    Open();
    window->show();
    // Positions and widths are settled only once the window is laid out on the screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&*window));
    ASSERT_LE(window->frameGeometry().width(), 1024);
    QTableView* table = window->Table();
    QHeaderView* header = table->horizontalHeader();
    EXPECT_FALSE(table->horizontalScrollBar()->isVisible());
    // A column passes when it begins and ends inside the viewport and is no narrower than its
    // header asks for, so titles are not squeezed to make room.
    for (int column = 0; column < TQuestionTableModel::ColumnCount; ++column) {
        SCOPED_TRACE(column);
        EXPECT_GE(header->sectionViewportPosition(column), 0);
        EXPECT_LE(header->sectionViewportPosition(column) + header->sectionSize(column),
                  table->viewport()->width());
        EXPECT_GE(header->sectionSize(column), header->sectionSizeHint(column));
    }
    EXPECT_GE(header->sectionSize(TQuestionTableModel::Question), 200);
    // The cell may cut the text, the tooltip may not. The question holds Windows-1250 bytes, so
    // they are converted before comparing.
    const QModelIndex cell = table->model()->index(0, TQuestionTableModel::Question);
    EXPECT_EQ(cell.data(Qt::ToolTipRole).toString().toStdString(), Cp1250ToUtf8(question.Text));
}

TEST_F(QuestionTableTest, ThePreviewShowsTheCurrentQuestionWholeWithItsRightAnswerInWords) {
    TQuestion question = Czech("Jakou barvu má citron?", "Žlutá");
    // Correct counts from 1 and the preview's Answer() from 0: 3 here is Answer(2), lettered C.
    question.Correct = 3;
    question.Answer3 = Utf8ToCp1250("Žlutou <b>jako</b> slunce");
    question.Author = "Eva";
    WriteFile("q1.txt", QuestionFileContents(question));
    Open();
    EXPECT_EQ(Preview()->QuestionText()->text(), "Vyberte otázku v tabulce.");
    Select(0);
    EXPECT_EQ(Preview()->QuestionText()->text(), "Jakou barvu má citron?");
    EXPECT_EQ(Preview()->Answer(0)->text(), "A) Žlutá");
    EXPECT_EQ(Preview()->Answer(2)->text(), "C) Žlutou <b>jako</b> slunce   ✔ správná odpověď");
    // Plain text keeps the author's <b> as typed; a label left to detect the format could take it
    // for markup.
    EXPECT_EQ(Preview()->Answer(2)->textFormat(), Qt::PlainText);
    EXPECT_TRUE(Preview()->Answer(2)->font().bold());
    EXPECT_FALSE(Preview()->Answer(0)->font().bold());
    EXPECT_EQ(Preview()->Origin()->text(), "Autor: Eva · Soubor: q1.txt");
    // The window is never shown in this test, so isVisible() would be false for every label;
    // isHidden() tells whether the label itself was hidden.
    EXPECT_TRUE(Preview()->Problems()->isHidden());
    EXPECT_EQ(Preview()->Answer(3)->accessibleName(), "Odpověď D");

    // Row 2 is the empty q3.txt: no answers to show, and no author in the origin line.
    Select(2);
    EXPECT_EQ(Preview()->QuestionText()->text(), "Soubor nejde přečíst jako otázku.");
    EXPECT_EQ(Preview()->Origin()->text(), "Soubor: q3.txt");
    EXPECT_FALSE(Preview()->Problems()->isHidden());
    EXPECT_EQ(Preview()->Problems()->text(), "Problémy:\n– prázdný soubor");
    EXPECT_TRUE(Preview()->Answer(0)->isHidden());
    Select(5);
    EXPECT_EQ(Preview()->QuestionText()->text(), "Volné jméno, zatím bez otázky.");

    // A reading that changes the current question's file shows it anew.
    Select(1);
    WriteFile("q2.txt", QuestionFileContents(Czech("Kolik je 3 + 3?", "6")));
    window->Reload();
    WaitForReading();
    EXPECT_EQ(Preview()->QuestionText()->text(), "Kolik je 3 + 3?");
}

TEST_F(QuestionTableTest, AHeaderClickSortsInCzechOrderBothWaysAndSortAndPreviewHeightAreKept) {
    Open();
    // Ascending gives Hrad, Chata, Jakou, Kolik; by code points Chata would come before Hrad.
    ClickHeader(TQuestionTableModel::Question);
    // The empty file and the free name have no text: first, in register order.
    EXPECT_EQ(FileNamesInOrder(),
              QStringList({"q3.txt", "q6.txt", "q5.txt", "q4.txt", "q1.txt", "q2.txt"}));
    // The second click reverses the order. Only the four rows with text are compared, which leaves
    // the order of the two without text open.
    ClickHeader(TQuestionTableModel::Question);
    EXPECT_EQ(FileNamesInOrder().mid(0, 4), QStringList({"q2.txt", "q1.txt", "q4.txt", "q5.txt"}));
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&*window));
    QSplitter* splitter = window->Questions()->Splitter();
    // Moves 40 pixels from the table to the preview and keeps the sum, so the splitter has nothing
    // to share out again: 300 and 200 would become 260 and 240.
    const int tableHeight = splitter->sizes()[0] - 40;
    splitter->setSizes({tableHeight, splitter->sizes()[1] + 40});

    // The first window is destroyed before the second opens, so the sort and the height can only
    // come from what was stored.
    window.reset();
    Open();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&*window));
    EXPECT_EQ(window->Questions()->Splitter()->sizes()[0], tableHeight);
    EXPECT_EQ(window->Table()->horizontalHeader()->sortIndicatorSection(),
              TQuestionTableModel::Question);
    // The descending direction is kept too, not just the column.
    EXPECT_EQ(FileNamesInOrder().mid(0, 4), QStringList({"q2.txt", "q1.txt", "q4.txt", "q5.txt"}));

    // Another column starts ascending, which by line is the register's order again.
    ClickHeader(TQuestionTableModel::Line);
    EXPECT_EQ(FileNamesInOrder(),
              QStringList({"q1.txt", "q2.txt", "q3.txt", "q4.txt", "q5.txt", "q6.txt"}));
}

TEST_F(QuestionTableTest, SearchSelectionAndUndoWorkOnTheSortedView) {
    Open();
    ClickHeader(TQuestionTableModel::Question);
    ClickHeader(TQuestionTableModel::Question);
    // Lower case finds "Hrad", so the search ignores case.
    window->SearchField()->setText("hrad");
    EXPECT_EQ(FileNamesInOrder(), QStringList({"q5.txt"}));
    window->SearchField()->clear();

    const std::optional<std::string> before = ReadFile("q2.txt");
    // Row 0 of the sorted view is q2.txt, but the register's first is q1.txt: a row number used
    // without mapping it back would remove the wrong question.
    Select(0);
    // The answer is set up before the removal asks for it.
    Press(QMessageBox::Yes);
    window->Corrections()->RemoveSelected();
    WaitForWork();
    // The files change first and the set is read again afterwards, so the table is checked only
    // after both waits.
    WaitForReading();
    EXPECT_FALSE(std::filesystem::exists("q2.txt"));
    EXPECT_EQ(FileNamesInOrder().mid(0, 1), QStringList({"q1.txt"}));

    window->History()->Undo();
    WaitForWork();
    WaitForReading();
    EXPECT_EQ(ReadFile("q2.txt"), before);
    EXPECT_EQ(FileNamesInOrder().mid(0, 2), QStringList({"q2.txt", "q1.txt"}));
}

TEST_F(QuestionTableTest, ProblemsOnlyShowsTheRowsWithProblemsAndCountsThem) {
    // Two lines are not a whole question, so q5.txt joins the empty q3.txt. The free name q6.txt
    // is no problem, yet it counts in the total of 6.
    WriteFile("q5.txt", "jen dva\r\nřádky\r\n");
    Open();
    window->ProblemsOnlyBox()->setChecked(true);
    EXPECT_EQ(FileNamesInOrder(), QStringList({"q3.txt", "q5.txt"}));
    EXPECT_EQ(window->FoundCount()->text(), "Nalezeno: 2 z 6");
    // Only q1.txt mentions a citron and it has no problems: both filters must hold at once, so
    // nothing is left.
    window->SearchField()->setText("citron");
    EXPECT_EQ(window->FoundCount()->text(), "Nalezeno: 0 z 6, hledaný text nemá žádná otázka");
    window->SearchField()->clear();
    window->ProblemsOnlyBox()->setChecked(false);
    EXPECT_EQ(Rows(), 6);
    EXPECT_EQ(window->FoundCount()->text(), "");
}

}  // namespace
}  // namespace tarnel
