// Questions the tests save, and a warning nobody needs to answer.
#pragma once

#include <string>
#include <vector>

#include "Cp1250.h"
#include "Question.h"

namespace tarnel::test {

// A question with only its text typed, as saved by an author named "unknown".
inline TQuestion PlainQuestion(const std::string& text) {
    TQuestion question;
    question.Text = text;
    question.Author = "unknown";
    return question;
}

// A question from UTF-8 texts, in the Windows-1250 a question file holds.
inline TQuestion CzechQuestion(const std::string& text, const std::vector<std::string>& answers,
                               int correct, const std::string& author = "unknown") {
    return {.Text = Utf8ToCp1250(text),
            .Answer1 = Utf8ToCp1250(answers.at(0)),
            .Answer2 = Utf8ToCp1250(answers.at(1)),
            .Answer3 = Utf8ToCp1250(answers.at(2)),
            .Answer4 = Utf8ToCp1250(answers.at(3)),
            .Correct = correct,
            .Author = Utf8ToCp1250(author)};
}

inline const TWarn kIgnoreWarning = [](const std::string&) {};

}  // namespace tarnel::test
