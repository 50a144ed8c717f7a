// The desktop (the empty list): its virtual items, then the entries of the
// XDG desktop directory.
#pragma once

#include "folder_base.h"
#include "shellapi/com_ptr.h"

namespace shellns {

ComPtr<NamespaceFolder> CreateDesktopFolder();

}  // namespace shellns
