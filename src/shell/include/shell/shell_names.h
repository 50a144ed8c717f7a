// Display names and file-system paths of namespace items.
#pragma once

#include <string>

#include "shellapi/interfaces.h"

// The item's file-system path; empty for an item outside the file system.
std::string GetPathFromPidl(LPCITEMIDLIST absolute);

// The item's display name (UTF-8). A failed request gives the empty name. An
// answer of an unknown kind to flags 0 is asked once more for the parsing
// name; to other flags it gives the empty name.
std::string GetShellItemName(IShellFolder* folder, LPCITEMIDLIST item, DWORD flags);
