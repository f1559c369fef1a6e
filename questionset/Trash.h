// Moving a question file to the desktop's trash: each platform's own (TrashPosix.cpp,
// TrashWindows.cpp).
#pragma once

#include <QString>

namespace tarnel {

// Moves the file to the trash; false where no trash can take it (a share without one). Nothing
// is ever made in the file's own folder.
bool MoveToTrash(const QString& path);

}  // namespace tarnel
