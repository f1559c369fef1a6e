// What a set's folder holds that the index does not: its files whose name, size or time changed,
// read and made ready to be written (their words folded, their stems and typos found), and the
// files the index holds that are gone. Found without the index, so that sets are read on other
// threads while the index writes what was read before.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "FileSystem.h"
#include "QuestionFile.h"
#include "SearchIndex.h"
#include "TextReader.h"

namespace tarnel {

// A file as the index holds it.
struct TIndexedFile {
    std::int64_t id = 0;
    TFileStamp stamp;
};
// A set's files as the index holds them, by register name (Windows-1250).
using TIndexedFiles = std::unordered_map<std::string, TIndexedFile>;

// A file read anew, as the index writes it.
struct TChangedFile {
    std::string name;  // its register name (Windows-1250)
    TFileStamp stamp;
    bool holds = false;  // the game reads a question in it
    std::size_t problems = 0;
    std::size_t typos = 0;
    // UTF-8, as shown.
    std::string text;
    std::array<std::string, 4> answers{};
    int correct = 1;
    std::string author;
    // The search forms of the words, parted by spaces, and the stems that differ from them.
    std::string questionWords;
    std::string answerWords;
    std::string authorWords;
    std::string stems;
};

struct TSetChanges {
    std::string folder;
    bool readable = false;  // its register was read: a set there now
    std::vector<TChangedFile> changed;
    // Files the index holds that are no longer there or could not be read now.
    std::vector<std::int64_t> gone;
};

// Reads sets against the index, remembering the stems of the words it met. One per thread.
class TSetChangesReader {
public:
    explicit TSetChangesReader(TCzechWords words);

    // `indexed`: the set's files as the index holds them. Never throws for what the set's
    // folder holds or lacks: a set that cannot be read now is `readable` false.
    TSetChanges Read(const std::string& folder, TIndexedFiles indexed);

private:
    TChangedFile Prepare(std::string name, const TFileStamp& stamp, const TQuestionFile& file);
    // The stems of a word as written (Windows-1250), folded, looked up once.
    const std::vector<std::string>& StemsOfWritten(const std::string& cp1250);

    TCzechWords m_words;
    TTypoCounter m_typos;
    TTextReader m_reader;
    std::unordered_map<std::string, std::vector<std::string>> m_stems;
};

}  // namespace tarnel
