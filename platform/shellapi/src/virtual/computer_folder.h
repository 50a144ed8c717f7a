// Computer (CSIDL_DRIVES): one item per drive of the drive map.
#pragma once

#include "items/folder_base.h"
#include "items/icon_names.h"
#include "winapi/com_ptr.h"

namespace shellns {

ComPtr<NamespaceFolder> CreateComputerFolder();

// What the folder's IconName answers for the list, without making the
// folders on the way down to a file-system item.
KeptIcon ComputerListIcon(LPCITEMIDLIST items, bool open);

}  // namespace shellns
