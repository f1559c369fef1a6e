// The question set's folder and the set remembered; starting the editor is each platform's own
// (EditorStartPosix.cpp, EditorStartWindows.cpp).
#include "EditorStart.h"

#include <QFileInfo>
#include <QSettings>
#include <QString>

namespace tarnel {

namespace {

constexpr const char* kLastQuestionSetKey = "LastQuestionSet";

// Kept in ~/.config/tarnel/tarnel-editor-open.conf (or under $XDG_CONFIG_HOME), and in the
// user's registry on Windows.
QSettings Settings() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("tarnel"),
                     QStringLiteral("tarnel-editor-open"));
}

}  // namespace

std::string QuestionSetFolder(const std::string& registerOrFolder) {
    const QFileInfo given(QString::fromStdString(registerOrFolder));
    if (given.isDir()) {
        return registerOrFolder;
    }
    const QString folder = given.path();
    return folder.isEmpty() ? "." : folder.toStdString();
}

std::string LastQuestionSet() {
    return Settings().value(kLastQuestionSetKey).toString().toStdString();
}

void RememberQuestionSet(const std::string& folder) {
    QSettings settings = Settings();
    settings.setValue(kLastQuestionSetKey, QString::fromStdString(folder));
    settings.sync();
}

}  // namespace tarnel
