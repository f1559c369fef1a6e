// tarnel-register's search of the whole bank.
#include <algorithm>
#include <iostream>

#include "BankFolders.h"
#include "BankPlaces.h"
#include "BankSearch.h"
#include "CommandLine.h"
#include "Commands.h"
#include "Cp1250.h"
#include "IoFailure.h"

namespace register_tool {

namespace {

// The exit statuses of --find.
constexpr int kFound = 0;
constexpr int kNothingFound = 1;
constexpr int kFolderUnreadable = 2;

// The bank's folders as the set window keeps them.
std::vector<std::string> OwnBankFolders() {
    std::optional<std::vector<std::string>> folders;
    try {
        folders = tarnel::ReadBankFolders(tarnel::BankFoldersFile());
    } catch (const tarnel::TIoFailure& failure) {
        throw tarnel::TFailure("seznam složek sad " +
                               Quoted(Utf8OfPath(tarnel::BankFoldersFile())) +
                               " nelze přečíst: " + failure.Message());
    }
    if (!folders || folders->empty()) {
        throw TUsageError{
            "chybí složky se sadami: uveďte je (tarnel-register --find TEXT SLOŽKA...), nebo je "
            "přidejte v okně sad (Moje sady)"};
    }
    return *folders;
}

}  // namespace

int FindInBank(const std::string& words, const std::vector<std::string>& folders) {
    const tarnel::TBankSearch search =
        tarnel::SearchBank(folders.empty() ? OwnBankFolders() : folders, words,
                           Utf8OfPath(tarnel::BankIndexFile()), tarnel::CzechWords());
    if (!search.note.empty()) {
        std::cerr << kProgram << ": " << search.note << '\n';
    }
    for (const tarnel::TUnreadableFolder& folder : search.unreadable) {
        std::cerr << kProgram << ": složku " << Quoted(folder.folder)
                  << " nelze přečíst: " << folder.why << '\n';
    }
    std::vector<std::string> lines;
    for (const tarnel::TBankQuestion& question : search.questions) {
        lines.push_back(
            Utf8OfPath(PathOfUtf8(question.set) / PathOfUtf8(tarnel::Cp1250ToUtf8(question.name))) +
            ": " + question.text);
    }
    std::ranges::sort(lines);
    for (const std::string& line : lines) {
        std::cout << line << '\n';
    }
    if (!search.unreadable.empty()) {
        return kFolderUnreadable;
    }
    return lines.empty() ? kNothingFound : kFound;
}

}  // namespace register_tool
