// The Recycle Bin, which Qt asks the Windows shell to use.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "Trash.h"

namespace tarnel {

bool PrepareTrash() {
    return true;  // the shell keeps a Recycle Bin on every drive that has one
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
