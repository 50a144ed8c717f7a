// Computer (CSIDL_DRIVES): one item per drive of the drive map.
#pragma once

#include "folder_base.h"
#include "shellapi/com_ptr.h"

namespace shellns {

ComPtr<NamespaceFolder> CreateComputerFolder();

// What the folder's IconName answers for the list, without making the
// folders on the way to a file-system item.
const char* ComputerListIconName(LPCITEMIDLIST items, bool open);

}  // namespace shellns
