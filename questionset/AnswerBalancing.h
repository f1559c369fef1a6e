// The set window's evening out of the right answers: the plan made off the window's thread, the
// author asked, the questions reordered as one step that Zpět takes back.
#pragma once

#include <QObject>

#include <vector>

#include "SetWorkplace.h"

namespace tarnel {

struct TAnswerMove;

class TAnswerBalancing : public QObject {
    Q_OBJECT
public:
    explicit TAnswerBalancing(TSetWorkplace& workplace, QObject* parent = nullptr);

    // Reorders the answers of the fewest questions, so that the right answers spread evenly.
    void BalanceAnswers();

private:
    void BalanceAgreed(std::vector<TAnswerMove> moves);

    TSetWorkplace& m_workplace;
};

}  // namespace tarnel
