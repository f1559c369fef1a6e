// The copy into the other set happens during a visit of its folder; the move's removals after
// it, back in this set's.
#include "OtherSetCopy.h"

#include <filesystem>
#include <system_error>

#include "ChangeReversal.h"
#include "FolderVisit.h"
#include "IoFailure.h"
#include "QuestionCorrection.h"
#include "SetCheck.h"
#include "Synchronize.h"

namespace tarnel {

namespace {

void RefuseThisSet(const std::string& folder) {
    const std::filesystem::path other(
        std::u8string(reinterpret_cast<const char8_t*>(folder.data()), folder.size()));
    std::error_code failure;
    if (std::filesystem::equivalent(other, ".", failure)) {
        throw TSameSet{};
    }
}

}  // namespace

std::vector<TQuestionToCopy> ReadQuestionsToCopy(const std::vector<std::string>& names) {
    std::vector<TQuestionToCopy> questions;
    questions.reserve(names.size());
    for (const std::string& name : names) {
        TQuestionToCorrect read = ReadQuestionToCorrect(name);
        questions.push_back({name, std::move(read.bytes), std::move(read.question)});
    }
    return questions;
}

TOtherSetCheck CheckOtherSet(const std::string& folder,
                             const std::vector<TQuestionToCopy>& questions) {
    RefuseThisSet(folder);
    std::vector<TIncomingQuestion> incoming;
    incoming.reserve(questions.size());
    for (const TQuestionToCopy& question : questions) {
        incoming.push_back({.line = incoming.size() + 1, .question = question.question});
    }
    const TFolderVisit visit(folder);
    const TSetCheck check = CheckQuestionSet();
    TOtherSetCheck result{.held = {}, .free = CountsOf(check).free};
    // Two selected questions alike are the author's own choice: only the other set's count.
    for (TDuplicate& duplicate : FindDuplicates(incoming, TextsOfSet(check))) {
        if (!duplicate.sameAsName.empty()) {
            result.held.push_back(std::move(duplicate));
        }
    }
    return result;
}

TOtherSetCopy CopyToOtherSet(const std::string& folder,
                             const std::vector<TQuestionToCopy>& questions, bool move,
                             const TImportProgress& progress) {
    RefuseThisSet(folder);
    std::vector<std::string> files;
    files.reserve(questions.size());
    for (const TQuestionToCopy& question : questions) {
        files.push_back(question.bytes);
    }
    std::vector<std::string> copyNames;
    {
        const TFolderVisit visit(folder);
        copyNames = SaveUnderFreeNames(files, progress);
    }
    TOtherSetCopy result;
    for (std::size_t i = 0; i < questions.size(); ++i) {
        result.copied.push_back({questions[i].name, questions[i].bytes, copyNames[i], false});
    }
    if (!move) {
        return result;
    }
    for (TCopiedQuestion& question : result.copied) {
        try {
            RemoveUnchangedQuestion(question.name, question.bytes);
            question.originalRemoved = true;
        } catch (const TChangedOnDisk&) {
            result.left.push_back({question.name, "soubor se mezitím změnil"});
        } catch (const TIoFailure& failure) {
            result.left.push_back({question.name, failure.Message()});
        }
    }
    Synchronize([](std::size_t) {});
    return result;
}

}  // namespace tarnel
