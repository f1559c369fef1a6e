// The Recycle Bin, through Qt, which asks the Windows shell.
#include <QFile>

#include "Trash.h"

namespace tarnel {

bool MoveToTrash(const QString& path) {
    QFile file(path);
    return file.moveToTrash();
}

}  // namespace tarnel
