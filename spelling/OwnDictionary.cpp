// Reading and extending the own dictionary with the standard library's files.
#include "OwnDictionary.h"

#include <algorithm>
#include <fstream>
#include <system_error>

#include "IoFailure.h"
#include "SaveFile.h"
#include "Utf8Paths.h"

namespace tarnel {

namespace {

[[noreturn]] void Fail(const std::filesystem::path& file, const std::string& why) {
    throw TOwnDictionaryFailure("slovo nelze přidat do vlastního slovníku " + Utf8OfPath(file) +
                                ": " + why);
}

std::string Trimmed(std::string line) {
    if (line.starts_with("\xEF\xBB\xBF")) {  // a byte order mark an editor may add
        line.erase(0, 3);
    }
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!line.empty() && isSpace(line.back())) {
        line.pop_back();
    }
    const auto first = std::find_if_not(line.begin(), line.end(), isSpace);
    line.erase(line.begin(), first);
    return line;
}

}  // namespace

std::vector<std::string> ReadOwnWords(const std::filesystem::path& file) {
    std::vector<std::string> words;
    std::ifstream in(file, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        std::string word = Trimmed(std::move(line));
        if (!word.empty()) {
            words.push_back(std::move(word));
        }
    }
    return words;
}

void AddOwnWord(const std::filesystem::path& file, std::string_view word) {
    std::vector<std::string> words = ReadOwnWords(file);
    if (std::find(words.begin(), words.end(), word) != words.end()) {
        return;
    }
    words.emplace_back(word);
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    if (error) {
        Fail(file, error.message());
    }
    try {
        TSaveFile saved(Utf8OfPath(file.parent_path()), Utf8OfPath(file.filename()),
                        TSaveFile::TPlacement::Replace);
        for (const std::string& each : words) {
            saved.Write(each + '\n');
        }
        saved.Commit();
    } catch (const TIoFailure& failure) {
        Fail(file, failure.Message());
    }
}

}  // namespace tarnel
