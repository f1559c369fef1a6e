// The window's corrections of the set: a question corrected in its dialog, questions removed
// into the trash (or for good where there is none), the waiting question given a name, the
// register enlarged and the game's list written.
#include <QInputDialog>
#include <QMessageBox>
#include <QStatusBar>

#include <map>

#include "CountText.h"
#include "Cp1250Text.h"
#include "FileBytes.h"
#include "FileNames.h"
#include "IoFailure.h"
#include "QuestionCorrection.h"
#include "QuestionDialog.h"
#include "QuestionSetWindow.h"
#include "QuestionTableModel.h"
#include "RegisterEnlargement.h"
#include "SetChanges.h"
#include "Synchronize.h"
#include "Trash.h"

namespace tarnel {

namespace {

// The number the dialog of EnlargeRegister offers first; the author may change it.
constexpr int kDefaultNewNames = 100;

}  // namespace

// Reads the file anew instead of using the table's row, and keeps its bytes: CorrectQuestion gets
// them back with the corrected question, so that a file changed under the open dialog is noticed
// and not overwritten.
void TQuestionSetWindow::EditSelected() {
    const std::optional<TSelectedFile> selected = SelectedFile();
    if (!selected || m_work.Running()) {
        return;
    }
    const std::string name = selected->name;
    const QString shown = selected->shown;
    TQuestionToCorrect read;
    try {
        read = ReadQuestionToCorrect(m_set, name);
    } catch (const TIoFailure& failure) {
        ShowFailure(shown, failure);
        return;
    }
    // The question texts of the other files, for the dialog's warning of a second one alike.
    std::map<std::string, std::string> otherTexts;
    // Goes through the model's rows, not the filter's, so questions the search hides count too.
    // The edited file is left out, or its own text would be reported as a second one. Where
    // several files share a text, emplace keeps the first of them.
    for (int row = 0; row < Model()->rowCount(); ++row) {
        const TEntryCheck& entry = Model()->Entry(row);
        if (entry.file && entry.name != name && !entry.file->question.Text.empty()) {
            otherTexts.emplace(entry.file->question.Text, entry.name);
        }
    }
    TQuestionDialog dialog(QStringLiteral("Upravit otázku ") + shown, read.question, this);
    dialog.SetOtherTexts(std::move(otherTexts));
    // Each turn shows the same dialog again with what the author has typed. The loop ends when the
    // dialog is cancelled, when the question is saved, or when reading it again fails.
    while (dialog.exec() == QDialog::Accepted) {
        try {
            const TQuestion corrected = dialog.Question();
            CorrectQuestion(m_set, name, read.bytes, corrected);
            // The step holds the bytes from before and after the correction, which is what taking
            // it back and making it again need. It is made only once CorrectQuestion has returned
            // without throwing.
            KeepChange(new TCorrection(m_set, name, read.bytes, QuestionFileContents(corrected)));
            break;
        } catch (const TChangedOnDisk&) {
            const auto answer = QMessageBox::warning(
                this, kQuestionSetTitle,
                QStringLiteral("Soubor %1 se mezitím změnil (upravil ho někdo jiný?). Nic jsem "
                               "nepřepsal. Načíst otázku znovu? Vaše úpravy se tím ztratí.")
                    .arg(shown),
                QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
            // With No the dialog comes back with the author's edits and `read` keeps the old
            // bytes, so the next save is compared with those again.
            if (answer == QMessageBox::Yes) {
                try {
                    // Replaces the bytes together with the question: the next save is then
                    // compared with the contents the author now sees.
                    read = ReadQuestionToCorrect(m_set, name);
                    dialog.SetQuestion(read.question);
                } catch (const TIoFailure& failure) {
                    ShowFailure(shown, failure);
                    break;
                }
            }
        } catch (const TIoFailure& failure) {
            // No break here: the dialog opens again, so a failed save does not cost the author the
            // typed text.
            ShowFailure(QStringLiteral("Otázku nelze uložit"), failure);
        }
    }
    // Runs after Cancel too, because the file may have turned out to be changed by someone else.
    Reload();
}

namespace {

// How many questions the removal's box names before it only counts the rest, so that a large
// selection does not make the box taller than the screen.
constexpr int kQuestionsNamed = 5;

// "q1.txt „Kolik je 2 + 2?“", or the name alone where the file has no text.
template <typename TFile>
QString Named(const TFile& file) {
    // Both parts go into one arg call, so a "%2" inside a question's text is not taken for a place
    // to fill.
    return file.text.isEmpty() ? file.shown : QStringLiteral("%1 „%2“").arg(file.shown, file.text);
}

// The removal's question: how many, and the first few by name and text.
template <typename TFiles>
QString RemovalQuestion(const TFiles& files) {
    // A single file gets its own sentence, without a count; front() needs the list not to be
    // empty, which RemoveSelected sees to.
    if (files.size() == 1) {
        return QStringLiteral("Odstranit otázku %1? Soubor se přesune do koše.")
            .arg(Named(files.front()));
    }
    QStringList named;
    for (std::size_t i = 0; i < files.size() && i < kQuestionsNamed; ++i) {
        named << Named(files[i]);
    }
    // With 7 files the loop names 5 and this line adds "… a 2 dalších"; with exactly 5 nothing is
    // added.
    if (files.size() > kQuestionsNamed) {
        named << QStringLiteral("… a %1 dalších").arg(files.size() - kQuestionsNamed);
    }
    return QStringLiteral("Odstranit %1? Soubory se přesunou do koše.\n\n%2")
        .arg(CountText(files.size(), "otázku", "otázky", "otázek"), named.join(QLatin1Char('\n')));
}

}  // namespace

// Asks first, with No as the default button, then moves the files one by one off the window's
// thread. Files the trash does not take are gathered, and DeleteForGood asks about them
// separately.
void TQuestionSetWindow::RemoveSelected() {
    std::vector<TSelectedFile> files = SelectedFiles();
    if (files.empty() || m_work.Running()) {
        return;
    }
    if (QMessageBox::question(this, kQuestionSetTitle, RemovalQuestion(files),
                              QMessageBox::Yes | QMessageBox::No,
                              QMessageBox::No) != QMessageBox::Yes) {
        return;
    }
    StartWork(
        QStringLiteral("Přesouvám do koše…"), false,
        [this, files, set = m_set](const TWorkControl&) -> TBackgroundWork::TShowResult {
            std::vector<TRemoval::TTrashed> trashed;
            std::vector<TSelectedFile> untrashable;
            for (const TSelectedFile& file : files) {
                const std::string path = PathOfName(file.name);
                // The bytes are read before the move, while the file still stands at its path; the
                // step for Zpět keeps them beside the place in the trash.
                std::string bytes = ReadFileBytes(set, path);
                if (std::optional<QString> where =
                        MoveToTrash(QString::fromStdString(set.PathOf(path)))) {
                    trashed.push_back({file.name, std::move(bytes), *where});
                } else {
                    untrashable.push_back(file);
                }
            }
            // The game's list is written once after all the moves, and not at all where no file
            // left the set.
            if (!trashed.empty()) {
                Synchronize(set, [](std::size_t) {});
            }
            return [this, set, trashed = std::move(trashed), untrashable = std::move(untrashable)] {
                if (!trashed.empty()) {
                    KeepChange(new TRemoval(set, trashed));
                    statusBar()->showMessage(
                        QStringLiteral("Do koše: %1")
                            .arg(CountText(trashed.size(), "otázka", "otázky", "otázek")));
                }
                // Comes after KeepChange, so what did go to the trash can be taken back whatever
                // the author answers about the rest.
                if (!untrashable.empty()) {
                    DeleteForGood(untrashable);
                }
            };
        },
        QStringLiteral("Otázky nelze odstranit"));
}

// Names all the files, not just the first five, because this removal cannot be taken back. No is
// the default button here too.
void TQuestionSetWindow::DeleteForGood(const std::vector<TSelectedFile>& files) {
    QStringList named;
    for (const TSelectedFile& file : files) {
        named << Named(file);
    }
    if (QMessageBox::question(this, kQuestionSetTitle,
                              QStringLiteral("Složka sady nemá koš (třeba na sdílené složce). "
                                             "Smazat natrvalo? Vrátit to pak nepůjde.\n\n%1")
                                  .arg(named.join(QLatin1Char('\n'))),
                              QMessageBox::Yes | QMessageBox::No,
                              QMessageBox::No) != QMessageBox::Yes) {
        return;
    }
    // The job does not touch the window and returns nullptr, as there is nothing to show at the
    // end. No step is kept, and the table is read again by WorkFinished.
    StartWork(
        QStringLiteral("Mažu otázky…"), false,
        [files, set = m_set](const TWorkControl&) -> TBackgroundWork::TShowResult {
            for (const TSelectedFile& file : files) {
                RemoveQuestionFile(set, file.name);
            }
            Synchronize(set, [](std::size_t) {});
            return nullptr;
        },
        QStringLiteral("Otázku nelze smazat"));
}

// Gives the waiting question a name from the register and writes the game's list. Where the
// register has no free name it changes nothing and offers to enlarge it.
void TQuestionSetWindow::MoveWaitingQuestion() {
    if (m_work.Running()) {
        return;
    }
    StartWork(
        QStringLiteral("Přesouvám čekající otázku…"), false,
        [this, set = m_set](const TWorkControl&) -> TBackgroundWork::TShowResult {
            // Read before the move, while the question still stands under the waiting name;
            // TWaitingMove keeps the bytes with the new name.
            std::string bytes = ReadFileBytes(set, kFallbackName);
            const std::optional<std::string> name = tarnel::MoveWaitingQuestion(set);
            if (!name) {
                return [this] {
                    const auto answer = QMessageBox::question(
                        this, kQuestionSetTitle,
                        QStringLiteral("Rejstřík nemá žádné volné jméno. Rozšířit ho a otázku "
                                       "pak přesunout?"),
                        QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
                    if (answer == QMessageBox::Yes) {
                        EnlargeRegister();
                    }
                };
            }
            Synchronize(set, [](std::size_t) {});
            return [this, set, name = *name, bytes = std::move(bytes)] {
                KeepChange(new TWaitingMove(set, name, bytes));
                statusBar()->showMessage(
                    QStringLiteral("Otázka z ~CREATOR.QDX je teď v %1.").arg(FromCp1250(name)));
            };
        },
        QStringLiteral("Otázku nelze přesunout"));
}

// Enlarges the register by as many names as the author asks for. No step is kept for it, so Zpět
// does not take the names back.
void TQuestionSetWindow::EnlargeRegister() {
    if (m_work.Running()) {
        return;
    }
    bool given = false;
    // The dialog holds the number between 1 and kMostNewNames, so the cast to std::size_t below
    // cannot meet a negative one. `given` tells Cancel from an accepted default.
    const int count =
        QInputDialog::getInt(this, kQuestionSetTitle, QStringLiteral("Kolik jmen přidat?"),
                             kDefaultNewNames, 1, static_cast<int>(kMostNewNames), 1, &given);
    if (!given) {
        return;
    }
    StartWork(
        QStringLiteral("Rozšiřuji rejstřík…"), false,
        [this, count, set = m_set](const TWorkControl&) -> TBackgroundWork::TShowResult {
            const TEnlargement enlargement =
                tarnel::EnlargeRegister(set, static_cast<std::size_t>(count));
            return [this, added = enlargement.added.size()] {
                statusBar()->showMessage(QStringLiteral("Přidáno jmen: %1").arg(added));
            };
        },
        QStringLiteral("Rejstřík nelze rozšířit"));
}

void TQuestionSetWindow::SynchronizeNow() {
    if (m_work.Running()) {
        return;
    }
    StartWork(
        QStringLiteral("Zapisuji seznam pro hru…"), false,
        [this, set = m_set](const TWorkControl&) -> TBackgroundWork::TShowResult {
            std::size_t listed = 0;
            // Each call of the callback overwrites `listed`, so the message tells the last count
            // reported.
            Synchronize(set, [&listed](std::size_t count) { listed = count; });
            return [this, listed] {
                statusBar()->showMessage(QStringLiteral("Seznam pro hru zapsán: %1")
                                             .arg(CountText(listed, "otázka", "otázky", "otázek")));
            };
        },
        QStringLiteral("Seznam pro hru nelze zapsat"));
}

}  // namespace tarnel
