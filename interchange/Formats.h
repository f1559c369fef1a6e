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

TIncoming ReadGift(std::string_view bytes, const std::string& defaultAuthor);
std::string WriteGift(const std::vector<TOutgoingQuestion>& questions);

TIncoming ReadMoodleXml(std::string_view bytes, const std::string& defaultAuthor);
std::string WriteMoodleXml(const std::vector<TOutgoingQuestion>& questions);

}  // namespace tarnel
