// Display names and file-system paths of namespace items.
#pragma once

#include <string>

#include "shellapi/interfaces.h"

// The item's file-system path; empty for an item outside the file system.
std::string GetPathFromPidl(LPCITEMIDLIST absolute);

// The item's display name (UTF-8). A failed request gives the empty name. A
// STRRET of an unknown kind gives the empty name too, except for flags 0,
// where the name is asked again with SHGDN_FORPARSING.
std::string GetShellItemName(IShellFolder* folder, LPCITEMIDLIST item, DWORD flags);
