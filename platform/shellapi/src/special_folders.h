// SHGetSpecialFolderLocation of the real namespace.
#pragma once

#include "shellapi/types.h"

namespace shellns {

// The folder's absolute list, the same that parsing its path gives; a
// negative code and no list for a folder without a place here.
HRESULT LocateSpecialFolder(int csidl, LPITEMIDLIST* ppidl);

}  // namespace shellns
