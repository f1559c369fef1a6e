// The set window's corrections of the set: a question corrected in its dialog, questions removed
// into the trash (or for good where there is none), the waiting question given a name, the
// register enlarged and the game's list written. Each reads and writes its files off the
// window's thread; the dialogs and boxes come between.
#pragma once

#include <QObject>

#include <memory>
#include <vector>

#include "SetWorkplace.h"

namespace tarnel {

class TSetCorrections : public QObject {
    Q_OBJECT
public:
    explicit TSetCorrections(TSetWorkplace& workplace, QObject* parent = nullptr);
    ~TSetCorrections() override;

    // Reads the selected question, lets the author correct it, and saves it unless its file
    // changed meanwhile.
    void EditSelected();
    // Moves the selected questions to the trash, after asking.
    void RemoveSelected();
    // Gives the question waiting in the fallback file a register name.
    void MoveWaitingQuestion();
    // Asks how many names, then adds them to the register.
    void EnlargeRegister();
    // Writes the game's list and summary.
    void SynchronizeNow();

private:
    struct TOpenCorrection;
    // The correction's dialog, again after a failed save; saves what the author accepts.
    void AskForCorrection(const std::shared_ptr<TOpenCorrection>& open);
    void CorrectionFailed(const std::shared_ptr<TOpenCorrection>& open,
                          const std::exception_ptr& failure);
    // Deletes for good the files no trash could take, after asking.
    void DeleteForGood(const std::vector<TSelectedFile>& files);

    TSetWorkplace& m_workplace;
};

}  // namespace tarnel
