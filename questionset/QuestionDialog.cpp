// The correction dialog's fields and buttons.
#include "QuestionDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>

#include "Cp1250Text.h"
#include "FieldSpelling.h"
#include "QuestionField.h"
#include "SetCheck.h"

namespace tarnel {

namespace {

// Edits one question in text fields and gives it back through Question; the dialog itself saves no
// file. SetQuestion turns Windows-1250 text into the fields' Unicode, and Question turns it back
// and builds a new question from the fields. Problems checks that question alone and against the
// texts given to SetOtherTexts, which is to be called before the author can save if repeated texts
// are to be noticed. accept shows what Problems found and lets the author decide.
QLineEdit* Field(const QString& accessibleName, QWidget* parent) {
    auto* field = new QLineEdit(parent);
    field->setAccessibleName(accessibleName);
    field->setValidator(new TQuestionFieldValidator(field));
    field->setMinimumWidth(420);
    return field;
}

}  // namespace

TQuestionDialog::TQuestionDialog(const QString& title, const TQuestion& question, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(title);
    auto* form = new QFormLayout;
    m_text = Field(QStringLiteral("Znění otázky"), this);
    form->addRow(QStringLiteral("Znění &otázky:"), m_text);
    for (int i = 0; i < 4; ++i) {
        const QString number = QString::number(i + 1);
        m_answers[i] = Field(QStringLiteral("Odpověď ") + number, this);
        // The four buttons share the dialog as parent, and Qt makes such radio buttons exclusive:
        // checking one clears the others without a button group.
        m_rightAnswer[i] = new QRadioButton(QStringLiteral("správná"), this);
        m_rightAnswer[i]->setAccessibleName(QStringLiteral("Správná odpověď ") + number);
        auto* row = new QHBoxLayout;
        row->addWidget(m_answers[i], 1);
        row->addWidget(m_rightAnswer[i]);
        // A label of its own, so that its mnemonic moves the focus to the answer.
        auto* label = new QLabel(QStringLiteral("Odpověď &") + number + QLatin1Char(':'), this);
        label->setBuddy(m_answers[i]);
        form->addRow(label, row);
    }
    m_author = Field(QStringLiteral("Autor otázky"), this);
    form->addRow(QStringLiteral("&Autor otázky:"), m_author);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Save)->setText(QStringLiteral("Uložit změny"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
    setLayout(form);
    // The author's field is left out, so names aren't underlined as typos.
    m_spelling =
        new TFieldSpelling({m_text, m_answers[0], m_answers[1], m_answers[2], m_answers[3]}, this);
    SetQuestion(question);
}

void TQuestionDialog::SetQuestion(const TQuestion& question) {
    m_text->setText(FromCp1250(question.Text));
    const std::array<const std::string*, 4> answers = question.Answers();
    for (int i = 0; i < 4; ++i) {
        m_answers[i]->setText(FromCp1250(*answers[i]));
    }
    // Correct counts from 1 and must be 1 to 4, as it is used as an index unchecked: 3 checks
    // m_rightAnswer[2].
    m_rightAnswer[question.Correct - 1]->setChecked(true);
    m_author->setText(FromCp1250(question.Author));
}

TQuestion TQuestionDialog::Question() const {
    TQuestion question;
    question.Text = ToCp1250(m_text->text());
    // These pointers lead into the local question, so writing through them fills its answers.
    const std::array<std::string*, 4> answers = question.Answers();
    for (int i = 0; i < 4; ++i) {
        *answers[i] = ToCp1250(m_answers[i]->text());
    }
    for (int i = 0; i < 4; ++i) {
        if (m_rightAnswer[i]->isChecked()) {
            // Back to counting from 1: the third button gives 3. With no button checked, Correct
            // keeps the value a new TQuestion has.
            question.Correct = i + 1;
        }
    }
    question.Author = ToCp1250(m_author->text());
    return question;
}

}  // namespace tarnel

namespace tarnel {

// Replaces the earlier texts as a whole. The map holds one file name for each text.
void TQuestionDialog::SetOtherTexts(std::map<std::string, std::string> otherTexts) {
    m_otherTexts = std::move(otherTexts);
}

QStringList TQuestionDialog::Problems() const {
    const TQuestion question = Question();
    std::vector<TProblem> problems = ProblemsOfQuestion(question);
    // The match is exact, byte for byte in Windows-1250: a different case or a trailing space
    // makes another text.
    if (const auto same = m_otherTexts.find(question.Text); same != m_otherTexts.end()) {
        problems.push_back({.kind = TProblem::TKind::SameTextAs, .detail = same->second});
    }
    QStringList described;
    for (const TProblem& problem : problems) {
        described << QString::fromStdString(DescribeProblem(problem));
    }
    return described;
}

// Without problems it closes at once. Otherwise only the Save button goes on; Cancel is the
// default, so Enter or Escape leads back to the fields with their contents kept.
void TQuestionDialog::accept() {
    const QStringList problems = Problems();
    if (!problems.isEmpty() &&
        QMessageBox::warning(this, windowTitle(),
                             QStringLiteral("Kontrola sady by u otázky hlásila:\n\n%1\n\n"
                                            "Přesto uložit?")
                                 .arg(problems.join(QLatin1Char('\n'))),
                             QMessageBox::Save | QMessageBox::Cancel,
                             QMessageBox::Cancel) != QMessageBox::Save) {
        return;
    }
    QDialog::accept();
}

}  // namespace tarnel
