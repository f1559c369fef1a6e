// The Recycle Bin, through Qt, which asks the Windows shell.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "Trash.h"

namespace tarnel {

std::optional<QString> MoveToTrash(const QString& path) {
    QFile file(path);
    if (!file.moveToTrash()) {
        return std::nullopt;
    }
    return file.fileName();
}

bool RemoveFromTrash(const QString& trashed) {
    // The Recycle Bin keeps a file as "$R…" and what it knows of it as "$I…" beside it.
    const QFileInfo file(trashed);
    QString info = file.fileName();
    if (info.startsWith(QLatin1String("$R"))) {
        info.replace(0, 2, QStringLiteral("$I"));
    }
    const QString infoPath = file.dir().filePath(info);
    return QFile::remove(trashed) && (!QFileInfo::exists(infoPath) || QFile::remove(infoPath));
}

}  // namespace tarnel
