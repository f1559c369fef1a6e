// Typed text, as a teacher writes a test in Notepad: "1. Question", "a) answer", the right
// answer starred ("*b)"), on an "ANSWER: B" line or in a key at the end. A .txt file in Aiken,
// whose questions are not numbered and whose "ANSWER:" lines say so, is read as Aiken.
#include "DocumentQuestions.h"
#include "DocumentRefusals.h"
#include "Formats.h"
#include "IncomingText.h"

namespace tarnel {

namespace {

// True for Aiken: an "ANSWER:" line, and no numbered question.
bool IsAiken(std::string_view text) {
    bool answerLine = false;
    for (std::size_t start = 0; start < text.size() && !answerLine;) {
        std::size_t end = text.find('\n', start);
        end = end == std::string_view::npos ? text.size() : end;
        answerLine = Trimmed(text.substr(start, end - start)).starts_with("ANSWER:");
        start = end + 1;
    }
    return answerLine && !HasNumberedQuestion(text);
}

}  // namespace

TIncoming ReadTypedText(std::string_view bytes, const std::string& defaultAuthor) {
    TIncomingQuestions incoming(defaultAuthor);
    if (const std::optional<std::string> refusal = RefusalOfOldDocument(bytes)) {
        incoming.Refuse(0, *refusal);
        return incoming.Finish();
    }
    const std::string text = DecodeIncomingText(bytes);
    if (IsAiken(text)) {
        return ReadAiken(bytes, defaultAuthor);
    }
    std::vector<TDocumentBlock> lines;
    std::size_t number = 1;
    for (std::size_t start = 0; start <= text.size(); ++number) {
        std::size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end;
        TParagraph line(number);
        line.Append(std::string_view(text).substr(start, end - start));
        lines.emplace_back(std::move(line));
        start = end + 1;
    }
    ReadDocumentQuestions(lines, incoming);
    return incoming.Finish();
}

}  // namespace tarnel
