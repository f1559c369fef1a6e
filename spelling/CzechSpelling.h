// The Czech spelling check of a program: the dictionary with the author's own words, opened
// once and shared by the program's threads.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "SpellChecker.h"

namespace tarnel {

// Opens the check on the first call, which takes a moment (a window calls it off its thread);
// later calls return the same. Throws TSpellingUnavailable, with the message the programs show
// once, when the dictionary is missing.
std::shared_ptr<TSpellChecker> CzechSpellChecker();

// What the programs say once when the Czech dictionary is missing (UTF-8), `why` being the
// TSpellingUnavailable's message.
std::string MissingDictionaryNote(const std::string& why);

// Adds the word to the author's own dictionary, for every program, and takes it as known in
// this one. Throws TOwnDictionaryFailure.
void AddToOwnDictionary(TSpellChecker& checker, std::string_view word);

}  // namespace tarnel
