// The set window's import and export: a file chosen, its format by its extension, a preview of
// what comes in, and the report of what went out. The file and the set are read and written off
// the window's thread.
#pragma once

#include <QObject>

#include <optional>
#include <vector>

#include "Interchange.h"
#include "PrintTestDialog.h"
#include "SetWorkplace.h"

namespace tarnel {

class TSetImportExport : public QObject {
    Q_OBJECT
public:
    explicit TSetImportExport(TSetWorkplace& workplace, QObject* parent = nullptr);

    // Asks for a file, then imports from it or exports to it.
    void ImportQuestions();
    void ExportQuestions();
    // Shows what the file would bring in and imports it if the author agrees.
    void ImportFrom(const QString& path);
    // Writes every whole question of the set to the file, in the format of its extension; a
    // printable test as `print` asks (its file aside), titled with the set's name without a
    // title; drawn from the sets it names where it names some.
    void ExportTo(const QString& path, const TPrintChoice& print = {});

private:
    // The interchange format of a file's extension; says so and gives nullopt for another one.
    std::optional<TFormat> FormatOfFile(const QString& path);
    // The import's second step: the questions the author agreed to.
    void ImportAgreed(std::vector<TIncomingQuestion> questions);
    // A printed test of so many questions of each set, titled with their names without a title.
    void ExportDrawn(const QString& path, TFormat format, const TPrintChoice& print);

    TSetWorkplace& m_workplace;
};

}  // namespace tarnel
