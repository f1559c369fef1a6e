// Choosing the printed test's writer by its format.
#include "PrintableTest.h"

#include "PrintableFormats.h"

namespace tarnel {

// Picks the writer that turns the questions and print details into a printed test's bytes. A
// format without a case here leaves the switch and reaches the throw, so a caller gets an
// exception naming the format, not an empty result.
std::string WritePrintableTest(TFormat format, const std::vector<TOutgoingQuestion>& questions,
                               const TPrintDetails& details) {
    switch (format) {
        case TFormat::Pdf:
            return WritePdf(questions, details);
        case TFormat::Docx:
            return WriteDocxTest(questions, details);
        case TFormat::Odt:
            return WriteOdtTest(questions, details);
        default:
            break;
    }
    throw std::invalid_argument(std::string(FormatName(format)) + " není formát tištěného testu");
}

std::string WriteExport(TFormat format, const std::vector<TOutgoingQuestion>& questions,
                        const TPrintDetails& details) {
    // The details reach only the printed branch. A format that IsPrintableTest accepts needs its
    // own case in WritePrintableTest, or exporting it throws.
    return IsPrintableTest(format) ? WritePrintableTest(format, questions, details)
                                   : WriteQuestions(format, questions);
}

}  // namespace tarnel
