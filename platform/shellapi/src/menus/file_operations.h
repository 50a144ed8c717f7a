// What the commands do to files. None of these ever replaces an entry that
// is already there, and none follows a symbolic link into what it removes.
#pragma once

#include <string>

#include "shellapi/types.h"

namespace shellns {

// Moves the entry to the Trash of its volume (GIO's Trash).
HRESULT MoveToTrash(const std::string& path, std::string* failure);
// Removes the entry and, for a folder, everything inside it. A link is
// removed, not what it points to.
HRESULT RemoveTree(const std::string& path, std::string* failure);
// Creates "New Folder", else "New Folder 2", "New Folder 3", ... in parent;
// *made is its path.
HRESULT MakeNewFolder(const std::string& parent, std::string* made, std::string* failure);
// Moves from to to, failing when to exists; makes to's missing folders.
HRESULT MoveNoReplace(const std::string& from, const std::string& to, std::string* failure);

// Whether the entries of folder can be added or removed by this user.
bool CanChangeEntries(const std::string& folder);
// The folder an entry lies in.
std::string ParentPath(const std::string& path);
// Whether anything (a dangling link too) is at path.
bool EntryExists(const std::string& path);

}  // namespace shellns
