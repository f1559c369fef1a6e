// Questions the tests save, and a warning nobody needs to answer.
#pragma once

#include <string>

#include "Question.h"

namespace tarnel::test {

// A question with only its text typed, as saved by an author named "unknown".
inline TQuestion PlainQuestion(const std::string& text) {
    TQuestion question;
    question.Text = text;
    question.Author = "unknown";
    return question;
}

inline const TWarn kIgnoreWarning = [](const std::string&) {};

}  // namespace tarnel::test
