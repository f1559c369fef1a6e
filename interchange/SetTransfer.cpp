// Import and export against the set: free names, saving, rolling back, and the export's file.
#include "SetTransfer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "Cp1250.h"
#include "FileDescriptor.h"
#include "Formats.h"
#include "IncomingText.h"
#include "IoFailure.h"
#include "QuestionCorrection.h"
#include "SetCheck.h"
#include "Synchronize.h"

namespace tarnel {

namespace {

// A file whose lines the game could not read as a question.
bool IsDamaged(const TEntryCheck& entry) {
    return std::ranges::any_of(entry.problems,
                               [](const TProblem& problem) { return IsDamage(problem.kind); });
}

std::string DamageOf(const TEntryCheck& entry) {
    std::string reasons;
    for (const TProblem& problem : entry.problems) {
        reasons += (reasons.empty() ? "" : "; ") + DescribeProblem(problem);
    }
    return reasons;
}

// Why Aiken cannot carry the question: its question line would be empty or read as an option.
std::optional<std::string> AikenCannotHold(const TQuestion& question) {
    const std::string_view text = Trimmed(question.Text);
    if (text.empty()) {
        return "prázdné znění otázky se do formátu Aiken nevejde";
    }
    if (ReadsAsAikenMarkup(text)) {
        return "znění otázky by se v Aiken četlo jako možnost";
    }
    return std::nullopt;
}

void RemoveSaved(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        try {
            RemoveQuestionFile(name);
        } catch (const TIoFailure&) {
            // The failure being reported matters more; what stays is a whole question.
        }
    }
}

}  // namespace

std::vector<std::string> ImportQuestions(const std::vector<TIncomingQuestion>& questions) {
    const std::size_t free = CountFreeNames();
    if (free < questions.size()) {
        throw TTooFewNames{.free = free, .needed = questions.size()};
    }
    std::vector<std::string> saved;
    try {
        for (const TIncomingQuestion& incoming : questions) {
            std::optional<std::string> name =
                SaveUnderFreeName(QuestionFileContents(incoming.question));
            if (!name) {
                throw TTooFewNames{.free = saved.size(), .needed = questions.size()};
            }
            saved.push_back(std::move(*name));
        }
    } catch (...) {
        RemoveSaved(saved);
        throw;
    }
    Synchronize([](std::size_t) {});
    return saved;
}

TOutgoingSet GatherQuestions(TFormat format) {
    TOutgoingSet set;
    for (const TEntryCheck& entry : CheckQuestionSet().entries) {
        if (!entry.file) {
            continue;
        }
        if (IsDamaged(entry)) {
            set.skipped.push_back({Cp1250ToUtf8(entry.name), DamageOf(entry)});
            continue;
        }
        if (format == TFormat::Aiken) {
            if (const std::optional<std::string> reason = AikenCannotHold(entry.file->question)) {
                set.skipped.push_back({Cp1250ToUtf8(entry.name), *reason});
                continue;
            }
        }
        set.questions.push_back({.name = entry.name, .question = entry.file->question});
    }
    return set;
}

void WriteWholeFile(const std::string& path, std::string_view bytes) {
    const std::size_t slash = path.rfind('/');
    const std::string folderPath =
        slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const TFileDescriptor folder(::open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.IsOpen()) {
        ThrowIoFailureFromErrno();
    }
    std::string temporary;
    TFileDescriptor file;
    for (int attempt = 0; !file.IsOpen(); ++attempt) {
        temporary =
            "." + name + ".tarnel-" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
        file =
            TFileDescriptor(::openat(folder.Get(), temporary.c_str(),
                                     O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (!file.IsOpen() && (errno != EEXIST || attempt > 100)) {
            ThrowIoFailureFromErrno();
        }
    }
    try {
        for (std::size_t written = 0; written < bytes.size();) {
            const ssize_t count =
                ::write(file.Get(), bytes.data() + written, bytes.size() - written);
            if (count < 0 && errno != EINTR) {
                ThrowIoFailureFromErrno();
            }
            written += count > 0 ? static_cast<std::size_t>(count) : 0;
        }
        if (::fsync(file.Get()) != 0) {
            ThrowIoFailureFromErrno();
        }
        file.Close();
        if (::renameat(folder.Get(), temporary.c_str(), folder.Get(), name.c_str()) != 0) {
            ThrowIoFailureFromErrno();
        }
    } catch (...) {
        ::unlinkat(folder.Get(), temporary.c_str(), 0);
        throw;
    }
    ::fsync(folder.Get());
}

}  // namespace tarnel
