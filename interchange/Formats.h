// The reader and the writer of each format, which Interchange.cpp chooses between.
#pragma once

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

TIncoming ReadDocx(std::string_view bytes, const std::string& defaultAuthor);
TIncoming ReadPdf(std::string_view bytes, const std::string& defaultAuthor);
TIncoming ReadOdt(std::string_view bytes, const std::string& defaultAuthor);

TIncoming ReadMoodleXml(std::string_view bytes, const std::string& defaultAuthor);
std::string WriteMoodleXml(const std::vector<TOutgoingQuestion>& questions);

}  // namespace tarnel
