// The desktop's trash. Qt's moveToTrash expects the user's trash to exist: where the data
// folder has none yet (a new account), it would make "files" and "info" in the working folder,
// inside the set. So the user's trash is made first, where desktops keep it: the data folder's
// "Trash" with "files" and "info", private to the user.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "Trash.h"

namespace tarnel {

bool PrepareTrash() {
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty() || !QDir().mkpath(data)) {
        return false;
    }
    const QDir dataFolder(data);
    const QString trash = dataFolder.filePath(QStringLiteral("Trash"));
    const bool made = !QFileInfo::exists(trash);
    if (made &&
        (!dataFolder.mkdir(QStringLiteral("Trash")) ||
         !QFile::setPermissions(trash, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))) {
        return false;
    }
    const QDir trashFolder(trash);
    return trashFolder.mkpath(QStringLiteral("files")) &&
           trashFolder.mkpath(QStringLiteral("info"));
}

bool RemoveFromTrash(const QString& trashed) {
    // A trash keeps the file in "files" and what it knows of it in "info", named after it.
    const QFileInfo file(trashed);
    const QString info = file.dir().filePath(QStringLiteral("../info/") + file.fileName() +
                                             QStringLiteral(".trashinfo"));
    return QFile::remove(trashed) && (!QFileInfo::exists(info) || QFile::remove(info));
}

}  // namespace tarnel
