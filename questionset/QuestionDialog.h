// Correcting one question: its wording, four answers, the right one and the author, in fields
// that follow the editor's own rules (Windows-1250 characters only, one line, stored untrimmed).
#pragma once

#include <QDialog>

#include <array>

#include "Question.h"

class QLineEdit;
class QRadioButton;

namespace tarnel {

class TQuestionDialog : public QDialog {
    Q_OBJECT
public:
    // `title` names the file; the fields start with `question`.
    TQuestionDialog(const QString& title, const TQuestion& question, QWidget* parent = nullptr);

    // The question as the fields hold it now.
    TQuestion Question() const;
    void SetQuestion(const TQuestion& question);

    QLineEdit* TextField() const { return m_text; }
    QLineEdit* AnswerField(int number) const { return m_answers[number - 1]; }
    QRadioButton* RightAnswerButton(int number) const { return m_rightAnswer[number - 1]; }
    QLineEdit* AuthorField() const { return m_author; }

private:
    QLineEdit* m_text;
    std::array<QLineEdit*, 4> m_answers{};
    std::array<QRadioButton*, 4> m_rightAnswer{};
    QLineEdit* m_author;
};

}  // namespace tarnel
