// The writer of each printed test's format, which PrintableTest.cpp chooses between.
#pragma once

#include <string>
#include <vector>

#include "PrintableTest.h"

namespace tarnel {

std::string WritePdf(const std::vector<TOutgoingQuestion>& questions, const TPrintDetails& details);

// The printed test as a document to edit: the questions a numbered list, their answers a
// lettered list in it, named paragraph styles, each group's key on a page of its own.
std::string WriteDocxTest(const std::vector<TOutgoingQuestion>& questions,
                          const TPrintDetails& details);
std::string WriteOdtTest(const std::vector<TOutgoingQuestion>& questions,
                         const TPrintDetails& details);

}  // namespace tarnel
