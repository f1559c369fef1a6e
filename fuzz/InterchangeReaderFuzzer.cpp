// Fuzzes the reader of one interchange format (TARNEL_FUZZ_FORMAT): any bytes end in questions
// or refusals, never a crash or a hang, and every question it accepts is one the editor could
// have saved: one line per field of Windows-1250 characters, a right answer from 1 to 4.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "Cp1250.h"
#include "Interchange.h"

namespace {

bool IsStorableField(const std::string& cp1250) {
    for (const char byte : cp1250) {
        const char32_t codePoint = tarnel::Cp1250ToCodePoint(static_cast<unsigned char>(byte));
        if (codePoint < 0x20 || (codePoint >= 0x7F && codePoint <= 0x9F)) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const tarnel::TIncoming incoming =
        tarnel::ReadQuestions(tarnel::TFormat::TARNEL_FUZZ_FORMAT, bytes, "unknown");
    if (incoming.questions.empty() && incoming.refusals.empty()) {
        __builtin_trap();  // a file must give a question or say why not
    }
    for (const tarnel::TIncomingQuestion& incomingQuestion : incoming.questions) {
        const tarnel::TQuestion& question = incomingQuestion.question;
        if (question.Correct < 1 || question.Correct > 4 || incomingQuestion.line == 0) {
            __builtin_trap();
        }
        for (const std::string* field : {&question.Text, &question.Answer1, &question.Answer2,
                                         &question.Answer3, &question.Answer4, &question.Author}) {
            if (!IsStorableField(*field)) {
                __builtin_trap();
            }
        }
    }
    return 0;
}
