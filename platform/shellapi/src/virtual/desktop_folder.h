// The desktop (the empty list): its virtual items, then the entries of the
// XDG desktop directory.
#pragma once

#include "items/folder_base.h"
#include "items/icon_names.h"
#include "winapi/com_ptr.h"

namespace shellns {

ComPtr<NamespaceFolder> CreateDesktopFolder();

// The icon of what the desktop's IconName names for an absolute list,
// without making the folders on the way to an item below Computer.
KeptIcon DesktopListIcon(LPCITEMIDLIST pidl, bool open);

}  // namespace shellns
