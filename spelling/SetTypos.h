// A set's check with the possible typos of each question it holds, as the set window shows
// them.
#pragma once

#include "SetCheck.h"
#include "SetFolder.h"
#include "SpellChecker.h"

namespace tarnel {

// Checks the set (as CheckQuestionSet does, telling `entriesRead` of its rows) and finds the
// typos of every entry that holds a question, each distinct word looked up once. The typos are
// found on a thread of their own, each question as soon as its file is read, so that with a
// second core free a set's typos cost little beyond its reading. Throws what the check throws,
// and what the search for typos throws once the check is over.
TSetCheck CheckQuestionSetWithTypos(const TSetFolder& set, const TSpellChecker& checker,
                                    const TEntriesRead& entriesRead = {});

}  // namespace tarnel
