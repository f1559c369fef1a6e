// GIFT, the learning platform's text format, for its multiple-choice questions: an optional
// "::title::", an optional "[plain]", "[html]", "[markdown]" or "[moodle]", the question, then
// "{" with one "=right" and three "~wrong" answers (each with an optional "#feedback") and "}".
// Lines starting with "//" are comments; "// autor: NAME" just above a question is its author,
// as the export writes it.
#include <optional>
#include <utility>

#include "Cp1250.h"
#include "Formats.h"
#include "IncomingQuestions.h"
#include "IncomingText.h"

namespace tarnel {

namespace {

constexpr std::string_view kAuthorComment = "// autor: ";
constexpr std::string_view kSpecial = "~=#{}:\\";

struct TBlock {
    std::size_t line = 0;
    std::string text{};
    std::optional<std::string> author{};
};

// The question's text up to an unescaped character of `stops`, unescaped; `position` is left at
// the stop (or the end).
std::string ReadUntil(std::string_view text, std::size_t& position, std::string_view stops) {
    std::string read;
    for (; position < text.size(); ++position) {
        const char c = text[position];
        if (c == '\\' && position + 1 < text.size()) {
            const char next = text[position + 1];
            if (kSpecial.find(next) != std::string_view::npos) {
                read += next;
                ++position;
                continue;
            }
            if (next == 'n') {
                read += '\n';
                ++position;
                continue;
            }
        }
        if (stops.find(c) != std::string_view::npos) {
            break;
        }
        read += c;
    }
    return read;
}

// The question of a block, or the reason it is not one this program can take.
void ReadBlock(const TBlock& block, TIncomingQuestions& incoming) {
    const std::string_view text = block.text;
    const std::size_t start = text.find_first_not_of(" \t\r\n");
    std::size_t position = start == std::string_view::npos ? text.size() : start;
    if (text.substr(position).starts_with("::")) {
        position += 2;
        for (;; ++position) {
            if (position + 1 >= text.size()) {
                incoming.Refuse(block.line, "název otázky „::“ není uzavřen");
                return;
            }
            if (text[position] == '\\') {
                ++position;
            } else if (text[position] == ':' && text[position + 1] == ':') {
                position += 2;
                break;
            }
        }
    }
    std::string questionText = ReadUntil(text, position, "{");
    if (position >= text.size()) {
        incoming.Refuse(block.line, "jiný typ otázky (popis bez odpovědí ve složených závorkách)");
        return;
    }
    ++position;  // the {
    std::string_view format = "moodle";
    const std::string_view leading = Trimmed(questionText);
    for (const std::string_view prefix : {"[plain]", "[html]", "[markdown]", "[moodle]"}) {
        if (leading.starts_with(prefix)) {
            format = prefix.substr(1, prefix.size() - 2);
            questionText = std::string(leading.substr(prefix.size()));
            break;
        }
    }
    questionText =
        format == "html" ? PlainTextOfHtml(questionText) : std::string(Trimmed(questionText));
    while (!questionText.empty() && (questionText.back() == '\n' || questionText.back() == '\r')) {
        questionText.pop_back();
    }
    questionText = std::string(Trimmed(questionText));

    TFoundQuestion found{.line = block.line, .text = questionText, .author = block.author};
    for (;;) {
        position = text.find_first_not_of(" \t\r\n", position);
        if (position == std::string_view::npos) {
            incoming.Refuse(block.line, "odpovědi nejsou uzavřeny „}“");
            return;
        }
        const char mark = text[position];
        if (mark == '}') {
            ++position;
            break;
        }
        if (mark == '#') {
            ++position;
            ReadUntil(text, position, "~=}");  // feedback, the general one too
            continue;
        }
        if (mark != '=' && mark != '~') {
            incoming.Refuse(block.line,
                            "jiný typ otázky (pravda/nepravda, číselná, "
                            "krátká odpověď nebo přiřazování)");
            return;
        }
        ++position;
        std::string answer = ReadUntil(text, position, "~=#}");
        bool right = mark == '=';
        std::string_view trimmed = Trimmed(answer);
        if (mark == '~' && trimmed.starts_with('%')) {
            const std::size_t end = trimmed.find('%', 1);
            const std::string_view weight =
                end == std::string_view::npos ? "" : trimmed.substr(1, end - 1);
            right = weight == "100";
            if (!right && !weight.starts_with('-') && weight != "0") {
                incoming.Refuse(block.line, "částečně správná odpověď (%" + std::string(weight) +
                                                "%) nejde do hry převést");
                return;
            }
            trimmed = end == std::string_view::npos ? trimmed : Trimmed(trimmed.substr(end + 1));
        }
        if (trimmed.find("->") != std::string_view::npos && mark == '=') {
            incoming.Refuse(block.line, "jiný typ otázky (přiřazování)");
            return;
        }
        std::string value(trimmed);
        while (!value.empty() && (value.back() == '\r' || value.back() == '\n')) {
            value.pop_back();
        }
        found.answers.push_back(format == "html" ? PlainTextOfHtml(value)
                                                 : std::string(Trimmed(value)));
        if (right) {
            ++found.rightAnswers;
            found.right = found.answers.size();
        }
    }
    if (text.substr(position).find_first_not_of(" \t\r\n") != std::string_view::npos) {
        incoming.Refuse(block.line, "jiný typ otázky (text za odpověďmi: doplňovačka)");
        return;
    }
    if (found.answers.empty()) {
        incoming.Refuse(block.line, "jiný typ otázky (esej nebo popis bez odpovědí)");
        return;
    }
    incoming.Add(found);
}

// True when the text opens the braces of its answers and does not close them yet.
bool InsideBraces(std::string_view text) {
    std::size_t open = 0;
    ReadUntil(text, open, "{");
    std::size_t close = open;
    ReadUntil(text, close, "}");
    return open < text.size() && close >= text.size();
}

std::string Escaped(const std::string& cp1250) {
    std::string escaped;
    for (const char c : Cp1250ToUtf8(cp1250)) {
        if (kSpecial.find(c) != std::string_view::npos) {
            escaped += '\\';
        }
        escaped += c;
    }
    return escaped;
}

}  // namespace

TIncoming ReadGift(std::string_view bytes, const std::string& defaultAuthor) {
    const std::string text = DecodeIncomingText(bytes);
    TIncomingQuestions incoming(defaultAuthor);
    std::optional<TBlock> block;
    std::optional<std::string> author;
    std::size_t number = 0;
    for (std::size_t start = 0; start <= text.size();) {
        ++number;
        std::size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end;
        std::string_view line = std::string_view(text).substr(start, end - start);
        start = end + 1;
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        const std::string_view trimmed = Trimmed(line);
        if (trimmed.starts_with("//")) {
            if (trimmed.starts_with(kAuthorComment) && trimmed.size() > kAuthorComment.size()) {
                author = std::string(trimmed.substr(kAuthorComment.size()));
            }
            continue;
        }
        if (trimmed.starts_with("$CATEGORY:")) {
            continue;
        }
        if (trimmed.empty()) {
            // A blank line ends a question, but not inside its braces.
            if (block && !InsideBraces(block->text)) {
                ReadBlock(*block, incoming);
                block.reset();
                author.reset();
            }
            continue;
        }
        if (!block) {
            block = TBlock{.line = number, .author = std::exchange(author, std::nullopt)};
        } else {
            block->text += '\n';
        }
        block->text += line;
    }
    if (block) {
        ReadBlock(*block, incoming);
    }
    return incoming.Finish();
}

std::string WriteGift(const std::vector<TOutgoingQuestion>& questions) {
    std::string gift;
    for (const TOutgoingQuestion& outgoing : questions) {
        const TQuestion& question = outgoing.question;
        gift += std::string(kAuthorComment) + Cp1250ToUtf8(question.Author) + "\n";
        gift += "::" + Escaped(outgoing.name) + "::[plain]" + Escaped(question.Text) + "{\n";
        const std::array<const std::string*, 4> answers = question.Answers();
        for (int i = 0; i < 4; ++i) {
            gift += (i + 1 == question.Correct ? "=" : "~") + Escaped(*answers[i]) + "\n";
        }
        gift += "}\n\n";
    }
    return gift;
}

}  // namespace tarnel
