// The question set window: every question of a set in a table with its state, a search, and
// the corrections an author makes to a set without touching a file by hand.
#pragma once

#include <QMainWindow>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "BackgroundWork.h"
#include "Interchange.h"
#include "PrintTestDialog.h"
#include "SetCheck.h"
#include "SetFolder.h"
#include "SetReader.h"

class QAction;
class QCloseEvent;
class QCheckBox;
class QLabel;
class QLineEdit;
class QProcess;
class QProgressBar;
class QPushButton;
class QTableView;
class QUndoStack;

namespace tarnel {

// The window's title, and its boxes'.
extern const QString kQuestionSetTitle;

class TIoFailure;
struct TAnswerMove;
struct TOtherSetCheck;
struct TQuestionToCopy;
class TQuestionTable;
class TSetChange;
class TQuestionTableModel;

class TQuestionSetWindow : public QMainWindow {
    Q_OBJECT
public:
    // Shows the set in `set`.
    explicit TQuestionSetWindow(TSetFolder set, QWidget* parent = nullptr);
    ~TQuestionSetWindow() override;

    // Reads the set again, off the window's thread; the table follows once it is read.
    void Reload();
    // True while a reading is under way.
    bool Loading() const;
    // True while work on the set runs (an import, an export, writing the game's list…).
    bool Working() const { return m_work.Running(); }
    // Asks the work under way to stop, as Zrušit does.
    void StopWork() { m_work.Stop(); }

    // The actions of the buttons, on the selected row where they need one.
    void EditSelected();
    void RemoveSelected();
    void MoveWaitingQuestion();
    void EnlargeRegister();
    void SynchronizeNow();
    void WriteQuestions();
    void OpenAnotherSet();
    // Takes back the last change to the set, and makes it again.
    void Undo();
    void Redo();
    // Asks for a file, then imports from it or exports to it.
    void ImportQuestions();
    void ExportQuestions();
    // Asks for the printed test's title, groups, seed and file in one dialog, then prints it.
    void PrintTest();
    // Reorders the answers of the fewest questions, so that the right answers spread evenly.
    void BalanceAnswers();
    // Ask for another set, then copy or move the selected questions there.
    void CopyToAnotherSet();
    void MoveToAnotherSet();
    // Copies or moves the selected questions to the set in `folder`, asking about questions it
    // holds already and about too few free names there.
    void CopySelectedTo(const QString& folder, bool move);
    // Shows what the file would bring in and imports it if the author agrees.
    void ImportFrom(const QString& path);
    // Writes every whole question of the set to the file, in the format of its extension; a
    // printable test as `print` asks (its file aside), titled with the set's name without a
    // title.
    void ExportTo(const QString& path, const TPrintChoice& print = {});

    TQuestionTable* Questions() const { return m_questions; }
    QTableView* Table() const;
    TQuestionTableModel* Model() const;
    QLineEdit* SearchField() const { return m_search; }
    QCheckBox* ShowFreeBox() const { return m_showFree; }
    QCheckBox* ProblemsOnlyBox() const { return m_problemsOnly; }
    QCheckBox* TyposOnlyBox() const { return m_typosOnly; }
    // What the window says while the Czech dictionary is missing; hidden otherwise.
    QLabel* SpellingNote() const { return m_spellingNote; }
    QLabel* SetState() const { return m_setState; }
    QLabel* FoundCount() const { return m_found; }
    QUndoStack* Changes() const { return m_changes; }

signals:
    // After the set was read and the table shows it.
    void Loaded();
    // After work on the set ended and its result was shown.
    void WorkEnded();

protected:
    void changeEvent(QEvent* event) override;
    // Closing lets a reading go at once; work on the set is asked to stop, and the window
    // closes once it has.
    void closeEvent(QCloseEvent* event) override;

private:
    // Every action of the window, with its shortcut where it has one; the buttons show them.
    void CreateActions();
    QAction* CreateAction(const QString& text, void (TQuestionSetWindow::*slot)());
    void CreateMenus();
    void CreateWidgets();
    void ShowHelp();
    void ShowAbout();
    void ConnectWidgets();

    // Rows read so far, from row `first` on.
    void ShowRowsRead(std::size_t first, std::vector<TEntryCheck> rows);
    void ShowReading(const TSetReading& reading);
    // "Nalezeno: N z M" beside the search while rows are left out.
    void ShowFoundCount();
    void ShowCheck(const TSetCheck& check);
    // The one way a failure reaches the author: in the status bar and in a box. With a
    // failure, "what: its message".
    void ShowFailure(const QString& what);
    void ShowFailure(const QString& what, const TIoFailure& failure);
    // "what: why", for whatever work on the set threw.
    void ShowFailure(const QString& what, const std::exception_ptr& failure);
    // Starts work on the set off the window's thread; its failure is shown as "what: why".
    // The set is read again once it ended.
    void StartWork(const QString& progress, bool canStop, TBackgroundWork::TJob job,
                   const QString& whatFailed);
    void WorkStarted(const QString& progress, bool canStop);
    void WorkFinished();
    // Keeps a change the author can take back.
    void KeepChange(TSetChange* change);
    // Takes back or makes again the change before (Undo) or after (Redo) the stack's index.
    void StepThroughChanges(bool back);
    // The import's second step: the questions the author agreed to.
    void ImportAgreed(std::vector<TIncomingQuestion> questions);
    void BalanceAgreed(std::vector<TAnswerMove> moves);
    void AskForAnotherSet(bool move);
    // The copy's second step, once the other set was read.
    void CopyChecked(const QString& folder, std::vector<TQuestionToCopy> questions,
                     const TOtherSetCheck& check, bool move);
    // Adds names to the other set's register, then copies the selected questions again.
    void EnlargeOtherSet(const QString& folder, std::size_t missing, bool move);
    void UpdateButtons();
    // The interchange format of a file's extension; says so and gives nullopt for another one.
    std::optional<TFormat> FormatOfFile(const QString& path);
    // The register name of the selected row when it has a file, and the name as shown.
    struct TSelectedFile {
        std::string name;  // Windows-1250
        QString shown;
        QString text;  // the question's text, where the file has one
    };
    std::optional<TSelectedFile> SelectedFile() const;
    // The set's folder, by its path.
    QString Folder() const { return QString::fromStdString(m_set.Path()); }
    // Every selected row that has a file, in the table's order.
    std::vector<TSelectedFile> SelectedFiles() const;
    // Deletes for good the files no trash could take, after asking.
    void DeleteForGood(const std::vector<TSelectedFile>& files);

    TQuestionTable* m_questions;
    QLineEdit* m_search;
    QCheckBox* m_showFree;
    QCheckBox* m_problemsOnly;
    QCheckBox* m_typosOnly;
    QLabel* m_spellingNote;
    QLabel* m_setState;
    // The counts of the last check, which the status bar shows whenever no message passes.
    QString m_counts;
    QLabel* m_found;
    QAction* m_synchronize;
    QAction* m_edit;
    QAction* m_remove;
    QAction* m_move;
    QAction* m_enlarge;
    QAction* m_balance;
    QAction* m_copyTo;
    QAction* m_moveTo;
    QAction* m_write;
    QAction* m_import;
    QAction* m_export;
    QAction* m_print;
    QAction* m_openAnother;
    QAction* m_undo;
    QAction* m_redo;
    QUndoStack* m_changes;
    QProgressBar* m_busy;
    QPushButton* m_stopWork;
    TSetReader m_reader;
    TBackgroundWork m_work;
    bool m_closeOnceIdle = false;
    QProcess* m_editor = nullptr;
    // The set the window shows.
    TSetFolder m_set;
};

}  // namespace tarnel
