// The import's preview: two tables and a line that says what will happen.
#include "ImportPreviewDialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "Cp1250Text.h"

namespace tarnel {

namespace {

QTableWidget* Table(const QStringList& headers, const QString& name, QWidget* parent) {
    auto* table = new QTableWidget(0, static_cast<int>(headers.size()), parent);
    table->setHorizontalHeaderLabels(headers);
    table->setAccessibleName(name);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
}

void AddRow(QTableWidget* table, const QStringList& cells) {
    const int row = table->rowCount();
    table->insertRow(row);
    for (int column = 0; column < cells.size(); ++column) {
        table->setItem(row, column, new QTableWidgetItem(cells[column]));
    }
}

}  // namespace

TImportPreviewDialog::TImportPreviewDialog(const QString& file, const TIncoming& incoming,
                                           std::size_t freeNames, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("Importovat otázky z %1").arg(file));
    auto* layout = new QVBoxLayout(this);
    m_summary = new QLabel(this);
    m_summary->setWordWrap(true);
    m_summary->setAccessibleName(QStringLiteral("Co se naimportuje"));
    layout->addWidget(m_summary);

    layout->addWidget(new QLabel(QStringLiteral("Otázky k importu:"), this));
    m_questions = Table({QStringLiteral("Řádek"), QStringLiteral("Otázka"),
                         QStringLiteral("Správná odpověď"), QStringLiteral("Autor")},
                        QStringLiteral("Otázky k importu"), this);
    for (const TIncomingQuestion& question : incoming.questions) {
        AddRow(m_questions,
               {QString::number(question.line), FromCp1250(question.question.Text),
                FromCp1250(question.question.RightAnswer()), FromCp1250(question.question.Author)});
    }
    layout->addWidget(m_questions, 2);

    m_refusals = Table({QStringLiteral("Řádek"), QStringLiteral("Proč ji nejde převzít")},
                       QStringLiteral("Odmítnuté otázky"), this);
    for (const TRefusal& refusal : incoming.refusals) {
        AddRow(m_refusals, {refusal.line > 0 ? QString::number(refusal.line) : QString(),
                            QString::fromStdString(refusal.reason)});
    }
    if (!incoming.refusals.empty()) {
        layout->addWidget(new QLabel(QStringLiteral("Odmítnuté otázky:"), this));
        layout->addWidget(m_refusals, 1);
    } else {
        m_refusals->hide();
    }

    const std::size_t count = incoming.questions.size();
    if (!incoming.refusals.empty()) {
        m_summary->setText(QStringLiteral("Nic se nenaimportuje: %1 otázek nebo míst souboru nejde "
                                          "převzít (viz dole). Opravte soubor a zkuste to znovu.")
                               .arg(incoming.refusals.size()));
    } else if (freeNames < count) {
        m_summary->setText(QStringLiteral("Nic se nenaimportuje: rejstřík má volných jmen %1, "
                                          "otázek je %2. Rozšiřte rejstřík o %3 jmen (Rozšířit "
                                          "rejstřík…) a zkuste to znovu.")
                               .arg(freeNames)
                               .arg(count)
                               .arg(count - freeNames));
    } else {
        m_canImport = true;
        m_summary->setText(QStringLiteral("Naimportuje se otázek: %1, pod první volná jména "
                                          "rejstříku (volných je %2).")
                               .arg(count)
                               .arg(freeNames));
    }

    auto* buttons = new QDialogButtonBox(this);
    if (m_canImport) {
        QPushButton* import =
            buttons->addButton(QStringLiteral("&Importovat"), QDialogButtonBox::AcceptRole);
        import->setAccessibleName(QStringLiteral("Importovat"));
        import->setDefault(true);
    }
    buttons->addButton(m_canImport ? QDialogButtonBox::Cancel : QDialogButtonBox::Close);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(720, 480);
}

}  // namespace tarnel
