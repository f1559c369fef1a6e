// The index's tables: the sets, their files with each one's stamp and question, and the full-text
// table of their words, whose rows are the files'.
#include "SearchIndex.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <system_error>
#include <thread>

#include "Cp1250.h"
#include "FileNames.h"
#include "FileSystem.h"
#include "IoFailure.h"
#include "QuestionFile.h"
#include "RegisterEnlargement.h"
#include "SearchWords.h"
#include "SetCheck.h"
#include "SetFinder.h"
#include "SetFolder.h"
#include "Sqlite.h"
#include "TextReader.h"
#include "Utf8Paths.h"

namespace tarnel {

namespace {

// "TRNL": what tells the index from another program's database.
constexpr std::int64_t kApplicationId = 0x54524E4C;
// kSchema writes the same number as user_version. The two must change together, or PrepareIndex
// refuses the very index it has just made.
constexpr std::int64_t kIndexVersion = 2;

// A row of words has the id of its row in files as its rowid, but nothing in the schema enforces
// this: whoever deletes a file's row must delete its words too. A file that holds no question has
// a row in files and none in words. Names are kept as bytes, since they are not turned into UTF-8
// as the texts are. The plain ASCII tokenizer is enough because the words are folded before they
// are stored.
constexpr const char* kSchema = R"(
CREATE TABLE sets(id INTEGER PRIMARY KEY, folder TEXT NOT NULL UNIQUE,
                  reachable INTEGER NOT NULL);
CREATE TABLE files(id INTEGER PRIMARY KEY, set_id INTEGER NOT NULL, name BLOB NOT NULL,
                   size INTEGER NOT NULL, changed INTEGER NOT NULL, holds INTEGER NOT NULL,
                   problems INTEGER NOT NULL, typos INTEGER NOT NULL,
                   text TEXT NOT NULL, answer1 TEXT NOT NULL, answer2 TEXT NOT NULL,
                   answer3 TEXT NOT NULL, answer4 TEXT NOT NULL, correct INTEGER NOT NULL,
                   author TEXT NOT NULL, UNIQUE(set_id, name));
CREATE VIRTUAL TABLE words USING fts5(question, answers, author, stems, tokenize = 'ascii');
PRAGMA application_id = 1414680140;
PRAGMA user_version = 2;
)";

std::int64_t Pragma(TDatabase& database, const char* name) {
    TStatement statement = database.Prepare(std::string("PRAGMA ") + name);
    return statement.Step() ? statement.Integer(0) : 0;
}

// Puts the index in write-ahead mode, where it is not yet. The change takes the file for itself
// a moment, which SQLite does not wait for: a program that finds another one there tries again.
void UseWriteAheadLog(TDatabase& database, std::chrono::milliseconds lockWait) {
    const auto giveUp = std::chrono::steady_clock::now() + lockWait;
    for (;;) {
        // The mode stays with the file, so it is asked for first: an index already in write-ahead
        // mode needs no change and no moment alone with the file.
        TStatement mode = database.Prepare("PRAGMA journal_mode");
        if (mode.Step() && mode.Text(0) == "wal") {
            return;
        }
        // The query is ended before the change, as SQLite refuses to enter write-ahead mode while
        // another statement of the same connection is running.
        mode.Reset();
        try {
            database.Execute("PRAGMA journal_mode = WAL");
            return;
        } catch (const TIndexFailure& failure) {
            // Only a busy file is worth another try. With a lockWait of 0 the first busy answer is
            // thrown on; with 500 ms the tries go on, about 10 ms apart, until that time has
            // passed.
            if (failure.Code() != SQLITE_BUSY || std::chrono::steady_clock::now() >= giveUp) {
                throw;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// Makes the tables in a new file, or checks that the file holds ours.
void PrepareIndex(TDatabase& database, bool inMemory, std::chrono::milliseconds lockWait) {
    sqlite3_busy_timeout(database.Handle(), static_cast<int>(lockWait.count()));
    if (!inMemory) {
        // First of all, before the tables are made: readers never wait for the one program that
        // writes, and a program that read does not find the index locked when it comes to write.
        UseWriteAheadLog(database, lockWait);
        // In write-ahead mode this syncs less often: a power cut may lose the last transactions
        // but does not break the file, and what is lost is read again from the sets.
        database.Execute("PRAGMA synchronous = NORMAL");
    }
    // Looked at without a write lock first, so that opening an index already made does not have to
    // wait for a program that is writing.
    if (Pragma(database, "application_id") == 0) {
        TWriteTransaction transaction(database);
        // Another program may have made them meanwhile.
        if (Pragma(database, "application_id") == 0) {
            // An id of 0 does not prove the file new, as many databases never set one. Only a file
            // without tables gets ours; any other is left as it is.
            TStatement tables = database.Prepare("SELECT count(*) FROM sqlite_master");
            if (tables.Step() && tables.Integer(0) != 0) {
                throw TIndexFailure(SQLITE_NOTADB, "soubor je databáze jiného programu");
            }
            database.Execute(kSchema);
        }
        transaction.Commit();
    }
    if (Pragma(database, "application_id") != kApplicationId) {
        throw TIndexFailure(SQLITE_NOTADB, "soubor je databáze jiného programu");
    }
    // Reached for a new file as well as an old one. There is no conversion between versions:
    // another number is refused with the same code as a foreign database.
    if (Pragma(database, "user_version") != kIndexVersion) {
        throw TIndexFailure(SQLITE_NOTADB, "soubor je z jiné verze programu");
    }
}

// The search forms of a text's words, parted by spaces.
std::string FoldedWords(const std::vector<TSearchWord>& words) {
    std::string folded;
    for (const TSearchWord& word : words) {
        folded += (folded.empty() ? "" : " ") + word.folded;
    }
    return folded;
}

}  // namespace

struct TSearchIndex::TIndexedFile {
    std::int64_t id = 0;
    TFileStamp stamp;
};

// Opens the index, and if it proves damaged puts the file aside and tries once more with a new
// one. A second failure is thrown on, as is one in memory, where there is no file to put aside.
TSearchIndex::TSearchIndex(const std::string& file, TCzechWords words,
                           std::chrono::milliseconds lockWait)
    : m_words(std::move(words)) {
    const bool inMemory = file == ":memory:";
    for (int attempt = 0;; ++attempt) {
        try {
            m_database = std::make_unique<TDatabase>(file);
            PrepareIndex(*m_database, inMemory, lockWait);
            return;
        } catch (const TIndexFailure& failure) {
            // The connection is closed before the file is renamed; Windows may refuse to rename a
            // file still open, and SQLite would still be using its journals.
            m_database.reset();
            if (!failure.Damaged() || inMemory || attempt > 0) {
                throw;
            }
            PutIndexAside(PathOfUtf8(file));
        }
    }
}

TSearchIndex::~TSearchIndex() = default;

// Remembers the stems of each written word for as long as this object lives, empty results
// included, so that a word common in the bank is looked up in the dictionary once. The stems are
// returned folded, ready to compare with the index's words.
const std::vector<std::string>& TSearchIndex::StemsOfWritten(const std::string& cp1250) {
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

void TSearchIndex::Refresh(const std::vector<std::string>& sets,
                           const std::vector<std::string>& searched,
                           const std::vector<std::string>& unreachable,
                           const TStillWanted& stillWanted,
                           const std::function<void(const std::string& set)>& onRefreshed) {
    struct TKnownSet {
        std::int64_t id = 0;
        bool reachable = true;
    };
    // Sets are taken out as they are met below, so that what remains after the loop is what the
    // index knows and this search did not find.
    std::map<std::string, TKnownSet> known;
    {
        TStatement statement = m_database->Prepare("SELECT id, folder, reachable FROM sets");
        while (statement.Step()) {
            known.emplace(statement.Text(1),
                          TKnownSet{statement.Integer(0), statement.Integer(2) != 0});
        }
    }
    for (const std::string& folder : sets) {
        // Each set's refresh is whole: stopping between two leaves the index true to the files.
        if (stillWanted && !stillWanted()) {
            throw TSearchStopped();
        }
        TKnownSet set;
        if (const auto found = known.find(folder); found != known.end()) {
            set = found->second;
            known.erase(found);
        } else {
            TWriteTransaction transaction(*m_database);
            // Another program may have added the set since the list was read, and a folder given
            // twice comes here the second time. The insert then does nothing, so the id is looked
            // up by folder rather than taken from the last insert.
            m_database->Prepare("INSERT OR IGNORE INTO sets(folder, reachable) VALUES (?1, 1)")
                .Bind(1, folder)
                .Run();
            TStatement look = m_database->Prepare("SELECT id FROM sets WHERE folder = ?1");
            look.Bind(1, folder);
            set.id = look.Step() ? look.Integer(0) : 0;
            transaction.Commit();
        }
        RefreshSet(set.id, folder, set.reachable);
        // Called also for a set that could not be read; Search leaves such a set out by its
        // reachable column.
        if (onRefreshed) {
            onRefreshed(folder);
        }
    }
    // What the bank no longer holds is forgotten; what lies beneath a folder that cannot be read
    // now is kept, to be offered again once it can.
    for (const auto& [knownFolder, knownSet] : known) {
        const std::string& folder = knownFolder;
        const std::int64_t id = knownSet.id;
        const auto beneath = [&folder](const std::vector<std::string>& roots) {
            return std::ranges::any_of(
                roots, [&folder](const std::string& root) { return IsBeneath(folder, root); });
        };
        // A search of some folders says nothing about the rest: with only /a searched, a set known
        // beneath /b is neither deleted nor marked.
        if (!beneath(searched)) {
            continue;
        }
        const bool away = beneath(unreachable);
        TWriteTransaction transaction(*m_database);
        if (away) {
            m_database->Prepare("UPDATE sets SET reachable = 0 WHERE id = ?1").Bind(1, id).Run();
        } else {
            // The words go first, as their ids are found through files; with the files' rows
            // already gone, the words would stay behind with nothing to lead to them.
            m_database
                ->Prepare(
                    "DELETE FROM words WHERE rowid IN (SELECT id FROM files WHERE "
                    "set_id = ?1)")
                .Bind(1, id)
                .Run();
            m_database->Prepare("DELETE FROM files WHERE set_id = ?1").Bind(1, id).Run();
            m_database->Prepare("DELETE FROM sets WHERE id = ?1").Bind(1, id).Run();
        }
        transaction.Commit();
    }
}

// Brings one set's rows up to its files: the register is compared with the rows by name and stamp,
// the files that differ are read, and then all changes are written in one transaction. `reachable`
// is what the index says of the set now, so that the column is written only where it changes.
void TSearchIndex::RefreshSet(std::int64_t setId, const std::string& folder, bool reachable) {
    const auto markUnreachable = [&] {
        if (!reachable) {
            return;
        }
        TWriteTransaction transaction(*m_database);
        m_database->Prepare("UPDATE sets SET reachable = 0 WHERE id = ?1").Bind(1, setId).Run();
        transaction.Commit();
    };
    std::optional<TSetFolder> set;
    TRegisterContents contents;
    try {
        set.emplace(folder);
        contents = ReadRegister(*set);
    } catch (const TIoFailure&) {
        markUnreachable();
        return;
    }
    // A folder without a register is treated like one that cannot be read: its rows are kept but
    // not offered, and come back without being read again if their stamps still match.
    if (!contents.exists) {
        markUnreachable();
        return;
    }
    std::map<std::string, TIndexedFile> indexed;
    {
        TStatement statement =
            m_database->Prepare("SELECT id, name, size, changed FROM files WHERE set_id = ?1");
        statement.Bind(1, setId);
        while (statement.Step()) {
            indexed.emplace(statement.Text(1),
                            TIndexedFile{.id = statement.Integer(0),
                                         .stamp = {static_cast<std::uint64_t>(statement.Integer(2)),
                                                   statement.Integer(3)}});
        }
    }
    // What changed is read before the index is locked, so that other programs wait only for
    // the writing.
    struct TChanged {
        std::string name;
        TFileStamp stamp;
        TQuestionFile file;
    };
    std::vector<TChanged> changed;
    // A name the register lists twice is taken once; a second row would break the UNIQUE rule on
    // set and name.
    std::set<std::string> seen;
    TTextReader reader;
    for (const std::string& name : contents.names) {
        if (!CanHoldAQuestion(name) || !seen.insert(name).second) {
            continue;
        }
        const std::string path = PathOfName(name);
        // Taken before the file is read. Should the file change in between, the older stamp is
        // stored with the newer text, and the next refresh sees a difference and reads it again. A
        // file without a stamp stays in `indexed`, so its old row is removed below.
        const std::optional<TFileStamp> stamp = StampOf(*set, path);
        if (!stamp) {
            continue;
        }
        const auto found = indexed.find(name);
        // An equal stamp stands for unchanged content: the file is not opened, and taking it out
        // of `indexed` saves its row from removal.
        if (found != indexed.end() && found->second.stamp == *stamp) {
            indexed.erase(found);
            continue;
        }
        try {
            changed.push_back({name, *stamp, ReadQuestionFile(*set, path, reader)});
        } catch (const TIoFailure&) {
            continue;  // read again next time; meanwhile not offered
        }
        // Not to be removed with the files that are gone: the row is looked up again and replaced
        // when the new one is written.
        if (found != indexed.end()) {
            indexed.erase(found);
        }
    }
    // `indexed` now holds what is gone or could not be read. A set as the index has it takes no
    // write lock, which other programs would wait for.
    if (reachable && changed.empty() && indexed.empty()) {
        return;
    }
    TWriteTransaction transaction(*m_database);
    if (!reachable) {
        m_database->Prepare("UPDATE sets SET reachable = 1 WHERE id = ?1").Bind(1, setId).Run();
    }
    TStatement removeWords = m_database->Prepare("DELETE FROM words WHERE rowid = ?1");
    TStatement removeFile = m_database->Prepare("DELETE FROM files WHERE id = ?1");
    for (const auto& [name, file] : indexed) {
        removeWords.Bind(1, file.id).Run();
        removeFile.Bind(1, file.id).Run();
    }
    // Values go by their numbers, not their places: problems and typos are ?13 and ?14 although
    // they stand before the text, which is ?6.
    TStatement addFile = m_database->Prepare(
        "INSERT INTO files(set_id, name, size, changed, holds, problems, typos, text, answer1, "
        "answer2, answer3, answer4, correct, author) VALUES (?1, ?2, ?3, ?4, ?5, ?13, ?14, ?6, "
        "?7, ?8, ?9, ?10, ?11, ?12)");
    TStatement addWords = m_database->Prepare(
        "INSERT INTO words(rowid, question, answers, author, stems) VALUES (?1, ?2, ?3, ?4, ?5)");
    // Another program may have indexed a file anew since it was looked at: whatever row the
    // name has now goes.
    TStatement rowOf = m_database->Prepare("SELECT id FROM files WHERE set_id = ?1 AND name = ?2");
    for (const TChanged& file : changed) {
        rowOf.Bind(1, setId).BindBytes(2, file.name);
        const std::optional<std::int64_t> row =
            rowOf.Step() ? std::optional(rowOf.Integer(0)) : std::nullopt;
        // The id is copied out before this, as the reset ends the row it was read from; the
        // statement must also be reset before it is bound for the next file.
        rowOf.Reset();
        if (row) {
            removeWords.Bind(1, *row).Run();
            removeFile.Bind(1, *row).Run();
        }
        const TQuestion& question = file.file.question;
        const std::vector<TProblem> problems = ProblemsOfFile(file.file);
        const bool holds = HoldsQuestion(problems);
        // Typos are looked for where the programs look for them: in what the game reads as a
        // question.
        const std::size_t typos = holds && m_words.typosOf ? m_words.typosOf(question) : 0;
        addFile.Bind(1, setId)
            .BindBytes(2, file.name)
            .Bind(3, static_cast<std::int64_t>(file.stamp.size))
            .Bind(4, file.stamp.changed)
            .Bind(5, holds ? 1 : 0)
            .Bind(6, Cp1250ToUtf8(question.Text))
            .Bind(7, Cp1250ToUtf8(question.Answer1))
            .Bind(8, Cp1250ToUtf8(question.Answer2))
            .Bind(9, Cp1250ToUtf8(question.Answer3))
            .Bind(10, Cp1250ToUtf8(question.Answer4))
            .Bind(11, question.Correct)
            .Bind(12, Cp1250ToUtf8(question.Author))
            .Bind(13, static_cast<std::int64_t>(problems.size()))
            .Bind(14, static_cast<std::int64_t>(typos))
            .Run();
        if (!holds) {
            continue;  // a damaged file is no question the game reads, nor one to find
        }
        // Read straight after the file's insert, before another insert can change it. The words
        // must get this very number, since Search joins by it and the removals go by it.
        const std::int64_t id = m_database->LastRowId();
        const std::vector<TSearchWord> textWords = SearchWordsOf(question.Text);
        std::vector<TSearchWord> answerWords;
        for (const std::string* answer : question.Answers()) {
            std::vector<TSearchWord> words = SearchWordsOf(*answer);
            answerWords.insert(answerWords.end(), words.begin(), words.end());
        }
        // Holds the stems that differ from the word itself, which its own column has already. If
        // the dictionary gives "pes" for both "psi" and "psa", a text with "psi" gets "pes" here,
        // and a search for "psa" asks for "psa"* OR "pes" and finds it. The author's name gets no
        // stems.
        std::string stems;
        for (const std::vector<TSearchWord>* words :
             {&textWords, static_cast<const std::vector<TSearchWord>*>(&answerWords)}) {
            for (const TSearchWord& word : *words) {
                for (const std::string& stem : StemsOfWritten(word.written)) {
                    if (stem != word.folded) {
                        stems += (stems.empty() ? "" : " ") + stem;
                    }
                }
            }
        }
        addWords.Bind(1, id)
            .Bind(2, FoldedWords(textWords))
            .Bind(3, FoldedWords(answerWords))
            .Bind(4, FoldedWords(SearchWordsOf(question.Author)))
            .Bind(5, stems)
            .Run();
    }
    transaction.Commit();
}

std::vector<TBankQuestion> TSearchIndex::Search(const TBankQuery& query,
                                                const std::vector<std::string>* sets) const {
    std::vector<TBankQuestion> found;
    const std::string match = MatchExpression(query, m_words.stemsOf);
    // A query of unwanted words alone, such as "-praha", comes out empty, as NOT in FTS5 needs a
    // match to take away from; "pes -praha" has one.
    if (match.empty()) {
        return found;
    }
    TStatement statement = m_database->Prepare(
        "SELECT s.folder, f.name, f.text, f.answer1, f.answer2, f.answer3, f.answer4, f.correct, "
        "f.author FROM words JOIN files f ON f.id = words.rowid JOIN sets s ON s.id = f.set_id "
        "WHERE words MATCH ?1 AND s.reachable = 1 ORDER BY s.folder, f.name");
    statement.Bind(1, match);
    // A null `sets` means every reachable set, while an empty list finds nothing. The choice is
    // made row by row on the full folder name, so the names must be spelled as they were given to
    // Refresh.
    const std::set<std::string> wanted = sets != nullptr
                                             ? std::set<std::string>(sets->begin(), sets->end())
                                             : std::set<std::string>();
    while (statement.Step()) {
        if (sets != nullptr && !wanted.contains(statement.Text(0))) {
            continue;
        }
        found.push_back({.set = statement.Text(0),
                         .name = statement.Text(1),
                         .text = statement.Text(2),
                         .answers = {statement.Text(3), statement.Text(4), statement.Text(5),
                                     statement.Text(6)},
                         .correct = static_cast<int>(statement.Integer(7)),
                         .author = statement.Text(8)});
    }
    return found;
}

std::vector<TBankSet> TSearchIndex::Sets() const {
    std::vector<TBankSet> sets;
    // One pass over the files, each set's counted together.
    TStatement statement = m_database->Prepare(
        "SELECT s.folder, s.reachable, count(f.id) FILTER (WHERE f.holds), "
        "count(f.id) FILTER (WHERE NOT f.holds), max(f.changed), "
        "count(f.id) FILTER (WHERE f.problems > 0), total(f.typos) "
        "FROM sets s LEFT JOIN files f ON f.set_id = s.id GROUP BY s.id ORDER BY s.folder");
    while (statement.Step()) {
        // The newest stamp of the set's files; a set without files has none, which reads as 0 and
        // is passed on as 0 instead of being turned into a time.
        const std::int64_t changed = statement.Integer(4);
        sets.push_back({.folder = statement.Text(0),
                        .reachable = statement.Integer(1) != 0,
                        .questions = static_cast<std::size_t>(statement.Integer(2)),
                        .damaged = static_cast<std::size_t>(statement.Integer(3)),
                        .problems = static_cast<std::size_t>(statement.Integer(5)),
                        .typos = static_cast<std::size_t>(statement.Integer(6)),
                        .lastChange = changed == 0 ? 0 : TimeOfChange(changed)});
    }
    return sets;
}

void PutIndexAside(const std::filesystem::path& file) {
    std::error_code failure;
    std::filesystem::path aside = file;
    aside += ".old";
    // Only the last index put aside is kept, as the rename replaces an earlier one. Where it
    // cannot be renamed it is deleted, so that the damaged file does not stand in the way of a new
    // one.
    std::filesystem::rename(file, aside, failure);
    if (failure) {
        std::filesystem::remove(file, failure);
    }
    // The journals belong to the database just moved. Left under the old name, they could be taken
    // by SQLite for the new file's own.
    for (const char* journal : {"-wal", "-shm", "-journal"}) {
        std::filesystem::path part = file;
        part += journal;
        std::filesystem::remove(part, failure);
    }
}

}  // namespace tarnel
