// The desktop (the empty list): its virtual items, then the entries of the
// XDG desktop directory.
#pragma once

#include "items/folder_base.h"
#include "items/icon_names.h"
#include "winapi/com_ptr.h"

namespace shellns {

ComPtr<NamespaceFolder> CreateDesktopFolder();

// What the desktop's IconName answers for an absolute list, without making
// the folders on the way down to an item below Computer.
KeptIcon DesktopListIcon(LPCITEMIDLIST pidl, bool open);

}  // namespace shellns
