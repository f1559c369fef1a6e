// The changes the author made to the set in the window, to take back and make again (Zpět,
// Znovu). The files follow off the window's thread; the stack moves once they did.
#pragma once

#include <QObject>

#include "SetWorkplace.h"

class QUndoStack;

namespace tarnel {

class TChangeHistory : public QObject {
    Q_OBJECT
public:
    explicit TChangeHistory(TSetWorkplace& workplace, QObject* parent = nullptr);

    // Takes back the last change to the set, and makes it again.
    void Undo();
    void Redo();
    // Keeps a change that was made.
    void Keep(TSetChange* change);
    // Forgets every change: they belong to a set no longer shown.
    void Clear();

    QUndoStack* Stack() const { return m_changes; }

private:
    // Takes back or makes again the change before (Undo) or after (Redo) the stack's index.
    void Step(bool back);

    TSetWorkplace& m_workplace;
    QUndoStack* m_changes;
};

}  // namespace tarnel
