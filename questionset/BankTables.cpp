// The bank's tables and the preview of its questions, shared by the panel and its dialogs.
#include "BankTables.h"

#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableWidget>

#include "Cp1250.h"
#include "QuestionPreview.h"
#include "SearchIndex.h"
#include "Utf8Paths.h"

namespace tarnel {

void PreviewFound(TQuestionPreview& preview, const TBankQuestion& found) {
    TQuestion question;
    question.Text = Utf8ToCp1250(found.text);
    question.Answer1 = Utf8ToCp1250(found.answers[0]);
    question.Answer2 = Utf8ToCp1250(found.answers[1]);
    question.Answer3 = Utf8ToCp1250(found.answers[2]);
    question.Answer4 = Utf8ToCp1250(found.answers[3]);
    question.Correct = found.correct;
    question.Author = Utf8ToCp1250(found.author);
    preview.ShowFound(question,
                      QStringLiteral("Sada: %1 · Soubor: %2 · Autor: %3")
                          .arg(QDir::toNativeSeparators(QString::fromStdString(found.set)),
                               QString::fromStdString(Cp1250ToUtf8(found.name)),
                               QString::fromStdString(found.author)));
}

QString NameOfFolder(const std::string& folder) {
    return QString::fromStdString(Utf8OfPath(PathOfUtf8(folder).filename()));
}

QTableWidget* MakeTable(const QStringList& headers, const QString& name, QWidget* parent) {
    auto* table = new QTableWidget(0, static_cast<int>(headers.size()), parent);
    table->setHorizontalHeaderLabels(headers);
    table->setAccessibleName(name);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setTabKeyNavigation(false);
    table->setCornerButtonEnabled(false);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
}

QTableWidgetItem* Cell(const QString& text) {
    return new QTableWidgetItem(text);
}

TEnterActivates::TEnterActivates(QTableWidget* table, std::function<void(int row)> activate)
    : QObject(table), m_table(table), m_activate(std::move(activate)) {
    table->installEventFilter(this);
    QObject::connect(table, &QTableWidget::cellDoubleClicked,
                     [this](int row, int) { m_activate(row); });
}

bool TEnterActivates::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_table && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_table->currentRow() >= 0) {
            m_activate(m_table->currentRow());
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace tarnel
