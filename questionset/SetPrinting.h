// The set window's printed test: its title, groups, seed and file asked in one dialog, which
// remembers them for the set, then written as the export writes every file.
#pragma once

#include <QObject>

#include "SetWorkplace.h"

namespace tarnel {

class TSetImportExport;

class TSetPrinting : public QObject {
    Q_OBJECT
public:
    TSetPrinting(TSetWorkplace& workplace, TSetImportExport& exports, QObject* parent = nullptr);

    void PrintTest();

private:
    TSetWorkplace& m_workplace;
    TSetImportExport& m_exports;
};

}  // namespace tarnel
