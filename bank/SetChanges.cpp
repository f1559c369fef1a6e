// A set read against the index: its register, each named file's stamp, and the files whose stamp
// differs read and prepared as the index writes them.
#include "SetChanges.h"

#include <algorithm>
#include <optional>
#include <unordered_set>

#include "Cp1250.h"
#include "FileNames.h"
#include "IoFailure.h"
#include "RegisterEnlargement.h"
#include "SearchWords.h"
#include "SetCheck.h"
#include "SetFolder.h"

namespace tarnel {

namespace {

// The search forms of a text's words, parted by spaces.
void AddFoldedWords(std::string& folded, const std::vector<TSearchWord>& words) {
    for (const TSearchWord& word : words) {
        if (!folded.empty()) {
            folded += ' ';
        }
        folded += word.folded;
    }
}

}  // namespace

TSetChangesReader::TSetChangesReader(TCzechWords words) : m_words(std::move(words)) {
    if (m_words.newTypoCounter) {
        m_typos = m_words.newTypoCounter();
    }
}

TSetChanges TSetChangesReader::Read(const std::string& folder, TIndexedFiles indexed) {
    TSetChanges changes;
    changes.folder = folder;
    std::optional<TSetFolder> set;
    TRegisterContents contents;
    try {
        set.emplace(folder);
        contents = ReadRegister(*set);
    } catch (const TIoFailure&) {
        return changes;
    }
    if (!contents.exists) {
        return changes;
    }
    changes.readable = true;
    // What remains of `indexed` once the set's files are looked at is gone from the set, or
    // could not be read now.
    std::unordered_set<std::string> seen;
    for (std::string& name : contents.names) {
        if (!CanHoldAQuestion(name) || !seen.insert(name).second) {
            continue;
        }
        const std::string path = PathOfName(name);
        const std::optional<TFileStamp> stamp = StampOf(*set, path);
        if (!stamp) {
            continue;
        }
        const auto found = indexed.find(name);
        if (found != indexed.end() && found->second.stamp == *stamp) {
            indexed.erase(found);
            continue;
        }
        try {
            const TQuestionFile file = ReadQuestionFile(*set, path, m_reader);
            if (found != indexed.end()) {
                indexed.erase(found);
            }
            changes.changed.push_back(Prepare(std::move(name), *stamp, file));
        } catch (const TIoFailure&) {
            continue;  // read again next time; meanwhile not offered
        }
    }
    for (const auto& [name, file] : indexed) {
        changes.gone.push_back(file.id);
    }
    return changes;
}

TChangedFile TSetChangesReader::Prepare(std::string name, const TFileStamp& stamp,
                                        const TQuestionFile& file) {
    const TQuestion& question = file.question;
    const std::vector<TProblem> problems = ProblemsOfFile(file);
    TChangedFile changed;
    changed.name = std::move(name);
    changed.stamp = stamp;
    changed.holds = HoldsQuestion(problems);
    changed.problems = problems.size();
    changed.text = Cp1250ToUtf8(question.Text);
    changed.answers = {Cp1250ToUtf8(question.Answer1), Cp1250ToUtf8(question.Answer2),
                       Cp1250ToUtf8(question.Answer3), Cp1250ToUtf8(question.Answer4)};
    changed.correct = question.Correct;
    changed.author = Cp1250ToUtf8(question.Author);
    if (!changed.holds) {
        return changed;  // a damaged file is no question the game reads, nor one to find
    }
    // Typos are looked for where the programs look for them: in what the game reads as a
    // question.
    changed.typos = m_typos ? m_typos(question) : 0;
    // Each stem once: a question is found by a word's other form, wherever and however often
    // it stands.
    std::vector<const std::string*> stems;
    const auto addWords = [&](std::string& folded, const std::string& cp1250) {
        const std::vector<TSearchWord> words = SearchWordsOf(cp1250);
        AddFoldedWords(folded, words);
        for (const TSearchWord& word : words) {
            for (const std::string& stem : StemsOfWritten(word.written)) {
                if (stem != word.folded &&
                    std::ranges::none_of(stems,
                                         [&](const std::string* seen) { return *seen == stem; })) {
                    stems.push_back(&stem);
                    changed.stems += (changed.stems.empty() ? "" : " ") + stem;
                }
            }
        }
    };
    addWords(changed.questionWords, question.Text);
    for (const std::string* answer : question.Answers()) {
        addWords(changed.answerWords, *answer);
    }
    AddFoldedWords(changed.authorWords, SearchWordsOf(question.Author));
    return changed;
}

const std::vector<std::string>& TSetChangesReader::StemsOfWritten(const std::string& cp1250) {
    auto known = m_stems.find(cp1250);
    if (known != m_stems.end()) {
        return known->second;
    }
    std::vector<std::string> stems;
    // Numbers, words with digits and words of a letter or two have no other forms worth a look.
    const bool worthStems = cp1250.size() > 2 && std::ranges::none_of(cp1250, [](char c) {
                                return c >= '0' && c <= '9';
                            });
    if (m_words.stemsOf && worthStems) {
        for (const std::string& stem : m_words.stemsOf(Cp1250ToUtf8(cp1250))) {
            stems.push_back(FoldedForSearch(stem));
        }
    }
    return m_stems.emplace(cp1250, std::move(stems)).first->second;
}

}  // namespace tarnel
