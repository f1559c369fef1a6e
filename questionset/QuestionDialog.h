// Correcting one question: its wording, four answers, the right one and the author, in fields
// that follow the editor's own rules (Windows-1250 characters only, one line, stored untrimmed)
// and underline typos as the editor does.
#pragma once

#include <QDialog>

#include <array>
#include <map>
#include <string>

#include "Question.h"

class QLineEdit;
class QRadioButton;

namespace tarnel {

class TFieldSpelling;

class TQuestionDialog : public QDialog {
    Q_OBJECT
public:
    // `title` names the file; the fields start with `question`.
    TQuestionDialog(const QString& title, const TQuestion& question, QWidget* parent = nullptr);

    // The question as the fields hold it now.
    TQuestion Question() const;
    void SetQuestion(const TQuestion& question);
    // The question texts of the set's other files (Windows-1250), each with its file's name:
    // saving a question with one of them is warned of, as the check would name it.
    void SetOtherTexts(std::map<std::string, std::string> otherTexts);

    // Saves, after a warning the author may still save through where the question would have
    // problems the set's check names.
    void accept() override;
    // The problems the check would name in the question as the fields hold it, in Czech.
    QStringList Problems() const;

    QLineEdit* TextField() const { return m_text; }
    QLineEdit* AnswerField(int number) const { return m_answers[number - 1]; }
    QRadioButton* RightAnswerButton(int number) const { return m_rightAnswer[number - 1]; }
    QLineEdit* AuthorField() const { return m_author; }
    // The typos underlined in the question and its answers, as in the editor.
    TFieldSpelling* Spelling() const { return m_spelling; }

private:
    QLineEdit* m_text;
    std::array<QLineEdit*, 4> m_answers{};
    std::array<QRadioButton*, 4> m_rightAnswer{};
    QLineEdit* m_author;
    TFieldSpelling* m_spelling;
    std::map<std::string, std::string> m_otherTexts;
};

}  // namespace tarnel
