// Moving a question file to the desktop's trash and taking it out again, through Qt; what each
// platform's trash needs of its own stands in TrashPosix.cpp and TrashWindows.cpp.
#pragma once

#include <QString>

#include <optional>

namespace tarnel {

// Moves the file to the trash; gives where it is there, or nullopt where no trash can take it
// (a share without one). Nothing is ever made in the file's own folder.
std::optional<QString> MoveToTrash(const QString& path);

// Makes sure the trash the file would go to exists where the platform keeps it; false where it
// cannot be had.
bool PrepareTrash();

// Removes a file the trash holds at `trashed` for good, with what the trash keeps of it
// (where it came from, when it was removed); false where it cannot.
bool RemoveFromTrash(const QString& trashed);

}  // namespace tarnel
