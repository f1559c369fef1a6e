// The program's folder is found through the system (SiblingProgram), not Qt's application
// object: the launcher remembers the set after its window's application object has ended.
#include "ProgramSettings.h"

#include <QDir>
#include <QFileInfo>

#include "EditorStart.h"

namespace tarnel {

std::unique_ptr<QSettings> ProgramSettings(const QString& program, const QString& programFolder) {
    const QDir folder(programFolder);
    if (!programFolder.isEmpty() && folder.exists(QLatin1String(kPortableMarker))) {
        return std::make_unique<QSettings>(folder.filePath(program + QStringLiteral(".ini")),
                                           QSettings::IniFormat);
    }
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                       QStringLiteral("tarnel"), program);
}

std::unique_ptr<QSettings> ProgramSettings(const QString& program) {
    const QString anyProgramBeside = QString::fromStdString(SiblingProgram("tarnel-editor"));
    return ProgramSettings(program, QFileInfo(anyProgramBeside).path());
}

}  // namespace tarnel
