// The question set's folder and the set remembered; starting the editor is each platform's own
// (EditorStartPosix.cpp, EditorStartWindows.cpp).
#include "EditorStart.h"

#include <QFileInfo>
#include <QSettings>
#include <QString>

#include <memory>

#include "ProgramSettings.h"

namespace tarnel {

namespace {

// Reader and writer share this key, so changing it would lose the set already remembered.
constexpr const char* kLastQuestionSetKey = "LastQuestionSet";

std::unique_ptr<QSettings> Settings() {
    return ProgramSettings(QStringLiteral("tarnel-editor-open"));
}

}  // namespace

std::string QuestionSetFolder(const std::string& registerOrFolder) {
    const QFileInfo given(QString::fromStdString(registerOrFolder));
    if (given.isDir()) {
        return registerOrFolder;
    }
    // Reached for a file and also for a path that does not exist, since path() only cuts off the
    // last part: "sada/otazky.txt" gives "sada".
    const QString folder = given.path();
    return folder.isEmpty() ? "." : folder.toStdString();
}

std::string LastQuestionSet() {
    return Settings()->value(kLastQuestionSetKey).toString().toStdString();
}

void RememberQuestionSet(const std::string& folder) {
    const std::unique_ptr<QSettings> settings = Settings();
    settings->setValue(kLastQuestionSetKey, QString::fromStdString(folder));
    // Written out now because on Linux StartEditorIn soon replaces this process, and exec runs no
    // destructors that would save it later.
    settings->sync();
}

}  // namespace tarnel
