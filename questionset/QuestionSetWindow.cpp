// The window's layout, the reading off the window's thread and the actions.
#include "QuestionSetWindow.h"

#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include "Cp1250Text.h"
#include "EditorStart.h"
#include "FileBytes.h"
#include "FileNames.h"
#include "ImportPreviewDialog.h"
#include "Interchange.h"
#include "IoFailure.h"
#include "QuestionCorrection.h"
#include "QuestionDialog.h"
#include "QuestionFilter.h"
#include "QuestionSetDialog.h"
#include "QuestionTableModel.h"
#include "RegisterEnlargement.h"
#include "SetTransfer.h"
#include "Synchronize.h"

namespace tarnel {

namespace {

const QString kTitle = QStringLiteral("Sada otázek Tarnel");
constexpr int kDefaultNewNames = 100;

TSetReading ReadSet(const TEntriesRead& entriesRead) {
    TSetReading reading;
    try {
        reading.check = CheckQuestionSet(entriesRead);
    } catch (const TIoFailure& failure) {
        reading.failure = QString::fromStdString(failure.Message());
    }
    return reading;
}

QPushButton* Button(const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setAccessibleName(QString(text).remove(QLatin1Char('&')));
    return button;
}

QString SetStateText(const TSetCheck& check) {
    QStringList lines;
    for (const TProblem& problem : check.listProblems) {
        lines << QStringLiteral("SO.Qdx: ") + QString::fromStdString(DescribeProblem(problem));
    }
    for (const TProblem& problem : check.summaryProblems) {
        lines << QStringLiteral("Po.Qdx: ") + QString::fromStdString(DescribeProblem(problem));
    }
    if (lines.isEmpty()) {
        return QStringLiteral("Seznam pro hru (SO.Qdx a Po.Qdx) odpovídá souborům.");
    }
    return QStringLiteral("Seznam pro hru neodpovídá souborům: ") +
           lines.join(QStringLiteral("; "));
}

}  // namespace

TQuestionSetWindow::TQuestionSetWindow(QWidget* parent)
    : QMainWindow(parent),
      m_model(new TQuestionTableModel(this)),
      m_filter(new TQuestionFilter(this)) {
    setWindowTitle(kTitle + QStringLiteral(" – ") + QDir::currentPath());
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);

    auto* setRow = new QHBoxLayout;
    m_setState = new QLabel(central);
    m_setState->setWordWrap(true);
    m_setState->setAccessibleName(QStringLiteral("Stav sady"));
    m_synchronize = Button(QStringLiteral("S&ynchronizovat"), central);
    setRow->addWidget(m_setState, 1);
    setRow->addWidget(m_synchronize);
    layout->addLayout(setRow);

    auto* searchRow = new QHBoxLayout;
    auto* searchLabel = new QLabel(QStringLiteral("&Hledat:"), central);
    m_search = new QLineEdit(central);
    m_search->setAccessibleName(QStringLiteral("Hledat"));
    m_search->setClearButtonEnabled(true);
    searchLabel->setBuddy(m_search);
    m_showFree = new QCheckBox(QStringLiteral("Zobrazit &volná jména"), central);
    m_showFree->setAccessibleName(QStringLiteral("Zobrazit volná jména"));
    m_showFree->setChecked(true);
    searchRow->addWidget(searchLabel);
    searchRow->addWidget(m_search, 1);
    searchRow->addWidget(m_showFree);
    layout->addLayout(searchRow);

    m_filter->setSourceModel(m_model);
    m_table = new QTableView(central);
    m_table->setModel(m_filter);
    m_table->setAccessibleName(QStringLiteral("Otázky sady"));
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->installEventFilter(this);
    layout->addWidget(m_table, 1);

    auto* actions = new QHBoxLayout;
    m_edit = Button(QStringLiteral("&Upravit…"), central);
    m_remove = Button(QStringLiteral("&Odstranit"), central);
    m_move = Button(QStringLiteral("&Přesunout na volné jméno"), central);
    auto* enlarge = Button(QStringLiteral("&Rozšířit rejstřík…"), central);
    auto* write = Button(QStringLiteral("Psát &otázky…"), central);
    auto* open = Button(QStringLiteral("Otevřít &jinou sadu…"), central);
    auto* import = Button(QStringLiteral("&Importovat…"), central);
    auto* exportButton = Button(QStringLiteral("&Exportovat…"), central);
    for (QPushButton* button :
         {m_edit, m_remove, m_move, enlarge, write, import, exportButton, open}) {
        actions->addWidget(button);
    }
    layout->addLayout(actions);
    setCentralWidget(central);
    resize(960, 600);

    connect(m_search, &QLineEdit::textChanged, m_filter, &TQuestionFilter::SetSearch);
    // Enter in the search goes to the first row found, where a second Enter opens it.
    connect(m_search, &QLineEdit::returnPressed, this, [this] {
        m_table->setFocus();
        if (m_filter->rowCount() > 0) {
            m_table->selectRow(0);
        }
    });
    connect(m_showFree, &QCheckBox::toggled, m_filter, &TQuestionFilter::SetShowFree);
    connect(m_synchronize, &QPushButton::clicked, this, &TQuestionSetWindow::SynchronizeNow);
    connect(m_edit, &QPushButton::clicked, this, &TQuestionSetWindow::EditSelected);
    connect(m_remove, &QPushButton::clicked, this, &TQuestionSetWindow::RemoveSelected);
    connect(m_move, &QPushButton::clicked, this, &TQuestionSetWindow::MoveWaitingQuestion);
    connect(enlarge, &QPushButton::clicked, this, &TQuestionSetWindow::EnlargeRegister);
    connect(write, &QPushButton::clicked, this, &TQuestionSetWindow::WriteQuestions);
    connect(open, &QPushButton::clicked, this, &TQuestionSetWindow::OpenAnotherSet);
    connect(import, &QPushButton::clicked, this, &TQuestionSetWindow::ImportQuestions);
    connect(exportButton, &QPushButton::clicked, this, &TQuestionSetWindow::ExportQuestions);
    connect(m_table, &QTableView::doubleClicked, this, &TQuestionSetWindow::EditSelected);
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TQuestionSetWindow::SelectionChanged);
    connect(&m_reading, &QFutureWatcher<TSetReading>::finished, this, [this] {
        const TSetReading reading = m_reading.result();
        if (reading.failure.isEmpty()) {
            ShowCheck(reading.check);
        } else {
            ShowFailure(QStringLiteral("Sadu otázek nelze přečíst: ") + reading.failure);
        }
        if (m_readAgain) {
            m_readAgain = false;
            Reload();
            return;
        }
        emit Loaded();
    });
    UpdateButtons();
    Reload();
}

TQuestionSetWindow::~TQuestionSetWindow() {
    m_reading.waitForFinished();
}

bool TQuestionSetWindow::Loading() const {
    return m_reading.isRunning();
}

void TQuestionSetWindow::Reload() {
    if (m_reading.isRunning()) {
        m_readAgain = true;
        return;
    }
    statusBar()->showMessage(QStringLiteral("Čtu sadu otázek…"));
    const quint64 reading = ++m_readings;
    m_reading.setFuture(QtConcurrent::run([this, reading] {
        std::size_t first = 0;
        return ReadSet([this, reading, &first](std::vector<TEntryCheck> rows) {
            const std::size_t at = std::exchange(first, first + rows.size());
            QMetaObject::invokeMethod(
                this,
                [this, reading, at, rows = std::move(rows)]() mutable {
                    ShowRowsRead(reading, at, std::move(rows));
                },
                Qt::QueuedConnection);
        });
    }));
}

void TQuestionSetWindow::ShowRowsRead(quint64 reading, std::size_t first,
                                      std::vector<TEntryCheck> rows) {
    if (reading != m_readings) {
        return;
    }
    const bool wasEmpty = m_model->rowCount() == 0;
    const std::size_t read = first + rows.size();
    m_showingRows = true;
    m_model->ShowRows(first, std::move(rows));
    m_showingRows = false;
    if (wasEmpty) {
        m_table->resizeColumnsToContents();
    }
    statusBar()->showMessage(QStringLiteral("Čtu sadu otázek… (přečteno jmen: %1)").arg(read));
}

void TQuestionSetWindow::ShowCheck(const TSetCheck& check) {
    m_showingRows = true;
    m_model->SetCheck(check);
    // The question the author selected stays selected when the set is read again, even where
    // lines of the register moved under it.
    const int selected = SelectedRow();
    const auto keyOf = [this](int row) {
        return TRowKey{m_model->Entry(row).line, m_model->Entry(row).name};
    };
    if (m_selected && (selected < 0 || keyOf(selected) != *m_selected)) {
        m_table->clearSelection();
        // The same line first: a register may name a file twice.
        int found = -1;
        for (int row = 0; row < m_model->rowCount() && found < 0; ++row) {
            found = keyOf(row) == *m_selected ? row : -1;
        }
        for (int row = 0; row < m_model->rowCount() && found < 0; ++row) {
            found = m_model->Entry(row).name == m_selected->name ? row : -1;
        }
        const QModelIndex shown =
            found < 0 ? QModelIndex() : m_filter->mapFromSource(m_model->index(found, 0));
        if (shown.isValid()) {
            m_table->selectRow(shown.row());
            m_selected = keyOf(found);
        } else {
            m_selected.reset();
        }
    }
    m_showingRows = false;
    m_setState->setText(SetStateText(check));
    statusBar()->showMessage(QString::fromStdString(DescribeCounts(check)));
    m_table->resizeColumnsToContents();
    UpdateButtons();
}

void TQuestionSetWindow::ShowFailure(const QString& what) {
    statusBar()->showMessage(what);
    QMessageBox::critical(this, kTitle, what);
}

int TQuestionSetWindow::SelectedRow() const {
    const QModelIndexList rows = m_table->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : m_filter->mapToSource(rows.first()).row();
}

void TQuestionSetWindow::SelectionChanged() {
    if (!m_showingRows) {
        const int row = SelectedRow();
        m_selected =
            row < 0 ? std::nullopt
                    : std::optional(TRowKey{m_model->Entry(row).line, m_model->Entry(row).name});
    }
    UpdateButtons();
}

void TQuestionSetWindow::UpdateButtons() {
    const bool hasFile = SelectedFile().has_value();
    m_edit->setEnabled(hasFile);
    m_remove->setEnabled(hasFile);
    // The waiting question is the only row that stands on no register line.
    const int row = SelectedRow();
    m_move->setEnabled(row >= 0 && m_model->Entry(row).line == 0);
}

void TQuestionSetWindow::changeEvent(QEvent* event) {
    // Files others changed meanwhile (on a share, in the editor) appear when the author comes
    // back to the window.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        Reload();
    }
    QMainWindow::changeEvent(event);
}

bool TQuestionSetWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_table && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            EditSelected();
            return true;
        }
        if (key == Qt::Key_Delete) {
            RemoveSelected();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

std::optional<std::string> TQuestionSetWindow::SelectedFile() const {
    const int row = SelectedRow();
    if (row < 0 || !m_model->Entry(row).file) {
        return std::nullopt;
    }
    return m_model->Entry(row).name;
}

void TQuestionSetWindow::EditSelected() {
    const std::optional<std::string> selected = SelectedFile();
    if (!selected) {
        return;
    }
    const std::string& name = *selected;
    const QString shown = FromCp1250(name);
    TQuestionToCorrect read;
    try {
        read = ReadQuestionToCorrect(name);
    } catch (const TIoFailure& failure) {
        ShowFailure(shown + QStringLiteral(": ") + QString::fromStdString(failure.Message()));
        return;
    }
    TQuestionDialog dialog(QStringLiteral("Upravit otázku ") + shown, read.question, this);
    while (dialog.exec() == QDialog::Accepted) {
        try {
            CorrectQuestion(name, read.bytes, dialog.Question());
            break;
        } catch (const TChangedOnDisk&) {
            const auto answer = QMessageBox::warning(
                this, kTitle,
                QStringLiteral("Soubor %1 se mezitím změnil (upravil ho někdo jiný?). Nic jsem "
                               "nepřepsal. Načíst otázku znovu? Vaše úpravy se tím ztratí.")
                    .arg(shown),
                QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
            if (answer == QMessageBox::Yes) {
                try {
                    read = ReadQuestionToCorrect(name);
                    dialog.SetQuestion(read.question);
                } catch (const TIoFailure& failure) {
                    ShowFailure(shown + QStringLiteral(": ") +
                                QString::fromStdString(failure.Message()));
                    break;
                }
            }
        } catch (const TIoFailure& failure) {
            ShowFailure(QStringLiteral("Otázku nelze uložit: ") +
                        QString::fromStdString(failure.Message()));
        }
    }
    Reload();
}

void TQuestionSetWindow::RemoveSelected() {
    const std::optional<std::string> selected = SelectedFile();
    if (!selected) {
        return;
    }
    const std::string& name = *selected;
    const QString shown = FromCp1250(name);
    if (QMessageBox::question(
            this, kTitle,
            QStringLiteral("Odstranit otázku %1? Soubor se přesune do koše.").arg(shown),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes) {
        return;
    }
    const QString path = QString::fromStdString(PathOfName(name));
    QFile file(path);
    if (!file.moveToTrash()) {
        if (QMessageBox::question(this, kTitle,
                                  QStringLiteral("Složka sady nemá koš (třeba na sdílené složce). "
                                                 "Smazat otázku %1 natrvalo?")
                                      .arg(shown),
                                  QMessageBox::Yes | QMessageBox::No,
                                  QMessageBox::No) != QMessageBox::Yes) {
            return;
        }
        try {
            RemoveQuestionFile(name);
        } catch (const TIoFailure& failure) {
            ShowFailure(QStringLiteral("Otázku nelze smazat: ") +
                        QString::fromStdString(failure.Message()));
            return;
        }
    }
    SynchronizeNow();
}

void TQuestionSetWindow::MoveWaitingQuestion() {
    try {
        const std::optional<std::string> name = tarnel::MoveWaitingQuestion();
        if (name) {
            statusBar()->showMessage(
                QStringLiteral("Otázka z ~CREATOR.QDX je teď v %1.").arg(FromCp1250(*name)));
            SynchronizeNow();
            return;
        }
    } catch (const TIoFailure& failure) {
        ShowFailure(QStringLiteral("Otázku nelze přesunout: ") +
                    QString::fromStdString(failure.Message()));
        return;
    }
    const auto answer = QMessageBox::question(
        this, kTitle,
        QStringLiteral("Rejstřík nemá žádné volné jméno. Rozšířit ho a otázku pak přesunout?"),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    if (answer == QMessageBox::Yes) {
        EnlargeRegister();
    }
}

void TQuestionSetWindow::EnlargeRegister() {
    bool given = false;
    const int count = QInputDialog::getInt(this, kTitle, QStringLiteral("Kolik jmen přidat?"),
                                           kDefaultNewNames, 1, 100'000, 1, &given);
    if (!given) {
        return;
    }
    try {
        const std::vector<std::string> added =
            tarnel::EnlargeRegister(ReadRegister(), static_cast<std::size_t>(count));
        statusBar()->showMessage(QStringLiteral("Přidáno jmen: %1").arg(added.size()));
    } catch (const TIoFailure& failure) {
        ShowFailure(QStringLiteral("Rejstřík nelze rozšířit: ") +
                    QString::fromStdString(failure.Message()));
    }
    Reload();
}

void TQuestionSetWindow::SynchronizeNow() {
    try {
        Synchronize([](std::size_t) {});
    } catch (const TIoFailure& failure) {
        ShowFailure(QStringLiteral("Seznam pro hru nelze zapsat: ") +
                    QString::fromStdString(failure.Message()));
    }
    Reload();
}

void TQuestionSetWindow::WriteQuestions() {
    if (m_editor != nullptr) {
        return;
    }
    m_editor = new QProcess(this);
    m_editor->setWorkingDirectory(QDir::currentPath());
    connect(m_editor, &QProcess::finished, this, [this] {
        m_editor->deleteLater();
        m_editor = nullptr;
        Reload();
    });
    connect(m_editor, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            ShowFailure(QStringLiteral("Editor nelze spustit: ") + m_editor->errorString());
            m_editor->deleteLater();
            m_editor = nullptr;
        }
    });
    // The launcher brings the click into the folder and becomes the editor there; it ends when
    // the editor does.
    m_editor->start(QString::fromStdString(SiblingProgram("tarnel-editor-open")),
                    {QDir::currentPath()});
}

void TQuestionSetWindow::OpenAnotherSet() {
    const std::optional<QString> folder = ChooseQuestionSet(QDir::currentPath());
    if (!folder) {
        return;
    }
    // The reading works in the working folder: it must not move under it.
    m_reading.waitForFinished();
    if (!QDir::setCurrent(*folder)) {
        ShowFailure(QStringLiteral("Do složky %1 nelze vstoupit.").arg(*folder));
        return;
    }
    RememberQuestionSet(folder->toStdString());
    setWindowTitle(kTitle + QStringLiteral(" – ") + QDir::currentPath());
    Reload();
}

}  // namespace tarnel

namespace tarnel {

namespace {

const QString kInterchangeFilters = QStringLiteral(
    "Otázky (*.csv *.txt *.gift *.xml);;CSV z tabulky (*.csv);;Aiken (*.txt);;GIFT (*.gift);;"
    "Moodle XML (*.xml)");

}  // namespace

std::optional<TFormat> TQuestionSetWindow::FormatOfFile(const QString& path) {
    const std::optional<TFormat> format = FormatOfPath(path.toStdString());
    if (!format) {
        ShowFailure(QStringLiteral("Formát souboru %1 nepoznám podle přípony (.csv, .txt pro "
                                   "Aiken, .gift, .xml pro Moodle XML).")
                        .arg(path));
    }
    return format;
}

void TQuestionSetWindow::ImportQuestions() {
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Importovat otázky"),
                                                      QDir::homePath(), kInterchangeFilters);
    if (!path.isEmpty()) {
        ImportFrom(path);
    }
}

void TQuestionSetWindow::ImportFrom(const QString& path) {
    const std::optional<TFormat> format = FormatOfFile(path);
    if (!format) {
        return;
    }
    TIncoming incoming;
    std::size_t freeNames = 0;
    try {
        incoming = ReadQuestions(*format, ReadFileBytes(path.toStdString()), "unknown");
        freeNames = CountFreeNames();
    } catch (const TIoFailure& failure) {
        ShowFailure(QStringLiteral("Soubor %1 nelze přečíst: %2")
                        .arg(path, QString::fromStdString(failure.Message())));
        return;
    }
    TImportPreviewDialog preview(QFileInfo(path).fileName(), incoming, freeNames, this);
    if (preview.exec() != QDialog::Accepted || !preview.CanImport()) {
        return;
    }
    try {
        const std::vector<std::string> names = tarnel::ImportQuestions(incoming.questions);
        statusBar()->showMessage(QStringLiteral("Importováno otázek: %1 (%2 až %3)")
                                     .arg(names.size())
                                     .arg(FromCp1250(names.front()), FromCp1250(names.back())));
    } catch (const TTooFewNames& tooFew) {
        ShowFailure(QStringLiteral("Nic jsem nenaimportoval: mezitím zbylo volných jmen jen %1 "
                                   "pro %2 otázek.")
                        .arg(tooFew.free)
                        .arg(tooFew.needed));
    } catch (const TIoFailure& failure) {
        ShowFailure(QStringLiteral("Nic jsem nenaimportoval: ") +
                    QString::fromStdString(failure.Message()));
    }
    Reload();
}

void TQuestionSetWindow::ExportQuestions() {
    QString filter;
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Exportovat otázky"),
                                                QDir::homePath() + QStringLiteral("/otazky.csv"),
                                                kInterchangeFilters, &filter);
    if (path.isEmpty()) {
        return;
    }
    if (!FormatOfPath(path.toStdString())) {
        // The chosen filter's format, where the author typed no extension.
        path += filter.startsWith(QLatin1String("Aiken"))    ? QStringLiteral(".txt")
                : filter.startsWith(QLatin1String("GIFT"))   ? QStringLiteral(".gift")
                : filter.startsWith(QLatin1String("Moodle")) ? QStringLiteral(".xml")
                                                             : QStringLiteral(".csv");
    }
    ExportTo(path);
}

void TQuestionSetWindow::ExportTo(const QString& path) {
    const std::optional<TFormat> format = FormatOfFile(path);
    if (!format) {
        return;
    }
    try {
        const TOutgoingSet set = GatherQuestions(*format);
        WriteWholeFile(path.toStdString(), tarnel::WriteQuestions(*format, set.questions));
        statusBar()->showMessage(QStringLiteral("Exportováno otázek: %1 (%2) do %3")
                                     .arg(set.questions.size())
                                     .arg(QString::fromLatin1(FormatName(*format)), path));
        if (!set.skipped.empty()) {
            QStringList skipped;
            for (const TSkippedFile& file : set.skipped) {
                skipped << QString::fromStdString(file.name + ": " + file.reason);
            }
            QMessageBox::information(
                this, kTitle,
                QStringLiteral("Exportováno otázek: %1. Vynechané soubory:\n%2")
                    .arg(set.questions.size())
                    .arg(skipped.join(QLatin1Char('\n'))));
        }
    } catch (const TIoFailure& failure) {
        ShowFailure(QStringLiteral("Soubor %1 nelze zapsat: %2")
                        .arg(path, QString::fromStdString(failure.Message())));
    }
}

}  // namespace tarnel
