// Each step checks the files the change left before it touches them.
#include "SetChanges.h"

#include "ChangeReversal.h"
#include "Cp1250Text.h"
#include "FileBytes.h"
#include "FileNames.h"
#include "FolderVisit.h"
#include "QuestionCorrection.h"
#include "Synchronize.h"
#include "Trash.h"

namespace tarnel {

namespace {

QString Shown(const std::string& name) {
    return FromCp1250(name);
}

// Runs `step`, saying which file changed since when it refuses for that.
template <typename TStep>
void OnUnchanged(const std::string& name, TStep step) {
    try {
        step();
    } catch (const TChangedOnDisk&) {
        throw TChangeRefused(QStringLiteral("soubor %1 se od té doby změnil").arg(Shown(name)));
    }
}

// Puts each file back under its name, all or none of them where a name holds another file by
// now; `afterEach` follows each file put back.
template <typename TFiles, typename TAfterEach>
void PutBack(const TFiles& files, TAfterEach afterEach) {
    const auto refuse = [](const std::string& name) {
        throw TChangeRefused(QStringLiteral("jméno %1 má mezitím jiný soubor").arg(Shown(name)));
    };
    for (const auto& file : files) {
        if (NameExists(file.name)) {
            refuse(file.name);
        }
    }
    for (const auto& file : files) {
        if (!PutQuestionBytes(file.name, file.bytes)) {
            refuse(file.name);
        }
        afterEach(file);
    }
}

// Refuses unless every file still holds the bytes the change left in it.
template <typename TFiles>
void RefuseChanged(const TFiles& files) {
    for (const auto& file : files) {
        if (ReadFileBytes(PathOfName(file.name)) != file.bytes) {
            throw TChangeRefused(
                QStringLiteral("soubor %1 se od té doby změnil").arg(Shown(file.name)));
        }
    }
}

}  // namespace

TChangeRefused::TChangeRefused(const QString& why) : std::runtime_error(why.toStdString()) {}

TSetChange::TSetChange(const QString& text) {
    setText(text);
}

void TSetChange::undo() {
    setObsolete(m_refused);
}

void TSetChange::redo() {
    setObsolete(m_refused);
}

TCorrection::TCorrection(std::string name, std::string before, std::string after)
    : TSetChange(QStringLiteral("úprava otázky %1").arg(Shown(name))),
      m_name(std::move(name)),
      m_before(std::move(before)),
      m_after(std::move(after)) {}

void TCorrection::Revert() {
    OnUnchanged(m_name, [this] { ReplaceQuestionBytes(m_name, m_after, m_before); });
}

void TCorrection::Apply() {
    OnUnchanged(m_name, [this] { ReplaceQuestionBytes(m_name, m_before, m_after); });
}

TRemoval::TRemoval(std::vector<TTrashed> removed)
    : TSetChange(removed.size() == 1
                     ? QStringLiteral("odstranění otázky %1").arg(Shown(removed.front().name))
                     : QStringLiteral("odstranění %1 otázek").arg(removed.size())),
      m_removed(std::move(removed)) {}

void TRemoval::Revert() {
    // Back in the set: the copy in the trash would only be found there twice.
    PutBack(m_removed, [](const TTrashed& removed) { RemoveFromTrash(removed.trashed); });
}

void TRemoval::Apply() {
    RefuseChanged(m_removed);
    for (TTrashed& removed : m_removed) {
        const std::optional<QString> trashed =
            MoveToTrash(QString::fromStdString(PathOfName(removed.name)));
        if (!trashed) {
            throw TChangeRefused(
                QStringLiteral("soubor %1 nelze přesunout do koše").arg(Shown(removed.name)));
        }
        removed.trashed = *trashed;
    }
}

TWaitingMove::TWaitingMove(std::string name, std::string bytes)
    : TSetChange(QStringLiteral("přesun čekající otázky do %1").arg(Shown(name))),
      m_name(std::move(name)),
      m_bytes(std::move(bytes)) {}

void TWaitingMove::Revert() {
    OnUnchanged(m_name, [this] {
        if (!ReturnWaitingQuestion(m_name, m_bytes)) {
            throw TChangeRefused(QStringLiteral("v ~CREATOR.QDX mezitím čeká jiná otázka"));
        }
    });
}

void TWaitingMove::Apply() {
    if (ReadFileBytes(kFallbackName) != m_bytes) {
        throw TChangeRefused(QStringLiteral("v ~CREATOR.QDX mezitím čeká jiná otázka"));
    }
    const std::optional<std::string> name = MoveWaitingQuestion();
    if (!name) {
        throw TChangeRefused(QStringLiteral("rejstřík už nemá volné jméno"));
    }
    m_name = *name;
}

TImport::TImport(std::vector<TSaved> saved)
    : TSetChange(QStringLiteral("import %1 otázek").arg(saved.size())), m_saved(std::move(saved)) {}

void TImport::Revert() {
    QStringList changed;
    for (const TSaved& saved : m_saved) {
        try {
            RemoveUnchangedQuestion(saved.name, saved.bytes);
        } catch (const TChangedOnDisk&) {
            changed << Shown(saved.name);
        }
    }
    if (!changed.isEmpty()) {
        throw TChangeRefused(
            QStringLiteral("ostatní otázky importu jsem odstranil, tyto se od té doby změnily a "
                           "zůstaly v sadě: %1")
                .arg(changed.join(QStringLiteral(", "))));
    }
}

void TImport::Apply() {
    PutBack(m_saved, [](const TSaved&) {});
}

TAnswerBalance::TAnswerBalance(std::vector<TBalancedQuestion> reordered)
    : TSetChange(QStringLiteral("vyrovnání správných odpovědí")),
      m_reordered(std::move(reordered)) {}

void TAnswerBalance::Replace(std::string TBalancedQuestion::*from,
                             std::string TBalancedQuestion::*to, const QString& done) {
    QStringList changed;
    for (const TBalancedQuestion& file : m_reordered) {
        try {
            ReplaceQuestionBytes(file.move.name, file.*from, file.*to);
        } catch (const TChangedOnDisk&) {
            changed << Shown(file.move.name);
        }
    }
    if (!changed.isEmpty()) {
        throw TChangeRefused(
            QStringLiteral("ostatní otázky jsem %1, tyto se od té doby změnily a zůstaly, jak "
                           "jsou: %2")
                .arg(done, changed.join(QStringLiteral(", "))));
    }
}

void TAnswerBalance::Revert() {
    Replace(&TBalancedQuestion::after, &TBalancedQuestion::before, QStringLiteral("vrátil"));
}

void TAnswerBalance::Apply() {
    Replace(&TBalancedQuestion::before, &TBalancedQuestion::after, QStringLiteral("přeuspořádal"));
}

namespace {

QString CopyText(std::size_t count, bool move) {
    return (move ? QStringLiteral("přesun %1 do jiné sady")
                 : QStringLiteral("kopie %1 do jiné sady"))
        .arg(count == 1 ? QStringLiteral("otázky") : QStringLiteral("%1 otázek").arg(count));
}

}  // namespace

TOtherSetCopyChange::TOtherSetCopyChange(std::string folder, std::vector<TCopiedQuestion> copied,
                                         bool move)
    : TSetChange(CopyText(copied.size(), move)),
      m_folder(std::move(folder)),
      m_copied(std::move(copied)),
      m_move(move) {}

std::vector<TQuestionToCopy> TOtherSetCopyChange::Copies() const {
    std::vector<TQuestionToCopy> copies;
    for (const TCopiedQuestion& copied : m_copied) {
        copies.push_back({.name = copied.copyName, .bytes = copied.bytes, .question = {}});
    }
    return copies;
}

std::vector<TQuestionToCopy> TOtherSetCopyChange::Removed() const {
    std::vector<TQuestionToCopy> removed;
    for (const TCopiedQuestion& copied : m_copied) {
        if (copied.originalRemoved) {
            removed.push_back({.name = copied.name, .bytes = copied.bytes, .question = {}});
        }
    }
    return removed;
}

// Both sets are checked before either changes: a refused step leaves both as they were.
void TOtherSetCopyChange::Revert() {
    const std::vector<TQuestionToCopy> removed = Removed();
    for (const TQuestionToCopy& original : removed) {
        if (NameExists(original.name)) {
            throw TChangeRefused(
                QStringLiteral("jméno %1 má mezitím jiný soubor").arg(Shown(original.name)));
        }
    }
    {
        const TFolderVisit visit(m_folder);
        const std::vector<TQuestionToCopy> copies = Copies();
        RefuseChanged(copies);
        for (const TQuestionToCopy& copy : copies) {
            RemoveUnchangedQuestion(copy.name, copy.bytes);
        }
        Synchronize([](std::size_t) {});
    }
    PutBack(removed, [](const TQuestionToCopy&) {});
}

void TOtherSetCopyChange::Apply() {
    const std::vector<TQuestionToCopy> removed = Removed();
    RefuseChanged(removed);
    {
        const TFolderVisit visit(m_folder);
        PutBack(Copies(), [](const TQuestionToCopy&) {});
        Synchronize([](std::size_t) {});
    }
    for (const TQuestionToCopy& original : removed) {
        RemoveUnchangedQuestion(original.name, original.bytes);
    }
}

}  // namespace tarnel
