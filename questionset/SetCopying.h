// The set window's copy and move of questions to another set: the other set read off the
// window's thread, the author asked about questions it holds already and about too few free
// names, then the copy as one step that Zpět takes back in both sets.
#pragma once

#include <QObject>

#include <cstddef>
#include <vector>

#include "BankMatches.h"
#include "SetWorkplace.h"

namespace tarnel {

struct TOtherSetCheck;
struct TQuestionToCopy;

class TSetCopying : public QObject {
    Q_OBJECT
public:
    explicit TSetCopying(TSetWorkplace& workplace, QObject* parent = nullptr);

    // Ask for another set, then copy or move the selected questions there.
    void CopyToAnotherSet();
    void MoveToAnotherSet();
    // Copies or moves the selected questions to the set in `folder`, asking about questions it
    // holds already and about too few free names there.
    void CopySelectedTo(const QString& folder, bool move);

private:
    void AskForAnotherSet(bool move);
    // Asks about questions other sets of the bank hold, leaving them out where the author asks;
    // false where nothing is to be copied.
    bool AgreedDespiteOtherSets(std::vector<TQuestionToCopy>& questions, TOtherSetCheck& check,
                                const TInOtherSets& elsewhere, bool move);
    // The second step, once the other set was read.
    void CopyChecked(const QString& folder, std::vector<TQuestionToCopy> questions,
                     const TOtherSetCheck& check, bool move);
    // Adds names to the other set's register, then copies the selected questions again.
    void EnlargeOtherSet(const QString& folder, std::size_t missing, bool move);

    TSetWorkplace& m_workplace;
};

}  // namespace tarnel
