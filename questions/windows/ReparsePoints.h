// Which reparse points are links. A folder synced by OneDrive carries the reparse bit with a
// cloud tag on every entry, and deduplicated or compressed (WOF) files carry tags of their own:
// they are ordinary files and folders. Only a link, which could lead a name elsewhere, is one
// the program keeps away from.
#pragma once

#include <windows.h>

#include <string>

namespace tarnel {

// A link: a name-surrogate tag (a symbolic link, a junction), or a tag that could not be read
// (0: wine shows a Unix link so).
bool IsLinkTag(DWORD tag);

// `attributes` and `tag` as FindFirstFileW gives them (WIN32_FIND_DATAW's dwFileAttributes and
// dwReserved0): whether the entry is a link.
bool IsLinkEntry(DWORD attributes, DWORD tag);

// Whether the entry at `path` is a link; false when there is none.
bool IsLinkAt(const std::wstring& path);

}  // namespace tarnel
