// A question file read back line by line.
#include "QuestionFile.h"

#include "TextReader.h"

namespace tarnel {

int CorrectAnswerOfLine(const std::string& line) {
    return line.size() == 1 && line[0] >= '1' && line[0] <= '4' ? line[0] - '0' : 0;
}

TQuestionFile ReadQuestionFile(const std::string& path) {
    TTextReader reader;
    return ReadQuestionFile(path, reader);
}

TQuestionFile ReadQuestionFile(const std::string& path, TTextReader& reader) {
    reader.Open(path);
    TQuestionFile file;
    std::string* const fields[kQuestionFileLines] = {
        &file.header,           &file.correctLine,      &file.question.Text,
        &file.question.Answer1, &file.question.Answer2, &file.question.Answer3,
        &file.question.Answer4, &file.zeroLine,         &file.question.Author};
    while (!reader.AtEnd()) {
        std::string line = reader.ReadLine();
        if (file.lineCount < kQuestionFileLines) {
            *fields[file.lineCount] = std::move(line);
        }
        ++file.lineCount;
    }
    file.bytesAfterText = !reader.AtPhysicalEnd();
    reader.Close();
    const int correct = CorrectAnswerOfLine(file.correctLine);
    file.question.Correct = correct != 0 ? correct : 1;
    return file;
}

}  // namespace tarnel
