// The reader and the writer of each format, which Interchange.cpp chooses between.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "Interchange.h"

namespace tarnel {

TIncoming ReadCsv(std::string_view bytes, const std::string& defaultAuthor);
std::string WriteCsv(const std::vector<TOutgoingQuestion>& questions);

TIncoming ReadAiken(std::string_view bytes, const std::string& defaultAuthor);
std::string WriteAiken(const std::vector<TOutgoingQuestion>& questions);
// True for a line Aiken reads as an option ("A. text", "B) text") or as the answer line
// ("ANSWER: C"): a question's text must not read so.
bool ReadsAsAikenMarkup(std::string_view line);

TIncoming ReadTypedText(std::string_view bytes, const std::string& defaultAuthor);

TIncoming ReadGift(std::string_view bytes, const std::string& defaultAuthor);
std::string WriteGift(const std::vector<TOutgoingQuestion>& questions);

TIncoming ReadXlsx(std::string_view bytes, const std::string& defaultAuthor);
std::string WriteXlsx(const std::vector<TOutgoingQuestion>& questions);

TIncoming ReadOds(std::string_view bytes, const std::string& defaultAuthor);
std::string WriteOds(const std::vector<TOutgoingQuestion>& questions);

// A printable test could not be made: its font is missing, or libharu failed (Czech, UTF-8).
class TPdfFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
std::string WritePdf(const std::vector<TOutgoingQuestion>& questions,
                     const TExportDetails& details);

TIncoming ReadDocx(std::string_view bytes, const std::string& defaultAuthor);
TIncoming ReadOdt(std::string_view bytes, const std::string& defaultAuthor);
// The printable test as a document to edit: the questions a numbered list, their answers a
// lettered list in it, named paragraph styles, each group's key on a page of its own.
std::string WriteDocxTest(const std::vector<TOutgoingQuestion>& questions,
                          const TExportDetails& details);
std::string WriteOdtTest(const std::vector<TOutgoingQuestion>& questions,
                         const TExportDetails& details);

TIncoming ReadMoodleXml(std::string_view bytes, const std::string& defaultAuthor);
std::string WriteMoodleXml(const std::vector<TOutgoingQuestion>& questions);

}  // namespace tarnel
