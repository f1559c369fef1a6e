// The tables of the bank's windows (its sets, the questions found, the duplicates): rows chosen
// whole, read only, named for screen readers, Enter on a row doing what a double click does, and
// the preview of a question of the bank.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <string>

class QTableWidget;
class QTableWidgetItem;

namespace tarnel {

struct TBankQuestion;
class TQuestionPreview;

// Shows a question of the bank with its set, file and author.
void PreviewFound(TQuestionPreview& preview, const TBankQuestion& found);

// A set's name as the bank shows it: its folder's own name (UTF-8 given).
QString NameOfFolder(const std::string& folder);

QTableWidget* MakeTable(const QStringList& headers, const QString& name, QWidget* parent);
QTableWidgetItem* Cell(const QString& text);

// Enter on a table's row does what a double click does.
class TEnterActivates : public QObject {
public:
    TEnterActivates(QTableWidget* table, std::function<void(int row)> activate);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTableWidget* m_table;
    std::function<void(int row)> m_activate;
};

}  // namespace tarnel
