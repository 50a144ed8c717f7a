// Computer (CSIDL_DRIVES): one item per drive of the drive map.
#pragma once

#include "folder_base.h"
#include "shellapi/com_ptr.h"

namespace shellns {

ComPtr<NamespaceFolder> CreateComputerFolder();

}  // namespace shellns
