// The window's import and export: a file chosen, its format by its extension, a preview of
// what comes in, and the report of what went out.
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QStatusBar>

#include "Cp1250Text.h"
#include "FileBytes.h"
#include "ImportPreviewDialog.h"
#include "IoFailure.h"
#include "QuestionSetWindow.h"
#include "SetCheck.h"
#include "SetTransfer.h"

namespace tarnel {

namespace {

// ExportQuestions tells the chosen format by how these entries begin ("Aiken", "GIFT", "Moodle"):
// a renamed entry must be changed there too.
const QString kInterchangeFilters = QStringLiteral(
    "Otázky (*.csv *.txt *.gift *.xml);;CSV z tabulky (*.csv);;Aiken (*.txt);;GIFT (*.gift);;"
    "Moodle XML (*.xml)");

// Why an import wrote nothing: the failure it threw.
QString WhyNotImported(const std::exception_ptr& failure) {
    // Throws the kept failure again so that the catch clauses can choose the words by its type.
    // The pointer must hold an exception, as rethrow_exception must not get an empty one.
    try {
        std::rethrow_exception(failure);
    } catch (const TTooFewNames& tooFew) {
        return QStringLiteral(
                   "Nic jsem nenaimportoval: mezitím zbylo volných jmen jen %1 pro %2 "
                   "otázek.")
            .arg(tooFew.free)
            .arg(tooFew.needed);
    } catch (const TIoFailure& failure) {
        return QStringLiteral("Nic jsem nenaimportoval: ") +
               QString::fromStdString(failure.Message());
    }
}

}  // namespace

// Tells the author itself when the extension is not known, so ImportFrom and ExportTo just return
// on an empty result.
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

// Reads the whole file and counts the free names before the preview opens: a file that cannot be
// read ends here with a message and no dialog. Nothing is written to the set before the preview is
// accepted.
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
        ShowFailure(QStringLiteral("Soubor %1 nelze přečíst").arg(path), failure);
        return;
    }
    TImportPreviewDialog preview(QFileInfo(path).fileName(), incoming, freeNames, this);
    // Accepting the dialog is not enough: the preview must also say that the import can be made.
    if (preview.exec() != QDialog::Accepted || !preview.CanImport()) {
        return;
    }
    try {
        // The namespace picks the free function; the plain name would mean the window's own
        // method. The message names the first and the last name used, so it needs at least one.
        const std::vector<std::string> names = tarnel::ImportQuestions(incoming.questions);
        statusBar()->showMessage(QStringLiteral("Importováno otázek: %1 (%2 až %3)")
                                     .arg(names.size())
                                     .arg(FromCp1250(names.front()), FromCp1250(names.back())));
    } catch (const TImportNotUndone& notUndone) {
        // The import failed and taking it back failed as well. The message joins both: the first
        // cause, put in words by WhyNotImported, and the names of the questions that stayed in the
        // set.
        QStringList left;
        for (const std::string& name : notUndone.left) {
            left << FromCp1250(name);
        }
        ShowFailure(WhyNotImported(notUndone.cause) +
                    QStringLiteral(" Tyto otázky se nepodařilo odstranit a zůstaly v sadě: %1.")
                        .arg(left.join(QStringLiteral(", "))));
    } catch (...) {
        // current_exception must be asked inside the catch block, while the failure is still being
        // handled.
        ShowFailure(WhyNotImported(std::current_exception()));
    }
    // Runs after a failure too, because some of the questions may have stayed in the set.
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
    // A known extension decides over the chosen filter: "test.gift" stays as it is even under the
    // CSV filter. An unknown one is kept and the filter's is added to it, so "test" under the
    // Aiken filter becomes "test.txt".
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
        // The questions are gathered before the file is written, so a failure while reading the
        // set leaves the target untouched.
        const TOutgoingSet set = GatherQuestions(*format);
        WriteWholeFile(path.toStdString(), tarnel::WriteQuestions(*format, set.questions));
        statusBar()->showMessage(QStringLiteral("Exportováno otázek: %1 (%2) do %3")
                                     .arg(set.questions.size())
                                     .arg(QString::fromLatin1(FormatName(*format)), path));
        // Skipped files are no failure: the export is written without them, and the box names each
        // with its reason.
        if (!set.skipped.empty()) {
            QStringList skipped;
            for (const TSkippedFile& file : set.skipped) {
                skipped << QString::fromStdString(file.name + ": " + file.reason);
            }
            QMessageBox::information(
                this, kQuestionSetTitle,
                QStringLiteral("Exportováno otázek: %1. Vynechané soubory:\n%2")
                    .arg(set.questions.size())
                    .arg(skipped.join(QLatin1Char('\n'))));
        }
    } catch (const TIoFailure& failure) {
        ShowFailure(QStringLiteral("Soubor %1 nelze zapsat").arg(path), failure);
    }
}

}  // namespace tarnel
