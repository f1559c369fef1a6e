// The move through Qt, once the platform's trash is ready.
#include "Trash.h"

#include <QFile>

namespace tarnel {

std::optional<QString> MoveToTrash(const QString& path) {
    if (!PrepareTrash()) {
        return std::nullopt;
    }
    QFile file(path);
    if (!file.moveToTrash()) {
        return std::nullopt;
    }
    // Qt gives the file the name it has in the trash.
    return file.fileName();
}

}  // namespace tarnel
