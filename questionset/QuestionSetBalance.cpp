// The window's evening out of the right answers: the plan made off the window's thread, the
// author asked, the questions reordered as one step that Zpět takes back.
#include <QMessageBox>
#include <QStatusBar>

#include "AnswerBalance.h"
#include "Cp1250Text.h"
#include "CzechCount.h"
#include "QuestionSetWindow.h"
#include "SetChanges.h"

namespace tarnel {

// First of two steps. The job works on its own copy of the set's folder and only makes the plan;
// no answer is reordered before the author agrees. What uses the window, the boxes and the next
// step, stands in the lambda the job returns.
void TQuestionSetWindow::BalanceAnswers() {
    if (m_work.Running()) {
        return;
    }
    StartWork(
        QStringLiteral("Počítám správné odpovědi…"), false,
        [this, set = m_set](const TWorkControl&) -> TBackgroundWork::TShowResult {
            // The set is checked anew here instead of taken from the table, so the plan rests on
            // the files as they are now.
            const TSetCheck check = CheckQuestionSet(set);
            std::vector<TAnswerMove> moves = PlanAnswerBalance(check);
            const QString spread = QString::fromStdString(DescribeSpread(SpreadOf(check)));
            return [this, moves = std::move(moves), spread] {
                // An empty plan means there is nothing to reorder: the spread is told and no
                // second step starts.
                if (moves.empty()) {
                    QMessageBox::information(
                        this, kQuestionSetTitle,
                        QStringLiteral("Správné odpovědi jsou rozložené rovnoměrně, není co "
                                       "měnit.\n%1")
                            .arg(spread));
                    return;
                }
                const auto answer = QMessageBox::question(
                    this, kQuestionSetTitle,
                    QStringLiteral("%1\nPřeuspořádat odpovědi u %2, aby se počty správných "
                                   "odpovědí A, B, C a D lišily nejvýš o jednu? Znění otázek, "
                                   "jejich odpovědi ani to, která je správná, se nezmění, jen "
                                   "pořadí odpovědí.")
                        .arg(spread, QString::fromStdString(
                                         CzechCount(moves.size(), "otázky", "otázek", "otázek"))),
                    QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
                if (answer == QMessageBox::Yes) {
                    // Starts a second piece of work out of the first one's result. WorkFinished
                    // then finds work running and leaves the reload to the end of the second.
                    BalanceAgreed(moves);
                }
            };
        },
        QStringLiteral("Správné odpovědi nelze spočítat"));
}

// Second step, after the author's Yes. A file may have changed since the plan was made: such files
// come back in changedMeanwhile, the reordered ones in moved.
void TQuestionSetWindow::BalanceAgreed(std::vector<TAnswerMove> moves) {
    StartWork(
        QStringLiteral("Přeuspořádávám odpovědi…"), false,
        [this, set = m_set,
         moves = std::move(moves)](const TWorkControl&) -> TBackgroundWork::TShowResult {
            // The namespace is needed: inside the class the plain name means the window's own
            // BalanceAnswers, which takes no arguments.
            TBalanceResult result = tarnel::BalanceAnswers(set, moves);
            QStringList changed;
            for (const TAnswerMove& move : result.changedMeanwhile) {
                changed << FromCp1250(move.name);
            }
            return [this, set, reordered = std::move(result.moved), changed] {
                // Where no file was reordered no step is kept, so Zpět does not offer one that
                // would change nothing.
                if (!reordered.empty()) {
                    KeepChange(new TAnswerBalance(set, reordered));
                }
                statusBar()->showMessage(QStringLiteral("Přeuspořádány odpovědi: %1")
                                             .arg(QString::fromStdString(CzechCount(
                                                 reordered.size(), "otázka", "otázky", "otázek"))));
                // Comes last because the box waits for the author; the step is kept and the count
                // shown by then.
                if (!changed.isEmpty()) {
                    QMessageBox::warning(
                        this, kQuestionSetTitle,
                        QStringLiteral("Tyto soubory se mezitím změnily, a tak jsem je nechal, "
                                       "jak jsou: %1")
                            .arg(changed.join(QStringLiteral(", "))));
                }
            };
        },
        QStringLiteral("Odpovědi nelze přeuspořádat"));
}

}  // namespace tarnel
