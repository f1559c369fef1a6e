// What an import will do, shown before anything is written: the questions it will save, and
// what it refuses with the line and the reason. Importing is offered only when nothing is
// refused and the register has a free name for every question.
#pragma once

#include <QDialog>

#include "Interchange.h"

class QDialogButtonBox;
class QLabel;
class QTableWidget;

namespace tarnel {

class TImportPreviewDialog : public QDialog {
    Q_OBJECT
public:
    // `file` is the imported file as the author chose it; `freeNames` the register's free names.
    TImportPreviewDialog(const QString& file, const TIncoming& incoming, std::size_t freeNames,
                         QWidget* parent = nullptr);

    QTableWidget* Questions() const { return m_questions; }
    QTableWidget* Refusals() const { return m_refusals; }
    QLabel* Summary() const { return m_summary; }
    // True when the import can go ahead.
    bool CanImport() const { return m_canImport; }

private:
    QTableWidget* m_questions;
    QTableWidget* m_refusals;
    QLabel* m_summary;
    bool m_canImport = false;
};

}  // namespace tarnel
