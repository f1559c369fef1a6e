// tarnel-editor-open: starts the Tarnel question editor in a question set's folder. Given a
// register or a folder (as the file manager's "Open with" does), it starts the editor there at
// once, opening no window of its own; given nothing (as the desktop menu does), it asks which
// question set to work on.
#include <QApplication>
#include <QIcon>
#include <QMessageBox>

#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "CzechTranslation.h"
#include "EditorStart.h"
#include "ProgramArguments.h"
#include "QuestionSetDialog.h"

namespace {

// Said on standard error and in a box: started from the file manager, the Start menu or by a
// double click on a register, the launcher has no terminal to print to.
int Fail(int argc, char* argv[], const std::string& message) {
    std::cerr << "tarnel-editor-open: " << message << '\n';
    QApplication application(argc, argv);
    tarnel::InstallCzechTranslation(application);
    QMessageBox::critical(
        nullptr, QStringLiteral("Editor otázek Tarnel"),
        QStringLiteral("Editor nelze spustit: %1.").arg(QString::fromStdString(message)));
    return 1;
}

// The folder the author chooses, or nothing when the author cancels.
std::optional<std::string> AskForQuestionSet(int argc, char* argv[]) {
    QApplication application(argc, argv);
    tarnel::InstallCzechTranslation(application);
    // The dialog belongs to the editor's desktop entry, as the editor's window does.
    QApplication::setApplicationName(QStringLiteral("cz.tarnel.Editor"));
    QGuiApplication::setDesktopFileName(QStringLiteral("cz.tarnel.Editor"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("cz.tarnel.Editor")));
    const std::optional<QString> folder =
        tarnel::ChooseQuestionSet(QString::fromStdString(tarnel::LastQuestionSet()));
    if (!folder) {
        return std::nullopt;
    }
    return folder->toStdString();
}

}  // namespace

int main(int argc, char* argv[]) {
    const std::vector<std::string> arguments = tarnel::ProgramArguments(argc, argv);
    if (arguments.size() > 2) {
        return Fail(argc, argv, "čeká nejvýš jeden rejstřík nebo složku");
    }
    std::string folder;
    if (arguments.size() == 2) {
        folder = tarnel::QuestionSetFolder(arguments[1]);
    } else {
        // The window-system connection ends here, before the editor replaces this process.
        const std::optional<std::string> chosen = AskForQuestionSet(argc, argv);
        if (!chosen) {
            return 1;
        }
        folder = *chosen;
    }
    if (const std::optional<std::string> failure = tarnel::StartEditorIn(folder)) {
        return Fail(argc, argv, *failure);
    }
    return 0;
}
